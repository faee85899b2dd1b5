#pragma once

#include "platform/raster/Picture.h"
#include "platform/raster/PixelBuffer.h"

#include <cstdint>
#include <memory>

namespace plonkaro {

// A block of pixels with alpha into which pictures can be drawn, used as
// the repeating fill of a shape (a letter tile's face).
class Bitmap {
public:
    Bitmap(int width, int height) : pixels_(width, height) {} // fully transparent

    int width() const { return pixels_.width(); }
    int height() const { return pixels_.height(); }
    const PixelBuffer& pixels() const { return pixels_; }
    std::uint64_t version() const { return version_; }

    // Draws a picture with its top-left corner at (0, 0), scaled on both axes.
    void draw(const Picture& picture, float scale, bool smooth = true, const TextEngine* text = nullptr);

private:
    PixelBuffer pixels_;
    std::uint64_t version_ = 0;
};

using BitmapRef = std::shared_ptr<const Bitmap>;

} // namespace plonkaro
