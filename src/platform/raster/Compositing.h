#pragma once

#include "platform/geometry/Geometry.h"

#include <algorithm>
#include <cstdint>

namespace plonkaro {

// A colour with its channels already multiplied by its opacity, all 0 to 1.
// Mixing colours (gradients, filtering, partial coverage) is only correct in
// this form: mixing straight colours lets the colour of a transparent end
// bleed in and darkens edges.
struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;

    static Premultiplied of(Color c, float opacity = 1) {
        const float a = std::clamp(c.alpha * opacity, 0.0f, 1.0f);
        constexpr float k = 1.0f / 255.0f;
        return {c.r() * k * a, c.g() * k * a, c.b() * k * a, a};
    }
    static Premultiplied ofPixel(const std::uint8_t* p) {
        constexpr float k = 1.0f / 255.0f;
        const float a = p[3] * k;
        return {p[0] * k * a, p[1] * k * a, p[2] * k * a, a};
    }
    Premultiplied scaled(float s) const { return {r * s, g * s, b * s, a * s}; }
};

inline Premultiplied mix(const Premultiplied& p, const Premultiplied& q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

inline std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Source over: lays a premultiplied colour over one straight-alpha RGBA pixel.
inline void blendOver(std::uint8_t* dst, const Premultiplied& src) {
    if (src.a <= 0.0f) return;
    constexpr float k = 1.0f / 255.0f;
    if (src.a >= 1.0f || dst[3] == 0) {
        const float inv = 1.0f / src.a;
        dst[0] = toByte(src.r * inv);
        dst[1] = toByte(src.g * inv);
        dst[2] = toByte(src.b * inv);
        dst[3] = toByte(src.a);
        return;
    }
    const float keep = dst[3] * k * (1 - src.a); // how much of the old pixel shows through
    if (dst[3] == 255) {
        dst[0] = toByte(src.r + dst[0] * k * keep);
        dst[1] = toByte(src.g + dst[1] * k * keep);
        dst[2] = toByte(src.b + dst[2] * k * keep);
        return;
    }
    const float outA = src.a + keep;
    const float inv = 1.0f / outA;
    dst[0] = toByte((src.r + dst[0] * k * keep) * inv);
    dst[1] = toByte((src.g + dst[1] * k * keep) * inv);
    dst[2] = toByte((src.b + dst[2] * k * keep) * inv);
    dst[3] = toByte(outA);
}

// Source over for one straight colour at opacity `a` (0 to 255), in whole
// numbers: the common case of a solid fill, kept free of divisions where
// the pixel below is clear or opaque.
inline void blendSolid(std::uint8_t* dst, const std::uint8_t rgb[3], unsigned a) {
    if (a == 0) return;
    const unsigned below = dst[3];
    if (a == 255 || below == 0) {
        dst[0] = rgb[0];
        dst[1] = rgb[1];
        dst[2] = rgb[2];
        dst[3] = static_cast<std::uint8_t>(a);
        return;
    }
    if (below == 255) {
        const unsigned rest = 255 - a;
        for (int i = 0; i < 3; ++i) dst[i] = static_cast<std::uint8_t>((rgb[i] * a + dst[i] * rest + 127) / 255);
        return;
    }
    // Both scaled by 255 * 255: the new colour's weight and the old one's.
    const unsigned keep = below * (255 - a);
    const unsigned total = a * 255 + keep;
    for (int i = 0; i < 3; ++i)
        dst[i] = static_cast<std::uint8_t>((rgb[i] * a * 255 + dst[i] * keep + total / 2) / total);
    dst[3] = static_cast<std::uint8_t>((total + 127) / 255);
}

} // namespace plonkaro
