#pragma once

#include "Canvas.h"
#include "Compositing.h"

#include <span>

namespace plonkaro {

// The colour a paint gives each pixel, with the paint's coordinates mapped
// to pixels by `toPixels` and an overall opacity on top.
class PaintSource {
public:
    PaintSource(const Paint& paint, const Affine& toPixels, float opacity = 1);

    bool isUniform() const { return uniform_; }
    const Premultiplied& uniformColor() const { return solid_; }
    // Whether every pixel of a row has the same colour (a gradient that
    // runs straight down), which rowColor() then gives.
    bool isRowUniform() const { return rowUniform_; }
    Premultiplied rowColor(int y) const;

    // Colours of the pixels (x0, y) .. (x0 + out.size() - 1, y), sampled at their centres.
    void row(int y, int x0, std::span<Premultiplied> out) const;

private:
    Premultiplied patternTexel(int x, int y) const;
    Premultiplied samplePattern(float u, float v) const;

    Paint::Kind kind_;
    bool uniform_ = false;
    bool rowUniform_ = false;
    Premultiplied solid_{};
    Premultiplied color0_{}, color1_{};
    Affine toPaint_{}; // pixels -> paint coordinates (drawing units, or pattern pixels)
    // Linear gradient: position along it is gx * x + gy * y + g0 in pixels.
    float gx_ = 0, gy_ = 0, g0_ = 0;
    Vec2 center_{};
    float inverseRadius_ = 0;
    const PixelBuffer* pattern_ = nullptr;
    bool repeat_ = true;
    bool smooth_ = true;
    float opacity_ = 1;
};

} // namespace plonkaro
