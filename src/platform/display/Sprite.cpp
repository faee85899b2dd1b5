/*
 * Stores rectangles and polygons in drawing order and answers how far they reach and whether a
 * point is on one. Each change raises version_. bounds() takes in a polygon's outline, while
 * hits() tests the bare points and ignores fill and outline.
 */
#include "Sprite.h"

namespace plonkaro {

void Graphics::fillRect(Rect r, Color color) {
    shapes_.emplace_back(FilledRect{r, color});
    ++version_;
}

void Graphics::polygon(Polygon p) {
    shapes_.emplace_back(std::move(p));
    ++version_;
}

void Graphics::clear() {
    shapes_.clear();
    ++version_;
}

namespace {

// Needs at least one point. Half the outline lies outside each edge: points from 0 to 10 with a
// thickness of 2 give -1 to 11, a width of 12.
Rect polygonBounds(const std::vector<Vec2>& pts, float outline) {
    float l = pts[0].x, t = pts[0].y, r = l, b = t;
    for (const Vec2& p : pts) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    const float half = outline / 2;
    return {l - half, t - half, r - l + outline, b - t + outline};
}

// Even-odd rule, which is what a simple polygon needs.
bool insidePolygon(const std::vector<Vec2>& pts, Vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2 a = pts[i], b = pts[j];
        // Counts the edges crossed to the right of p. The first test is false for a level edge, so
        // the division never has a zero divisor.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

} // namespace

std::optional<Rect> Graphics::bounds() const {
    std::optional<Rect> result;
    for (const Shape& shape : shapes_) {
        Rect r;
        if (const auto* fr = std::get_if<FilledRect>(&shape)) {
            r = fr->rect;
        } else {
            const auto& poly = std::get<Polygon>(shape);
            if (poly.points.empty()) continue;
            r = polygonBounds(poly.points, poly.line.thickness);
        }
        result = result ? result->united(r) : r;
    }
    return result;
}

bool Graphics::hits(Vec2 p) const {
    for (const Shape& shape : shapes_) {
        if (const auto* fr = std::get_if<FilledRect>(&shape)) {
            if (fr->rect.contains(p)) return true;
        } else {
            const auto& poly = std::get<Polygon>(shape);
            // Fewer than 3 points enclose nothing to hit.
            if (poly.points.size() >= 3 && insidePolygon(poly.points, p)) return true;
        }
    }
    return false;
}

} // namespace plonkaro
