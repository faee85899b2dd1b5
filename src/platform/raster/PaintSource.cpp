/*
 * Works out what colour a paint gives each pixel. The constructor does the work that is the same
 * for all pixels: it inverts the transform, premultiplies the colours and notes whether the result
 * is one colour everywhere or one colour a row. After that, row() and rowColor() carry pixel
 * centres back into the paint's own coordinates and look up or mix the colour there. The source
 * keeps a pointer to a pattern's pixels, so that buffer must outlive it.
 */
#include "PaintSource.h"

#include <cmath>

namespace plonkaro {

namespace {

// Wraps or clamps a texel index into 0 .. size - 1.
int placeIndex(long long i, int size, bool repeat) {
    if (repeat) {
        // The remainder of a negative number is negative in C++: for size 4, -1 stays -1 and is
        // lifted to 3. The size must not be zero, which the constructor rules out.
        long long m = i % size;
        if (m < 0) m += size;
        return static_cast<int>(m);
    }
    return static_cast<int>(std::clamp<long long>(i, 0, size - 1));
}

// Far-off coordinates are clamped so that their integer part stays representable.
long long floorIndex(float v) {
    // NaN would pass through the clamp, and casting it to an integer is undefined.
    if (!std::isfinite(v)) return 0;
    return static_cast<long long>(std::floor(std::clamp(v, -1e9f, 1e9f)));
}

} // namespace

PaintSource::PaintSource(const Paint& paint, const Affine& toPixels, float opacity)
    : kind_(paint.kind), opacity_(std::clamp(opacity, 0.0f, 1.0f)) {
    // A transform that cannot be inverted gives all zeros here, so every pixel then maps to the
    // paint's origin.
    const Affine fromPixels = toPixels.inverse();
    switch (paint.kind) {
    case Paint::Kind::Solid:
        uniform_ = true;
        solid_ = Premultiplied::of(paint.color, opacity_);
        break;
    case Paint::Kind::LinearGradient: {
        color0_ = Premultiplied::of(paint.color0, opacity_);
        color1_ = Premultiplied::of(paint.color1, opacity_);
        const float dx = paint.to.x - paint.from.x, dy = paint.to.y - paint.from.y;
        const float length2 = dx * dx + dy * dy;
        // With both ends in one place there is no direction to divide by, so the end colour covers
        // everything.
        if (length2 <= 0) {
            uniform_ = true;
            solid_ = color1_;
            break;
        }
        const Affine& m = fromPixels;
        // A point's position is its offset from `from`, projected on the gradient's direction and
        // divided by the length squared; these are the factors of pixel x, pixel y and the
        // constant. Running from (0, 0) to (0, 100) without a transform gives 0, 0.01 and 0, so
        // row 49, centre 49.5, lies at 0.495.
        gx_ = (m.a * dx + m.b * dy) / length2;
        gy_ = (m.c * dx + m.d * dy) / length2;
        g0_ = ((m.tx - paint.from.x) * dx + (m.ty - paint.from.y) * dy) / length2;
        // Needs an exact zero: a gradient tilted ever so slightly is coloured pixel by pixel.
        rowUniform_ = gx_ == 0;
        break;
    }
    case Paint::Kind::RadialGradient:
        color0_ = Premultiplied::of(paint.color0, opacity_);
        color1_ = Premultiplied::of(paint.color1, opacity_);
        if (paint.radius <= 0) {
            uniform_ = true;
            solid_ = color1_;
            break;
        }
        toPaint_ = fromPixels;
        center_ = paint.center;
        inverseRadius_ = 1.0f / paint.radius;
        break;
    case Paint::Kind::Pattern:
        if (!paint.pattern || paint.pattern->width() == 0 || paint.pattern->height() == 0) {
            // solid_ keeps its default of zero opacity, which lets Canvas skip the shape.
            uniform_ = true; // nothing to show: transparent
            break;
        }
        pattern_ = paint.pattern;
        repeat_ = paint.repeat;
        smooth_ = paint.smooth;
        // Leads from canvas pixels straight to pattern pixels. For a pattern drawn at twice its
        // size, the centre 5.5 lands at 2.75.
        toPaint_ = (toPixels * paint.patternTransform).inverse();
        break;
    }
}

Premultiplied PaintSource::patternTexel(int x, int y) const { return Premultiplied::ofPixel(pattern_->at(x, y)); }

Premultiplied PaintSource::samplePattern(float u, float v) const {
    const int w = pattern_->width(), h = pattern_->height();
    if (!smooth_) return patternTexel(placeIndex(floorIndex(u), w, repeat_), placeIndex(floorIndex(v), h, repeat_));
    // Texel centres sit at half-integers; blend the four around (u, v).
    const float su = u - 0.5f, sv = v - 0.5f;
    // For u = 2.75, su is 2.25: column 2 counts for 0.75 and column 3 for 0.25.
    const long long iu = floorIndex(su), iv = floorIndex(sv);
    // The clamp keeps the weight within 0 to 1 where floorIndex() had to limit a far-off
    // coordinate.
    const float fu = std::clamp(su - static_cast<float>(iu), 0.0f, 1.0f);
    const float fv = std::clamp(sv - static_cast<float>(iv), 0.0f, 1.0f);
    // Both neighbours are placed separately, so a repeated pattern blends across its seam: with
    // width 4, index 3 pairs with column 0. Without repeat it pairs with itself.
    const int x0 = placeIndex(iu, w, repeat_), x1 = placeIndex(iu + 1, w, repeat_);
    const int y0 = placeIndex(iv, h, repeat_), y1 = placeIndex(iv + 1, h, repeat_);
    const Premultiplied top = mix(patternTexel(x0, y0), patternTexel(x1, y0), fu);
    const Premultiplied bottom = mix(patternTexel(x0, y1), patternTexel(x1, y1), fu);
    return mix(top, bottom, fv);
}

Premultiplied PaintSource::rowColor(int y) const {
    if (uniform_) return solid_;
    // Leaves out the x part, so the result holds for a whole row only when isUniform() or
    // isRowUniform() is true. Rows beyond either end take that end's colour.
    const float t = gy_ * (static_cast<float>(y) + 0.5f) + g0_;
    return mix(color0_, color1_, std::clamp(t, 0.0f, 1.0f));
}

void PaintSource::row(int y, int x0, std::span<Premultiplied> out) const {
    if (uniform_) {
        std::fill(out.begin(), out.end(), solid_);
        return;
    }
    const float py = static_cast<float>(y) + 0.5f;
    const int n = static_cast<int>(out.size());
    switch (kind_) {
    case Paint::Kind::LinearGradient: {
        // One pixel to the right adds gx_, so the position is carried along instead of being
        // worked out afresh.
        float t = gx_ * (static_cast<float>(x0) + 0.5f) + gy_ * py + g0_;
        for (int i = 0; i < n; ++i, t += gx_) out[i] = mix(color0_, color1_, std::clamp(t, 0.0f, 1.0f));
        break;
    }
    case Paint::Kind::RadialGradient: {
        const Affine& m = toPaint_;
        // Along the row, each pixel is one step (m.a, m.b) further in the paint's coordinates.
        const Vec2 first = m.apply({static_cast<float>(x0) + 0.5f, py});
        for (int i = 0; i < n; ++i) {
            const float step = static_cast<float>(i);
            // Multiplied out from the first pixel rather than summed, so rounding errors do not
            // build up along the row.
            const float dx = first.x + m.a * step - center_.x, dy = first.y + m.b * step - center_.y;
            const float t = std::sqrt(dx * dx + dy * dy) * inverseRadius_;
            out[i] = t >= 1.0f ? color1_ : mix(color0_, color1_, t);
        }
        break;
    }
    case Paint::Kind::Pattern: {
        const Affine& m = toPaint_;
        const Vec2 first = m.apply({static_cast<float>(x0) + 0.5f, py});
        for (int i = 0; i < n; ++i) {
            const float step = static_cast<float>(i);
            const Premultiplied c = samplePattern(first.x + m.a * step, first.y + m.b * step);
            // Pattern pixels are read as they are, so the overall opacity is applied here; the
            // other kinds have it in their colours already.
            out[i] = opacity_ < 1 ? c.scaled(opacity_) : c;
        }
        break;
    }
    case Paint::Kind::Solid:
        break; // uniform, handled above
    }
}

} // namespace plonkaro
