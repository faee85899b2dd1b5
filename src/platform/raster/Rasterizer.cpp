/*
 * Computes how much of each pixel a set of polygons covers, by sweeping down the rows over a list
 * of their edges. Adding polygons only collects edges; begin() sorts them by top and fixes the
 * rows to visit, then each next() samples one row along several lines, turns the crossings into
 * spans and sums those into coverage. The edges outlive a pass, so begin() can start another over
 * the same shapes with a different clip. Polygons added in the middle of a pass would break the
 * sort order it relies on.
 */
#include "Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace plonkaro {

void CoverageRasterizer::clear() {
    edges_.clear();
    minY_ = maxY_ = 0;
}

void CoverageRasterizer::addPolygon(std::span<const Vec2> points) {
    if (points.size() < 3) return;
    // One bad coordinate drops the whole polygon, since leaving out single edges would open the
    // outline and upset the winding count.
    for (const Vec2& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = points[i];
        const Vec2 b = points[i + 1 == points.size() ? 0 : i + 1];
        if (a.y == b.y) continue; // horizontal edges cross no sampling line
        const bool down = b.y > a.y;
        const Vec2 top = down ? a : b, bottom = down ? b : a;
        if (edges_.empty()) {
            minY_ = top.y;
            maxY_ = bottom.y;
        } else {
            minY_ = std::min(minY_, top.y);
            maxY_ = std::max(maxY_, bottom.y);
        }
        // The slope is the change in x per unit of y: an edge from (2, 0) to (6, 8) stores 0.5 and
        // crosses y = 4 at x = 4.
        edges_.push_back({top.y, bottom.y, top.x, (bottom.x - top.x) / (bottom.y - top.y), down ? 1 : -1});
    }
}

void CoverageRasterizer::addPolygons(const PolygonSet& set) {
    for (std::size_t i = 0; i < set.size(); ++i) addPolygon(set[i]);
}

void CoverageRasterizer::begin(int width, const Bounds& clip) {
    std::sort(edges_.begin(), edges_.end(), [](const Edge& l, const Edge& r) { return l.yTop < r.yTop; });
    active_.clear();
    nextEdge_ = 0;
    width_ = std::max(width, 0);
    // Two spare entries, because a span ending at the right border writes to indices width_ and
    // width_ + 1.
    accumulation_.assign(static_cast<std::size_t>(width_) + 2, 0.0f);
    coverage_.resize(static_cast<std::size_t>(width_) + 1);
    touchedMin_ = 0;
    touchedMax_ = -1;
    left_ = std::clamp(clip.left, 0, width_);
    right_ = std::clamp(clip.right, left_, width_);
    if (edges_.empty() || right_ == left_ || clip.bottom <= clip.top) {
        y_ = rowEnd_ = 0;
        return;
    }
    // Clamping happens in float, before the conversion to int, so far-off coordinates cannot
    // overflow it.
    const float first = static_cast<float>(std::max(clip.top, 0)), end = static_cast<float>(clip.bottom);
    y_ = static_cast<int>(std::clamp(std::floor(minY_), first, end));
    rowEnd_ = static_cast<int>(std::clamp(std::ceil(maxY_), first, end));
}

// Cuts to the clip here, after winding has been counted, so edges left of the clip still count.
// For 2.25 to 4.5 the differences are 0.75, 0.25, -0.5, -0.5 from pixel 2 on (times weight), which
// sum to 0.75, 1, 0.5, 0.
void CoverageRasterizer::addSpan(float x0, float x1) {
    const float left = static_cast<float>(left_), right = static_cast<float>(right_);
    x0 = std::clamp(x0, left, right);
    x1 = std::clamp(x1, left, right);
    if (x1 <= x0) return;
    // A span adds its share to the pixels it covers; stored as differences so
    // that a running sum along the row gives each pixel's coverage.
    constexpr float weight = 1.0f / CoverageRasterizer::kLinesPerPixel;
    const int i0 = std::min(static_cast<int>(x0), width_);
    const int i1 = std::min(static_cast<int>(x1), width_);
    const float f0 = x0 - static_cast<float>(i0), f1 = x1 - static_cast<float>(i1);
    accumulation_[i0] += weight * (1 - f0);
    accumulation_[i0 + 1] += weight * f0;
    accumulation_[i1] -= weight * (1 - f1);
    accumulation_[i1 + 1] -= weight * f1;
    touchedMin_ = std::min(touchedMin_, i0);
    touchedMax_ = std::max(touchedMax_, i1 + 1);
}

// Must be called with growing y within a pass, as finished edges are dropped for good. An edge
// counts from yTop up to but not including yBottom, so a corner shared by two edges is not crossed
// twice.
void CoverageRasterizer::sampleLine(float y) {
    while (nextEdge_ < edges_.size() && edges_[nextEdge_].yTop <= y) active_.push_back(nextEdge_++);
    crossings_.clear();
    for (std::size_t i = 0; i < active_.size();) {
        const Edge& e = edges_[active_[i]];
        if (e.yBottom <= y) {
            // Order in active_ does not matter, so the last entry fills the hole; i stays put to
            // examine it.
            active_[i] = active_.back();
            active_.pop_back();
            continue;
        }
        if (e.yTop <= y) crossings_.emplace_back(e.xTop + (y - e.yTop) * e.slope, e.winding);
        ++i;
    }
    const std::size_t n = crossings_.size();
    if (n < 2) return;
    if (n == 2) { // by far the most common case: one span
        const auto& [xa, wa] = crossings_[0];
        const auto& [xb, wb] = crossings_[1];
        if (wa + wb == 0) addSpan(std::min(xa, xb), std::max(xa, xb));
        return;
    }
    // Few crossings, nearly in order from the line above: insertion sort suits.
    for (std::size_t i = 1; i < n; ++i) {
        const auto item = crossings_[i];
        std::size_t j = i;
        for (; j > 0 && crossings_[j - 1].first > item.first; --j) crossings_[j] = crossings_[j - 1];
        crossings_[j] = item;
    }
    // Spans 1 to 5 and 3 to 8 wound alike give windings 1, 2, 1, 0, and so the single span 1 to 8.
    int winding = 0;
    float spanStart = 0;
    for (const auto& [x, w] : crossings_) {
        const int before = winding;
        winding += w;
        if (before == 0 && winding != 0)
            spanStart = x;
        else if (before != 0 && winding == 0)
            addSpan(spanStart, x);
    }
}

// The row's coverage points into coverage_, so it holds only until the following call. Rows that
// nothing touches are skipped, so row.y can jump.
bool CoverageRasterizer::next(Row& row) {
    while (y_ < rowEnd_) {
        const int y = y_++;
        if (active_.empty() && nextEdge_ < edges_.size() && edges_[nextEdge_].yTop >= static_cast<float>(y + 1)) {
            // Nothing reaches this row; jump to the row where the next edge begins.
            const float start = std::floor(edges_[nextEdge_].yTop);
            y_ = start >= static_cast<float>(rowEnd_) ? rowEnd_ : std::max(y_, static_cast<int>(start));
            continue;
        }
        if (active_.empty() && nextEdge_ == edges_.size()) break;
        touchedMin_ = width_;
        touchedMax_ = -1;
        for (int line = 0; line < kLinesPerPixel; ++line)
            sampleLine(static_cast<float>(y) + (static_cast<float>(line) + 0.5f) / kLinesPerPixel);
        if (touchedMax_ < touchedMin_) continue;

        const int last = std::min(touchedMax_, right_ - 1);
        float sum = 0; // everything left of touchedMin_ is zero
        int count = 0;
        for (int x = touchedMin_; x <= last; ++x) {
            sum += accumulation_[x];
            coverage_[count++] = std::clamp(sum, 0.0f, 1.0f);
        }
        // Clears beyond `last` too: differences left past the clip would leak into the next row.
        std::fill(accumulation_.begin() + touchedMin_, accumulation_.begin() + touchedMax_ + 1, 0.0f);
        if (count == 0) continue;
        row.y = y;
        row.x0 = touchedMin_;
        row.coverage = {coverage_.data(), static_cast<std::size_t>(count)};
        return true;
    }
    y_ = rowEnd_;
    return false;
}

} // namespace plonkaro
