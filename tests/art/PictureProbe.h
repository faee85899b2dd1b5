#pragma once

#include "platform/raster/Canvas.h"
#include "platform/raster/Picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Looking at painted pictures the way a player would: how much of them is
// covered, what colour a spot has, whether two paintings differ.
namespace plonkaro::test_support {

inline std::uint8_t alphaAt(const PixelBuffer& pixels, int x, int y) { return pixels.at(x, y)[3]; }

inline float luma(const std::uint8_t* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

// The share of pixels at least `minAlpha` opaque.
inline double coveredShare(const PixelBuffer& pixels, int minAlpha = 64) {
    if (pixels.width() == 0 || pixels.height() == 0) return 0;
    long covered = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) covered += alphaAt(pixels, x, y) >= minAlpha;
    return static_cast<double>(covered) / (static_cast<double>(pixels.width()) * pixels.height());
}

// Mean difference per channel (0..255) between two buffers of one size.
inline double meanDifference(const PixelBuffer& a, const PixelBuffer& b) {
    double sum = 0;
    const long bytes = static_cast<long>(a.width()) * a.height() * 4;
    for (long i = 0; i < bytes; ++i) sum += std::abs(int(a.data()[i]) - int(b.data()[i]));
    return bytes > 0 ? sum / static_cast<double>(bytes) : 0;
}

// Paints a picture at a scale into a canvas with a margin of empty pixels
// all round, to see whether anything lands outside the picture's size.
struct PaintedWithMargin {
    PixelBuffer pixels;
    int margin;
    int innerWidth;
    int innerHeight;
};
inline PaintedWithMargin paintWithMargin(const Picture& picture, float scale, int frame, const TextEngine& text,
                                         int margin = 12) {
    const int w = static_cast<int>(std::ceil(picture.width * scale));
    const int h = static_cast<int>(std::ceil(picture.height * scale));
    Canvas canvas(w + 2 * margin, h + 2 * margin, &text);
    canvas.translate(static_cast<float>(margin), static_cast<float>(margin));
    canvas.scale(scale, scale);
    picture.paint(canvas, frame);
    return {canvas.takePixels(), margin, w, h};
}

// The strongest alpha found outside the picture's own rectangle, a pixel
// of anti-aliasing allowed.
inline int strongestAlphaOutside(const PaintedWithMargin& painted) {
    const int left = painted.margin - 1, top = painted.margin - 1;
    const int right = painted.margin + painted.innerWidth + 1, bottom = painted.margin + painted.innerHeight + 1;
    int strongest = 0;
    for (int y = 0; y < painted.pixels.height(); ++y) {
        for (int x = 0; x < painted.pixels.width(); ++x) {
            if (x >= left && x < right && y >= top && y < bottom) continue;
            strongest = std::max(strongest, int(alphaAt(painted.pixels, x, y)));
        }
    }
    return strongest;
}

// Mean and spread of brightness over a rectangle given in pixels.
struct Brightness {
    double mean = 0;
    double spread = 0; // standard deviation
};
inline Brightness brightnessIn(const PixelBuffer& pixels, int x0, int y0, int x1, int y1) {
    double sum = 0, squares = 0;
    long n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double l = luma(pixels.at(x, y));
            sum += l;
            squares += l * l;
            ++n;
        }
    }
    if (n == 0) return {};
    const double mean = sum / n;
    return {mean, std::sqrt(std::max(0.0, squares / n - mean * mean))};
}

} // namespace plonkaro::test_support
