#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plonkaro {

struct Vec2 {
    float x = 0;
    float y = 0;
};

struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    float right() const { return x + w; }
    float bottom() const { return y + h; }
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Rect united(const Rect& o) const {
        const float l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
};

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // this after other: first other, then this.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    Affine inverse() const {
        const float det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    // How much one unit grows along each axis, rotation ignored.
    float scaleX() const { return std::sqrt(a * a + b * b); }
    float scaleY() const { return std::sqrt(c * c + d * d); }

    // Translation, then rotation in degrees, then scale: the transform of a node.
    static Affine compose(float x, float y, float sx, float sy, float degrees) {
        const float r = degrees * 3.14159265358979323846f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }

    Rect mapBounds(const Rect& r) const {
        const Vec2 p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                           apply({r.right(), r.bottom()})};
        float l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (const Vec2& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
};

// An sRGB colour as 0xRRGGBB with a separate opacity from 0 to 1.
struct Color {
    std::uint32_t rgb = 0;
    float alpha = 1;

    std::uint8_t r() const { return static_cast<std::uint8_t>(rgb >> 16); }
    std::uint8_t g() const { return static_cast<std::uint8_t>(rgb >> 8); }
    std::uint8_t b() const { return static_cast<std::uint8_t>(rgb); }
};

// The most the linear part of t lengthens any direction (its largest
// singular value): what decides how finely curves must be flattened.
inline float largestStretch(const Affine& t) {
    const float sum = t.a * t.a + t.b * t.b + t.c * t.c + t.d * t.d;
    const float det = t.a * t.d - t.b * t.c;
    return std::sqrt((sum + std::sqrt(std::max(0.0f, sum * sum - 4 * det * det))) / 2);
}

} // namespace plonkaro
