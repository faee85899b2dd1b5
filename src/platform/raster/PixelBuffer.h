#pragma once

#include <cstdint>
#include <vector>

namespace plonkaro {

// A block of pixels with straight (not premultiplied) alpha, four bytes a
// pixel in the order R, G, B, A (SDL_PIXELFORMAT_RGBA32), rows top to bottom.
class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height) // every pixel fully transparent
        : width_(width > 0 ? width : 0),
          height_(height > 0 ? height : 0),
          bytes_(static_cast<std::size_t>(width_) * height_ * 4, 0) {}

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    int pitch() const { return width_ * 4; }

    std::uint8_t* at(int x, int y) { return bytes_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4; }
    const std::uint8_t* at(int x, int y) const {
        return bytes_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

} // namespace plonkaro
