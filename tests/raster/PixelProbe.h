#pragma once

#include "platform/raster/PixelBuffer.h"

#include <algorithm>
#include <cstdint>

// Small readers over a PixelBuffer for the raster tests.
namespace plonkaro::probe {

inline int alpha(const PixelBuffer& px, int x, int y) { return px.at(x, y)[3]; }
inline int red(const PixelBuffer& px, int x, int y) { return px.at(x, y)[0]; }
inline int green(const PixelBuffer& px, int x, int y) { return px.at(x, y)[1]; }
inline int blue(const PixelBuffer& px, int x, int y) { return px.at(x, y)[2]; }

// Covered area in pixels: every pixel's opacity summed.
inline double coveredArea(const PixelBuffer& px) {
    double sum = 0;
    for (int y = 0; y < px.height(); ++y)
        for (int x = 0; x < px.width(); ++x) sum += px.at(x, y)[3] / 255.0;
    return sum;
}

// The smallest pixel box holding every pixel at least `threshold` opaque.
struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

inline InkBox inkBox(const PixelBuffer& px, int threshold = 1) {
    InkBox box{px.width(), px.height(), -1, -1};
    for (int y = 0; y < px.height(); ++y)
        for (int x = 0; x < px.width(); ++x)
            if (px.at(x, y)[3] >= threshold) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

} // namespace plonkaro::probe
