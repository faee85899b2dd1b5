/*
 * Prepares straight-alpha pixels for filtered drawing: withMargin() puts transparent room round a
 * shape, and bleedEdgeColours() then has pixels there to carry the edge colour outwards. The bleed
 * reaches one pixel and leaves alpha as it was.
 */
#include "TexturePixels.h"

#include <algorithm>
#include <cstring>

namespace plonkaro {

PixelBuffer withMargin(const PixelBuffer& pixels, int margin) {
    margin = std::max(margin, 0);
    // Only the inner rows are copied; the frame is left as the new buffer starts out. A 3 x 2
    // picture with margin 1 becomes 5 x 4.
    PixelBuffer framed(pixels.width() + 2 * margin, pixels.height() + 2 * margin);
    const std::size_t row = static_cast<std::size_t>(pixels.width()) * 4;
    for (int y = 0; y < pixels.height(); ++y) {
        std::memcpy(framed.at(margin, y + margin), pixels.at(0, y), row);
    }
    return framed;
}

void bleedEdgeColours(PixelBuffer& pixels) { bleedEdgeColours(pixels, 0, pixels.height()); }

void bleedEdgeColours(PixelBuffer& pixels, int top, int bottom) {
    const int w = pixels.width(), h = pixels.height();
    // Only transparent pixels are written and only visible ones are read,
    // so one pass in place sees nothing it has changed itself.
    for (int y = std::max(top, 0); y < std::min(bottom, h); ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = pixels.at(x, y);
            if (p[3] != 0) continue;
            unsigned r = 0, g = 0, b = 0, weight = 0;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny) {
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx) {
                    const std::uint8_t* q = pixels.at(nx, ny);
                    if (q[3] == 0) continue;
                    r += q[0] * q[3];
                    g += q[1] * q[3];
                    b += q[2] * q[3];
                    weight += q[3];
                }
            }
            // With no visible neighbour there is nothing to average, and the division below would
            // be by zero.
            if (weight == 0) continue;
            // Red at alpha 255 beside blue at alpha 85 weighs 340 in all, giving red 191 and blue
            // 63.
            p[0] = static_cast<std::uint8_t>(r / weight);
            p[1] = static_cast<std::uint8_t>(g / weight);
            p[2] = static_cast<std::uint8_t>(b / weight);
        }
    }
}

} // namespace plonkaro
