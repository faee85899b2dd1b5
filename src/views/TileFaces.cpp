/*
 * Paints tile faces on demand: a new key enters the map as a null reference, which is the signal
 * to paint it once.
 */
#include "TileFaces.h"

namespace plonkaro {

BitmapRef TileFaces::face(const Picture& letter, int side, float scale) {
    BitmapRef& face = faces_[Key{&letter, side, scale}];
    if (!face) {
        auto painted = std::make_shared<Bitmap>(side, side);
        painted->draw(letter, scale, true, &text_);
        face = std::move(painted);
    }
    return face;
}

int TileFaces::sideFor(float scale) { return static_cast<int>(std::floor(100 * scale)); }

} // namespace plonkaro
