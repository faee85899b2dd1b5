#pragma once

#include "platform/display/Bitmap.h"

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

private:
    using Key = std::tuple<const Picture*, int, float>;
    const TextEngine& text_;
    std::map<Key, BitmapRef> faces_;
};

} // namespace plonkaro
