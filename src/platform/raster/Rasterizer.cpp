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
    accumulation_.assign(static_cast<std::size_t>(width_) + 2, 0.0f);
    isTouched_.assign(static_cast<std::size_t>(width_) + 2, 0);
    touched_.clear();
    left_ = std::clamp(clip.left, 0, width_);
    right_ = std::clamp(clip.right, left_, width_);
    if (edges_.empty() || right_ == left_ || clip.bottom <= clip.top) {
        y_ = rowEnd_ = 0;
        return;
    }
    const float first = static_cast<float>(std::max(clip.top, 0)), end = static_cast<float>(clip.bottom);
    y_ = static_cast<int>(std::clamp(std::floor(minY_), first, end));
    rowEnd_ = static_cast<int>(std::clamp(std::ceil(maxY_), first, end));
}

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
    touch(i0, weight * (1 - f0));
    touch(i0 + 1, weight * f0);
    touch(i1, -weight * (1 - f1));
    touch(i1 + 1, -weight * f1);
}

void CoverageRasterizer::touch(int i, float amount) {
    const auto at = static_cast<std::size_t>(i);
    accumulation_[at] += amount;
    if (!isTouched_[at]) {
        isTouched_[at] = 1;
        touched_.push_back(i);
    }
}

float CoverageRasterizer::lineY(int row, int line) {
    return static_cast<float>(row) + (static_cast<float>(line) + 0.5f) / kLinesPerPixel;
}

// The first of a row's sampling lines at or below v, or kLinesPerPixel if none.
int CoverageRasterizer::firstLineFrom(int row, float v) {
    const float estimate = std::ceil((v - static_cast<float>(row)) * kLinesPerPixel - 0.5f);
    int line = static_cast<int>(std::clamp(estimate, 0.0f, static_cast<float>(kLinesPerPixel)));
    while (line > 0 && lineY(row, line - 1) >= v) --line;
    while (line < kLinesPerPixel && lineY(row, line) < v) ++line;
    return line;
}

// A row's sampling lines fall into runs of lines crossed by the same edges,
// split where an edge begins or ends; most rows are one such run. Within a
// run that keeps its edges in one order all the way, every line pairs the
// same edges into spans, and each edge adds its share to the row for all
// those lines at once: an edge that stays within one pixel column over
// them adds, summed over the lines, what it adds at their middle times
// their number; only steeper ones (or ones the clip cuts) add line by line.
// A run in which two edges cross is sampled line by line as it is.
void CoverageRasterizer::sampleRow(int y) {
    const float first = lineY(y, 0), last = lineY(y, kLinesPerPixel - 1);
    while (nextEdge_ < edges_.size() && edges_[nextEdge_].yTop <= last) active_.push_back(nextEdge_++);
    std::uint32_t runStarts = 1; // bit l: a run of lines begins at line l
    for (std::size_t i = 0; i < active_.size();) {
        const Edge& e = edges_[active_[i]];
        if (e.yBottom <= first) { // done above this row
            active_[i] = active_.back();
            active_.pop_back();
            continue;
        }
        runStarts |= 1u << firstLineFrom(y, e.yTop);
        runStarts |= 1u << firstLineFrom(y, e.yBottom);
        ++i;
    }
    for (int from = 0; from < kLinesPerPixel;) {
        int to = from + 1;
        while (to < kLinesPerPixel && !(runStarts >> to & 1u)) ++to;
        sampleLines(y, from, to);
        from = to;
    }
}

void CoverageRasterizer::sampleLines(int y, int from, int to) {
    const float first = lineY(y, from), last = lineY(y, to - 1);
    rowCrossings_.clear();
    for (const std::size_t index : active_) {
        const Edge& e = edges_[index];
        if (e.yTop > first || e.yBottom <= last) continue; // not on these lines
        rowCrossings_.push_back(
            {e.xTop + (first - e.yTop) * e.slope, e.xTop + (last - e.yTop) * e.slope, &e, e.winding});
    }
    const std::size_t n = rowCrossings_.size();
    for (std::size_t i = 1; i < n; ++i) {
        const RowCrossing item = rowCrossings_[i];
        std::size_t j = i;
        for (; j > 0 && (rowCrossings_[j - 1].first > item.first ||
                         (rowCrossings_[j - 1].first == item.first && rowCrossings_[j - 1].last > item.last));
             --j)
            rowCrossings_[j] = rowCrossings_[j - 1];
        rowCrossings_[j] = item;
    }
    for (std::size_t i = 1; i < n; ++i) {
        if (rowCrossings_[i].last < rowCrossings_[i - 1].last) { // two edges cross on these lines
            for (int line = from; line < to; ++line) sampleLine(lineY(y, line));
            return;
        }
    }
    int winding = 0;
    const RowCrossing* spanStart = nullptr;
    for (const RowCrossing& c : rowCrossings_) {
        const int before = winding;
        winding += c.winding;
        if (before == 0 && winding != 0) {
            spanStart = &c;
        } else if (before != 0 && winding == 0) {
            addEdgeShare(y, from, to, *spanStart, 1);
            addEdgeShare(y, from, to, c, -1);
        }
    }
}

// What one side of a span adds over lines from .. to - 1 of a row: `sign` 1
// where the span begins, -1 where it ends.
void CoverageRasterizer::addEdgeShare(int y, int from, int to, const RowCrossing& c, float sign) {
    const float left = static_cast<float>(left_), right = static_cast<float>(right_);
    const float share = sign * static_cast<float>(to - from) / kLinesPerPixel;
    const float lo = std::min(c.first, c.last), hi = std::max(c.first, c.last);
    if (hi <= left || lo >= right) { // cut to the clip's side on every line
        const int side = hi <= left ? left_ : right_;
        touch(side, share);
        touch(side + 1, 0);
        return;
    }
    const Edge& e = *c.edge;
    if (lo >= left && hi <= right && std::floor(lo) == std::floor(hi)) {
        const float middle = (lineY(y, from) + lineY(y, to - 1)) / 2;
        const float x = e.xTop + (middle - e.yTop) * e.slope;
        const int i = std::min(static_cast<int>(lo), width_);
        const float f = std::clamp(x - static_cast<float>(i), 0.0f, 1.0f);
        touch(i, share * (1 - f));
        touch(i + 1, share * f);
        return;
    }
    constexpr float weight = 1.0f / CoverageRasterizer::kLinesPerPixel;
    for (int line = from; line < to; ++line) {
        const float x = std::clamp(e.xTop + (lineY(y, line) - e.yTop) * e.slope, left, right);
        const int i = std::min(static_cast<int>(x), width_);
        const float f = x - static_cast<float>(i);
        touch(i, sign * weight * (1 - f));
        touch(i + 1, sign * weight * f);
    }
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
        sampleRow(y);
        if (collectRuns(y, row)) return true;
    }
    y_ = rowEnd_;
    return false;
}

// The running sum over the touched pixels, left to right: between two of
// them the coverage stays what it is, so each stretch is one run. Adding
// only the touched differences gives the same sums as adding every pixel's,
// since the others are zero.
bool CoverageRasterizer::collectRuns(int y, Row& row) {
    if (touched_.empty()) return false;
    std::sort(touched_.begin(), touched_.end());
    runs_.clear();
    float sum = 0;
    for (std::size_t k = 0; k < touched_.size(); ++k) {
        const int x = touched_[k];
        const auto at = static_cast<std::size_t>(x);
        sum += accumulation_[at];
        accumulation_[at] = 0;
        isTouched_[at] = 0;
        // Past the last touched pixel the sum is back to nothing.
        const int end = std::min(k + 1 < touched_.size() ? touched_[k + 1] : x + 1, right_);
        if (x >= end) continue;
        const float coverage = std::clamp(sum, 0.0f, 1.0f);
        if (!(coverage > 0)) continue;
        if (!runs_.empty() && runs_.back().coverage == coverage && runs_.back().x + runs_.back().length == x) {
            runs_.back().length += end - x;
        } else {
            runs_.push_back({x, end - x, coverage});
        }
    }
    touched_.clear();
    if (runs_.empty()) return false;
    row.y = y;
    row.runs = runs_;
    return true;
}

} // namespace plonkaro
