#pragma once

#include "AutoPlaySight.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace plonkaro {

// One carry: take the tile of a word position and set it down with its
// centre above targetX and its lower edge on surfaceY.
struct PlannedMove {
    std::size_t position = 0;
    float targetX = 0;
    float surfaceY = 0;
    bool toItsSlot = false; // the tile goes where the word needs it
    std::string why;
};

// The next carry towards the word set out in its slots (SlotLayout),
// judged from the tiles as drawn: fill a clear slot with a tile of its
// letter, else clear a slot's way or uncover a tile that is needed by
// setting a tile down elsewhere. Tiles in `avoid` (word positions) are not
// taken. Nothing when every slot holds its letter or no carry is possible.
std::optional<PlannedMove> planMove(const PlayfieldGeometry& field, const std::string& word,
                                    const std::vector<SeenTile>& tiles, const std::set<std::size_t>& avoid = {});

// Whether the tiles, read left to right by their centres, spell the word.
bool spellsWord(const std::string& word, std::vector<SeenTile> tiles);

} // namespace plonkaro
