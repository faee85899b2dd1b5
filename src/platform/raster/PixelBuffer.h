#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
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
    // Its bytes left as the allocator hands them over, for a buffer that is
    // about to be written over in full (a kept picture read back): clearing
    // a backdrop first costs as much as reading it.
    struct Unfilled {};
    PixelBuffer(int width, int height, Unfilled) : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {
        bytes_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    }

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
    // Bytes made without a value are left unset (resize in the Unfilled
    // constructor); made with one, they take it.
    template <class T>
    struct LeavesUnset : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = LeavesUnset<U>;
        };
        LeavesUnset() = default;
        template <class U>
        LeavesUnset(const LeavesUnset<U>&) noexcept {}
        template <class U>
        void construct(U* at) noexcept {
            ::new (static_cast<void*>(at)) U;
        }
        template <class U, class... Args>
        void construct(U* at, Args&&... args) {
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        }
    };
    std::vector<std::uint8_t, LeavesUnset<std::uint8_t>> bytes_;
};

} // namespace plonkaro
