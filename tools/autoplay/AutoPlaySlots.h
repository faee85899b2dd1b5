#pragma once

#include "AutoPlaySight.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace plonkaro {

// Where each word position's tile is set out, towards the right of the
// box, away from where the tiles fall at the start. Short words lie in one
// row on the floor. Long words would leave only slivers between the tiles,
// so every second letter sits on the two floor tiles beside it instead,
// which reads the same from left to right and leaves a third of a side
// between floor tiles.
struct SlotLayout {
    struct Slot {
        float x = 0; // centre, tile layer pixels
        // The two floor slots a raised slot rests on; none for floor slots.
        std::optional<std::size_t> leftSupport;
        std::optional<std::size_t> rightSupport;
        bool raised() const { return leftSupport.has_value(); }
    };
    std::vector<Slot> slots;

    static SlotLayout forWord(const PlayfieldGeometry& field, std::size_t letters);
};

} // namespace plonkaro
