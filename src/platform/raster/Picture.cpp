#include "Picture.h"

#include <algorithm>
#include <cmath>

namespace plonkaro {

// Sizes like 100 * 1.1 come out a hair above the whole number they mean;
// such a hair must not add a row of empty pixels.
int pixelsFor(float units, float scale) {
    const float exact = units * scale;
    if (!(exact > 0)) return 0;
    return static_cast<int>(std::ceil(exact - 1e-3f));
}

PictureRef croppedPicture(const PictureRef& picture, float width, float height) {
    if (!picture) return picture;
    auto cropped = std::make_shared<Picture>(*picture);
    cropped->width = std::clamp(width, 0.0f, picture->width);
    cropped->height = std::clamp(height, 0.0f, picture->height);
    return cropped;
}

PixelBuffer rasterize(const Picture& picture, float scale, int frame, const TextEngine* text) {
    Canvas canvas(pixelsFor(picture.width, scale), pixelsFor(picture.height, scale), text);
    canvas.scale(scale, scale);
    if (picture.paint) picture.paint(canvas, frame);
    return canvas.takePixels();
}

} // namespace plonkaro
