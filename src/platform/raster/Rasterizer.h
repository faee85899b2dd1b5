#pragma once

#include "platform/geometry/Geometry.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace plonkaro {

// Closed polygons kept one after another in a single list of points.
struct PolygonSet {
    std::vector<Vec2> points;
    std::vector<std::size_t> ends; // one past the last point of each polygon

    void clear() {
        points.clear();
        ends.clear();
    }
    void add(std::span<const Vec2> polygon) {
        points.insert(points.end(), polygon.begin(), polygon.end());
        ends.push_back(points.size());
    }
    std::size_t size() const { return ends.size(); }
    std::span<const Vec2> operator[](std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return {points.data() + begin, ends[i] - begin};
    }
};

// Turns polygons in pixel coordinates into the share of each pixel they
// cover, by the non-zero winding rule. Each pixel row is sampled along
// several horizontal lines; along a line the covered spans are exact, so
// edges get smooth coverage both ways, and overlapping polygons add up to
// their union rather than to a double-dark edge.
class CoverageRasterizer {
public:
    static constexpr int kLinesPerPixel = 16;

    // A stretch of one pixel row whose pixels x .. x + length - 1 are all
    // covered alike: coverage 0 (not included) to 1.
    struct Run {
        int x = 0;
        int length = 0;
        float coverage = 0;
    };
    // One pixel row as runs, left to right, none of them overlapping: only
    // the pixels that edges pass through get runs of their own, the inside
    // of a shape between them is one run however wide.
    struct Row {
        int y = 0;
        std::span<const Run> runs;
        int left() const { return runs.front().x; }
        int right() const { return runs.back().x + runs.back().length; } // one past the last pixel
    };

    void clear();
    void addPolygon(std::span<const Vec2> points);
    void addPolygons(const PolygonSet& set);

    // A block of pixels: columns left .. right - 1, rows top .. bottom - 1.
    struct Bounds {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    // Starts a pass over the pixels `clip` of an area `width` pixels wide
    // (clip lies inside it); next() then yields every row of it that
    // something covers, top to bottom, with what lies outside the clip cut.
    void begin(int width, const Bounds& clip);
    bool next(Row& row);

private:
    struct Edge {
        float yTop, yBottom, xTop, slope;
        int winding;
    };
    // Where an edge crosses a row's first and last sampling lines.
    struct RowCrossing {
        float first, last;
        const Edge* edge;
        int winding;
    };
    static float lineY(int row, int line);
    static int firstLineFrom(int row, float v);
    void sampleRow(int y);
    void sampleLines(int y, int from, int to);
    void addEdgeShare(int y, int from, int to, const RowCrossing& crossing, float sign);
    void sampleLine(float y);
    void addSpan(float x0, float x1);
    void touch(int i, float amount);
    bool collectRuns(int y, Row& row);

    std::vector<Edge> edges_;
    std::vector<std::size_t> active_;
    std::vector<std::pair<float, int>> crossings_;
    std::vector<RowCrossing> rowCrossings_;
    // A row's coverage as differences from one pixel to the next, kept only
    // at the pixels some span touched (touched_, flagged in isTouched_): a
    // running sum over them in order gives the runs.
    std::vector<float> accumulation_;
    std::vector<std::uint8_t> isTouched_;
    std::vector<int> touched_;
    std::vector<Run> runs_;
    float minY_ = 0, maxY_ = 0;
    int width_ = 0;
    int left_ = 0, right_ = 0; // the clip's columns
    int rowEnd_ = 0;
    int y_ = 0;
    std::size_t nextEdge_ = 0;
};

} // namespace plonkaro
