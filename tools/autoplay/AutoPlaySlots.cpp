#include "AutoPlaySlots.h"

#include <algorithm>

namespace plonkaro {

SlotLayout SlotLayout::forWord(const PlayfieldGeometry& field, std::size_t letters) {
    SlotLayout layout;
    if (letters == 0) return layout;
    const float side = field.tileSide;
    const float width = field.right - field.left;
    const float n = static_cast<float>(letters);
    // One row with even gaps of at most half a side, when that leaves a
    // third of a side between the tiles; else the raised letters.
    const float rowGap = std::min(0.5f * side, (width - n * side) / (n + 1));
    const bool oneRow = rowGap >= 0.3f * side;
    const float gap = oneRow ? rowGap : 0.35f * side;
    const float pitch = side + gap;
    const float wallGap = std::min(gap, 0.3f * side);

    layout.slots.resize(letters);
    std::vector<bool> raised(letters, false);
    if (!oneRow) {
        for (std::size_t j = 1; j + 1 < letters; j += 2) raised[j] = true;
    }
    // Floor slots from the right wall leftwards; a raised slot sits over
    // the gap between the floor slots on either side of it.
    float x = field.right - wallGap - side / 2;
    for (std::size_t j = letters; j-- > 0;) {
        if (raised[j]) continue;
        layout.slots[j].x = x;
        x -= pitch;
    }
    for (std::size_t j = 0; j < letters; ++j) {
        if (!raised[j]) continue;
        layout.slots[j].leftSupport = j - 1;
        layout.slots[j].rightSupport = j + 1;
        layout.slots[j].x = (layout.slots[j - 1].x + layout.slots[j + 1].x) / 2;
    }
    return layout;
}

} // namespace plonkaro
