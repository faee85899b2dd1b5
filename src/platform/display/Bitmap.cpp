#include "Bitmap.h"

namespace plonkaro {

void Bitmap::draw(const Picture& picture, float scale, bool smooth, const TextEngine* text) {
    (void)smooth; // pictures are painted at the target scale, never resampled
    Canvas canvas(pixels_, text);
    canvas.scale(scale, scale);
    if (picture.paint) picture.paint(canvas, 0);
    ++version_;
}

} // namespace plonkaro
