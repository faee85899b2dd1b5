#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace plonkaro::reliability {

// What must hold of the store after any way of playing, whatever was
// tapped, pressed or interrupted, for a store that started consistent:
// "allePunkte" is the sum of the four points keys (a reset takes a
// category's points off the total and sets its points key to 0); each
// solved list is null (a reset not yet repaired by a menu) or a list of
// distinct catalogue words of its category; the points and counters are
// whole numbers >= 0, and no more puzzles were fast or slow than solved.
// Returns one line per broken rule, none when all hold.
std::vector<std::string> brokenInvariants(const nlohmann::json& store);

// The store's content as a new Store opened on the file reads it.
nlohmann::json readStoreFile(const std::filesystem::path& file);

} // namespace plonkaro::reliability
