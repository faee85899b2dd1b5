/*
 * Builds small picture and rectangle nodes for drawing tests and reads colours back from the
 * finished pixels. A scene goes in as a Picture or Sprite placed on a stage, and comes out of the
 * target as a PixelBuffer that the readers turn into plain integer channels. Comparing integers
 * lets a test allow for rounding in either direction. The helpers share no state, so scenes built
 * with them don't affect each other.
 */
#pragma once

#include "platform/display/Image.h"
#include "platform/display/Label.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/raster/Text.h"
#include "platform/render/SoftwareTarget.h"

#include <cmath>
#include <cstdint>
#include <memory>

// Small scenes on the software target, and readers of what it drew.
namespace plonkaro::scene {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Takes the first three bytes of the pixel as red, green and blue and ignores what follows.
// Nothing here checks the range, so callers keep x and y inside the buffer.
inline Rgb at(const PixelBuffer& px, int x, int y) {
    const std::uint8_t* p = px.at(x, y);
    return {p[0], p[1], p[2]};
}
// Flooring picks the pixel that covers the point: 74.9 reads pixel 74, and -0.5 gives -1, where a
// bare cast would give 0.
inline Rgb at(const PixelBuffer& px, Vec2 p) {
    return at(px, static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}
inline bool isBlack(Rgb c) { return c.r == 0 && c.g == 0 && c.b == 0; }
// The tolerance is inclusive and holds for each channel alone. The casts to int keep the
// differences signed; an unsigned subtraction would wrap when the drawn channel is the darker one.
inline bool near(Rgb c, std::uint32_t rgb, int tolerance = 2) {
    return std::abs(c.r - static_cast<int>((rgb >> 16) & 0xFF)) <= tolerance &&
           std::abs(c.g - static_cast<int>((rgb >> 8) & 0xFF)) <= tolerance &&
           std::abs(c.b - static_cast<int>(rgb & 0xFF)) <= tolerance;
}

// A picture filled with one colour per frame.
inline PictureRef solidPicture(float w, float h, float originX, float originY, std::uint32_t rgb,
                               std::uint32_t secondFrameRgb = 0, int frames = 1) {
    auto picture = std::make_shared<Picture>();
    picture->name = "solid";
    picture->width = w;
    picture->height = h;
    picture->originX = originX;
    picture->originY = originY;
    picture->frameCount = frames;
    // Captured by value, because the painter runs after this function has returned. Only frame 1
    // takes the second colour; any other frame gets the first.
    picture->paint = [w, h, rgb, secondFrameRgb](Canvas& canvas, int frame) {
        canvas.fillRect({0, 0, w, h}, Paint::solid(frame == 1 ? secondFrameRgb : rgb));
    };
    return picture;
}

// A sprite drawing one filled rectangle.
inline std::shared_ptr<Sprite> rectSprite(Rect r, Color color) {
    auto sprite = make<Sprite>();
    sprite->graphics().fillRect(r, color);
    return sprite;
}

} // namespace plonkaro::scene
