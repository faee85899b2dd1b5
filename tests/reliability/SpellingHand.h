#pragma once

#include "RunnerProcess.h"

#include <string>

namespace plonkaro::reliability {

// Spells the word of the puzzle on screen through the runner, with the
// finger only (press, move, frames, release), looking at the tiles in a
// dump before each carry: every tile in word order is lifted, carried
// above its slot on the right of the box, lowered and let go; the slots
// lie where no tile falls at the start. Meant for short words (up to five
// letters), which is what the tests choose. Returns whether the result
// was shown.
class SpellingHand {
public:
    SpellingHand(RunnerProcess& runner, int stageWidth, int stageHeight);

    bool spell();

private:
    nlohmann::json settle();
    bool carry(std::size_t position, float targetX);
    float slotX(std::size_t position, std::size_t letters) const;

    RunnerProcess& runner_;
    float width_;
    float height_;
    float side_ = 0;  // a tile's side
    float floor_ = 0; // the top of the ground
};

// Whether the tiles of a puzzle dump, read left to right, spell its word.
bool tilesSpellWord(const nlohmann::json& puzzleDump);

} // namespace plonkaro::reliability
