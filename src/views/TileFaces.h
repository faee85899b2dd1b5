#pragma once

#include "platform/display/Bitmap.h"

#include <cmath>
#include <map>
#include <tuple>

namespace plonkaro {

class TextEngine;

// The faces of the letter tiles, painted once per letter and size for the
// life of the program. Every tile of a letter shows the same pixels, so a
// puzzle after the first takes its faces ready-made instead of painting
// wood and letter again for each tile.
class TileFaces {
public:
    explicit TileFaces(const TextEngine& text) : text_(text) {}

    // A side x side bitmap with the letter's picture drawn into it scaled
    // by scale, with smoothing.
    BitmapRef face(const Picture& letter, int side, float scale);

    // A tile's bitmap is floor(100 * scale) pixels on a side.
    static int sideFor(float scale);
    // Paints a face ahead of its first tile: the menu does this while the
    // player watches the loading spinner, so the puzzle starts at once.
    void prepare(const Picture& letter, float scale) { face(letter, sideFor(scale), scale); }

    std::size_t painted() const { return faces_.size(); }

private:
    using Key = std::tuple<const Picture*, int, float>;
    const TextEngine& text_;
    std::map<Key, BitmapRef> faces_;
};

} // namespace plonkaro
