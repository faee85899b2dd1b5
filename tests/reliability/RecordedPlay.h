#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace plonkaro::reliability {

// A long session recorded once with a live runner, to be replayed as a
// plain script: autoplayed puzzles in every category, the result's back
// and next buttons, resets through the menu's and the puzzle's completion
// notices, and the sound switched in the in-puzzle menu. A dump follows
// every result, every reset and every switch, so the replay's output
// tells how far the program got.
struct RecordedPlay {
    std::vector<std::string> arguments; // besides --store
    std::vector<std::string> script;
    std::vector<nlohmann::json> dumps; // what the replay prints, line by line
    double seconds = 0;                // real time the recorded run took
};

// Writes the starting store into `startingStore` (categories a few words
// short of complete, points that add up), then records the session on a
// copy of it at `workStore`.
RecordedPlay recordLongPlay(const std::filesystem::path& startingStore, const std::filesystem::path& workStore,
                            int rounds);

} // namespace plonkaro::reliability
