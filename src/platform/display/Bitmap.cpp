#include "Bitmap.h"

namespace plonkaro {

void Bitmap::draw(const Picture& picture, float scale, bool smooth) {
    (void)smooth;  // pictures are painted at the target scale, never resampled
    Canvas canvas(pixels_);
    canvas.scale(scale, scale);
    if (picture.paint) picture.paint(canvas, 0);
    ++version_;
}

} // namespace plonkaro
