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

namespace {

// The first fully transparent pixel of a row from x on, or width if none.
// Most pixels of a picture are visible: they are passed two at a time, by
// the alpha bytes of eight (see "determine if a word has a zero byte").
int firstClear(const std::uint8_t* row, int x, int width) {
    constexpr std::uint64_t kAlphas = 0xFF000000FF000000ull, kLowest = 0x0100000001000000ull;
    constexpr std::uint64_t kHighest = 0x8000000080000000ull;
    for (; x + 2 <= width; x += 2) {
        std::uint64_t two;
        std::memcpy(&two, row + static_cast<std::size_t>(x) * 4, 8);
        const std::uint64_t alphas = two & kAlphas; // RGBA in memory: alpha is each pixel's top byte
        if (((alphas - kLowest) & ~alphas & kHighest) != 0) break;
    }
    for (; x < width; ++x)
        if (row[static_cast<std::size_t>(x) * 4 + 3] == 0) return x;
    return width;
}

} // namespace

void bleedEdgeColours(PixelBuffer& pixels) { bleedEdgeColours(pixels, 0, pixels.height()); }

void bleedEdgeColours(PixelBuffer& pixels, int top, int bottom) {
    const int w = pixels.width(), h = pixels.height();
    // Only transparent pixels are written and only visible ones are read,
    // so one pass in place sees nothing it has changed itself.
    for (int y = std::max(top, 0); y < std::min(bottom, h); ++y) {
        for (int x = 0; x < w; ++x) {
            x = firstClear(pixels.at(0, y), x, w);
            if (x == w) break;
            std::uint8_t* p = pixels.at(x, y);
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
            if (weight == 0) continue;
            p[0] = static_cast<std::uint8_t>(r / weight);
            p[1] = static_cast<std::uint8_t>(g / weight);
            p[2] = static_cast<std::uint8_t>(b / weight);
        }
    }
}

} // namespace plonkaro
