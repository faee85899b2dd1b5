#include "AffineResample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plonkaro {

PixelArea resampledArea(const PixelBuffer& source, const Affine& sourceToOutput, const PixelArea& clip) {
    const Rect bounds =
        sourceToOutput.mapBounds({0, 0, static_cast<float>(source.width()), static_cast<float>(source.height())});
    const int left = std::max(clip.x, static_cast<int>(std::floor(bounds.x)));
    const int top = std::max(clip.y, static_cast<int>(std::floor(bounds.y)));
    const int right = std::min(clip.x + clip.w, static_cast<int>(std::ceil(bounds.right())));
    const int bottom = std::min(clip.y + clip.h, static_cast<int>(std::ceil(bounds.bottom())));
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

namespace {

// Source positions in 16.16 fixed point.
constexpr float kOne = 65536.0f;

std::uint32_t load(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// a and b mixed by f/256, all four bytes at once: two bytes in each half
// of the word leave room for the products without carrying over.
std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// The columns [first, last) of a row along which a position starting at
// `start` and moving `step` a column stays within [0, limit).
void span(float start, float step, float limit, int columns, int& first, int& last) {
    if (std::abs(step) < 1e-9f) {
        if (!(start >= 0 && start < limit)) last = first;
        return;
    }
    double lo = (0.0 - start) / step, hi = (static_cast<double>(limit) - start) / step;
    if (lo > hi) std::swap(lo, hi);
    // A step a hair off zero (a quarter turn's cosine) puts the bounds
    // millions of columns away: they are held to the row before they become
    // whole numbers, which would overflow. One column of slack each way:
    // the exact test is made per pixel.
    const auto column = [columns](double c) { return static_cast<int>(std::clamp(c, -1.0, columns + 1.0)); };
    first = std::max(first, column(std::floor(lo)) - 1);
    last = std::min(last, std::min(columns, column(std::ceil(hi)) + 1));
}

} // namespace

void resampleAffine(const PixelBuffer& source, const Affine& sourceToOutput, const PixelArea& area,
                    std::uint8_t* target, int pitch) {
    const int w = source.width(), h = source.height();
    const Affine inverse = sourceToOutput.inverse();
    const std::int32_t du = static_cast<std::int32_t>(inverse.a * kOne);
    const std::int32_t dv = static_cast<std::int32_t>(inverse.b * kOne);
    const std::size_t stride = static_cast<std::size_t>(source.pitch());
    for (int row = 0; row < area.h; ++row) {
        std::uint8_t* out = target + static_cast<std::ptrdiff_t>(row) * pitch;
        std::memset(out, 0, static_cast<std::size_t>(area.w) * 4);
        if (w < 2 || h < 2) continue;
        // Where the row's first pixel centre falls, in texel-centre
        // coordinates (texel i spans [i - 0.5, i + 0.5)).
        const float ox = static_cast<float>(area.x) + 0.5f, oy = static_cast<float>(area.y + row) + 0.5f;
        const float u0 = inverse.a * ox + inverse.c * oy + inverse.tx - 0.5f;
        const float v0 = inverse.b * ox + inverse.d * oy + inverse.ty - 0.5f;
        int first = 0, last = area.w;
        span(u0, inverse.a, static_cast<float>(w - 1), area.w, first, last);
        span(v0, inverse.b, static_cast<float>(h - 1), area.w, first, last);
        std::int32_t u = static_cast<std::int32_t>((u0 + inverse.a * static_cast<float>(first)) * kOne);
        std::int32_t v = static_cast<std::int32_t>((v0 + inverse.b * static_cast<float>(first)) * kOne);
        for (int col = first; col < last; ++col, u += du, v += dv) {
            const std::int32_t ix = u >> 16, iy = v >> 16;
            if (static_cast<std::uint32_t>(ix) >= static_cast<std::uint32_t>(w - 1) ||
                static_cast<std::uint32_t>(iy) >= static_cast<std::uint32_t>(h - 1)) {
                continue;
            }
            const std::uint8_t* p = source.data() + static_cast<std::size_t>(iy) * stride + ix * 4;
            const std::uint32_t fx = (static_cast<std::uint32_t>(u) >> 8) & 0xFF;
            const std::uint32_t fy = (static_cast<std::uint32_t>(v) >> 8) & 0xFF;
            const std::uint32_t top = lerp(load(p), load(p + 4), fx);
            const std::uint32_t bottom = lerp(load(p + stride), load(p + stride + 4), fx);
            const std::uint32_t mixed = lerp(top, bottom, fy);
            std::memcpy(out + static_cast<std::size_t>(col) * 4, &mixed, 4);
        }
    }
}

} // namespace plonkaro
