#include "CanvasState.h"

#include "platform/geometry/Geometry.h"
#include "Stroker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plonkaro {

namespace {

// Flattening tolerance in pixels. Chords cut inside a curve, so a coarser
// tolerance visibly shrinks small dots (a loss of about 2/3 of it times the
// outline's length).
constexpr float kFlatness = 0.01f;

} // namespace

namespace {

// One row of coverage in one straight colour at `opacity` (0 to 255): a run
// of one coverage is one opacity, and the inside of opaque shapes is plain
// copies.
void paintSolidRow(std::uint8_t* rowStart, std::span<const CoverageRasterizer::Run> runs, const std::uint8_t rgb[3],
                   float opacity) {
    const std::uint8_t opaque[4] = {rgb[0], rgb[1], rgb[2], 255};
    std::uint32_t opaquePixel;
    std::memcpy(&opaquePixel, opaque, 4);
    for (const CoverageRasterizer::Run& run : runs) {
        const auto alpha = static_cast<unsigned>(run.coverage * opacity + 0.5f);
        if (alpha == 0) continue;
        std::uint8_t* out = rowStart + static_cast<std::ptrdiff_t>(run.x) * 4;
        if (alpha >= 255) {
            for (int i = 0; i < run.length; ++i, out += 4) std::memcpy(out, &opaquePixel, 4);
            continue;
        }
        for (int i = 0; i < run.length; ++i, out += 4) blendSolid(out, rgb, alpha);
    }
}

} // namespace

// A gradient that runs straight down has one colour a row: each row is
// painted as a solid colour, in whole numbers.
void Canvas::Impl::paintRowUniform(const PaintSource& source) {
    PixelBuffer& px = *target;
    rasterizer.begin(px.width(), clip());
    CoverageRasterizer::Row row;
    int colourRow = -1;
    std::uint8_t rgb[3] = {0, 0, 0};
    float opacity = 0;
    while (rasterizer.next(row)) {
        if (row.y != colourRow) {
            colourRow = row.y;
            const Premultiplied c = source.rowColor(row.y);
            opacity = std::clamp(c.a, 0.0f, 1.0f) * 255.0f;
            if (c.a > 0) {
                const float inv = 1.0f / c.a;
                rgb[0] = toByte(c.r * inv);
                rgb[1] = toByte(c.g * inv);
                rgb[2] = toByte(c.b * inv);
            }
        }
        if (!(opacity > 0.5f)) continue;
        paintSolidRow(px.at(0, row.y), row.runs, rgb, opacity);
    }
    rasterizer.clear();
}

void Canvas::Impl::paintCoverage(const PaintSource& source) {
    if (source.isRowUniform()) {
        paintRowUniform(source);
        return;
    }
    PixelBuffer& px = *target;
    rasterizer.begin(px.width(), clip());
    CoverageRasterizer::Row row;
    while (rasterizer.next(row)) {
        // Coloured from the row's first covered pixel to its last in one go,
        // as the paint steps along a row.
        const int left = row.left();
        rowColors.resize(static_cast<std::size_t>(row.right() - left));
        source.row(row.y, left, rowColors);
        std::uint8_t* rowStart = px.at(0, row.y);
        for (const CoverageRasterizer::Run& run : row.runs) {
            std::uint8_t* out = rowStart + static_cast<std::ptrdiff_t>(run.x) * 4;
            const Premultiplied* colour = rowColors.data() + (run.x - left);
            if (run.coverage >= 1.0f) {
                for (int i = 0; i < run.length; ++i, out += 4) blendOver(out, colour[i]);
            } else {
                for (int i = 0; i < run.length; ++i, out += 4) blendOver(out, colour[i].scaled(run.coverage));
            }
        }
    }
    rasterizer.clear();
}

void Canvas::Impl::paintCoverage(Color solid) {
    PixelBuffer& px = *target;
    const float opacity = std::clamp(solid.alpha, 0.0f, 1.0f) * 255.0f;
    if (!(opacity > 0.5f)) {
        rasterizer.clear();
        return;
    }
    const std::uint8_t rgb[3] = {solid.r(), solid.g(), solid.b()};
    rasterizer.begin(px.width(), clip());
    CoverageRasterizer::Row row;
    while (rasterizer.next(row)) paintSolidRow(px.at(0, row.y), row.runs, rgb, opacity);
    rasterizer.clear();
}

// Solid paints take the whole-number path; the rest need a colour per pixel.
void Canvas::Impl::paint(const Paint& paint, const Affine& toPixels, float opacity) {
    if (paint.kind == Paint::Kind::Solid) {
        paintCoverage(Color{paint.color.rgb, paint.color.alpha * opacity});
        return;
    }
    const PaintSource source(paint, toPixels, opacity);
    // This also catches a pattern without pixels. A uniform colour that is visible goes on and is
    // filled in row by row.
    if (source.isUniform() && source.uniformColor().a <= 0) {
        rasterizer.clear();
        return;
    }
    paintCoverage(source);
}

Canvas::Canvas(int widthPx, int heightPx, const TextEngine* text) : impl_(std::make_unique<Impl>()) {
    impl_->owned = PixelBuffer(widthPx, heightPx);
    // The pointer leads into the heap-allocated Impl itself, so it stays good for the canvas's
    // whole life.
    impl_->target = &impl_->owned;
    impl_->text = text;
}

// Only the address of the buffer is kept, so the buffer must outlive the canvas.
Canvas::Canvas(PixelBuffer& target, const TextEngine* text) : impl_(std::make_unique<Impl>()) {
    impl_->target = &target;
    impl_->text = text;
}

// Defined here because destroying the unique_ptr needs the complete Impl.
Canvas::~Canvas() = default;

int Canvas::widthPx() const { return impl_->target->width(); }
int Canvas::heightPx() const { return impl_->target->height(); }

// Saves the transform only; the clip box is not part of it.
void Canvas::save() { impl_->saved.push_back(impl_->transform); }

void Canvas::restore() {
    // A restore without a matching save leaves the transform as it is.
    if (impl_->saved.empty()) return;
    impl_->transform = impl_->saved.back();
    impl_->saved.pop_back();
}

void Canvas::setTransform(const Affine& t) { impl_->transform = t; }
const Affine& Canvas::transform() const { return impl_->transform; }

// The new step goes on the right, so it acts in the current drawing units, before what was set
// earlier: after scale(2, 2), translate(10, 0) moves by 20 pixels.
void Canvas::translate(float x, float y) { impl_->transform = impl_->transform * Affine{1, 0, 0, 1, x, y}; }
void Canvas::scale(float sx, float sy) { impl_->transform = impl_->transform * Affine{sx, 0, 0, sy, 0, 0}; }
void Canvas::rotate(float degrees) { impl_->transform = impl_->transform * Affine::compose(0, 0, 1, 1, degrees); }

void Canvas::fill(const Path& path, const Paint& paint) {
    Impl& s = *impl_;
    // Flattened with the transform applied, so the tolerance is in pixels at any zoom. The closed
    // flag is not passed on: open contours are filled like closed ones.
    for (const Path::Contour& contour : path.flattened(s.transform, kFlatness)) s.rasterizer.addPolygon(contour.points);
    s.paint(paint, s.transform);
}

void Canvas::stroke(const Path& path, float width, Color color, StrokeStyle style) {
    Impl& s = *impl_;
    const float stretch = largestStretch(s.transform);
    // A transform that collapses everything to a point would make the division below fail. Nothing
    // has been added yet, so there is nothing to clear.
    if (!(stretch > 0) || !(width > 0)) return;
    // Outlined in drawing units, so that the width follows the transform
    // even where it stretches one way more than the other.
    const float tolerance = kFlatness / stretch;
    s.polygons.clear();
    outlineStroke(path.flattened(Affine{}, tolerance), width / 2, style, tolerance, s.polygons);
    // The outline is already made of straight pieces, so mapping its points is enough. A stretch
    // of 4 gave a tolerance of 0.0025 units, which is 0.01 pixels again here.
    for (Vec2& p : s.polygons.points) p = s.transform.apply(p);
    s.rasterizer.addPolygons(s.polygons);
    s.paintCoverage(color);
}

void Canvas::fillRect(Rect r, const Paint& paint) { fill(Path::rect(r), paint); }

void Canvas::fillCircle(Vec2 center, float radius, const Paint& paint) {
    fill(Path::ellipse(center, radius, radius), paint);
}

void Canvas::drawPixels(const PixelBuffer& pixels, const Affine& transform, bool smooth, float alpha) {
    if (pixels.width() == 0 || pixels.height() == 0 || !(alpha > 0)) return;
    Impl& s = *impl_;
    const Affine toPixels = s.transform * transform;
    const Vec2 corners[4] = {toPixels.apply({0, 0}), toPixels.apply({static_cast<float>(pixels.width()), 0}),
                             toPixels.apply({static_cast<float>(pixels.width()), static_cast<float>(pixels.height())}),
                             toPixels.apply({0, static_cast<float>(pixels.height())})};
    s.rasterizer.addPolygon(corners);
    // Gets the canvas transform, not toPixels: PaintSource multiplies in the block's own transform
    // itself, and would otherwise apply it twice. Without repeat, smoothing at the border reuses
    // the edge pixels instead of blending in the opposite side.
    s.paint(Paint::bitmap(pixels, transform, false, smooth), s.transform, alpha);
}

void Canvas::clipPixels(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    // Replaces the earlier clip rather than narrowing it. Reversed limits give an empty box:
    // columns -5 to -2 become 0 to 0. The buffer's size is applied later, in clip().
    impl_->clipBox = {left, top, std::max(right, left), std::max(bottom, top)};
}

Canvas::PixelClip Canvas::pixelClip() const {
    const CoverageRasterizer::Bounds clip = impl_->clip();
    return {clip.left, clip.top, clip.right, clip.bottom};
}

PixelBuffer& Canvas::pixels() { return *impl_->target; }

PixelBuffer Canvas::takePixels() {
    if (impl_->target != &impl_->owned) return *impl_->target;
    // target keeps pointing at owned, so it needs no reset after the move.
    PixelBuffer taken = std::move(impl_->owned);
    impl_->owned = PixelBuffer(); // the canvas goes on with no pixels rather than a hollow buffer
    return taken;
}

} // namespace plonkaro
