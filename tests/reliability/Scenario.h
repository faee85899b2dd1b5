#pragma once

#include "RunnerProcess.h"
#include "views/Category.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plonkaro::reliability {

// One player's road through the program on a store prepared with `set`
// lines: the menu is shown afresh and the category's box tapped (or the
// puzzle view opened directly, so that it meets the values before any
// menu has repaired them, and a tile dragged about), the puzzle is spelled
// by hand, and the result's back button (or the back key) leads to the
// menu again. What the program showed at each step is kept.
struct Road {
    nlohmann::json menu;   // the fresh menu (null when the puzzle was opened directly)
    nlohmann::json puzzle; // the puzzle's first look
    nlohmann::json result; // the moment the result is shown
    nlohmann::json back;   // the menu after the result's back button
    bool solved = false;
    int time = 0;         // the result's "Time: " line
    long long points = 0; // the result's "Points: " line
    int exitStatus = -1;
    std::string errors;
};

using StoreLines = std::vector<std::pair<std::string, nlohmann::json>>;

enum class Entry { ThroughTheMenu, Directly };

Road walkRoad(const Category& category, const StoreLines& prepared, std::uint64_t seed = 1,
              Entry entry = Entry::ThroughTheMenu);

// The runner's line that writes a value into the store.
std::string setLine(const std::string& key, const nlohmann::json& value);

// A number line of a result text ("Time: 25" of "Time: 25\nRecord: ...").
std::optional<long long> resultNumber(const std::string& text, const std::string& line);

// A seed with which the category's first puzzle on a fresh store, reached
// through the menu, has a word of at most four letters, for the hand.
std::uint64_t seedForShortFirstWord(const Category& category);

} // namespace plonkaro::reliability
