// The rasterizer's coverage against a plain model of what it promises: each
// pixel row sampled along kLinesPerPixel lines, each line's covered spans by
// the non-zero rule, cut to the clip. The rasterizer takes short cuts (whole
// rows at once, runs instead of pixels); these shapes make every short cut
// meet what it must not get wrong.
#include "platform/raster/Rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace plonkaro {
namespace {

using Polygon = std::vector<Vec2>;
using Grid = std::vector<std::vector<double>>; // [y][x]

// The share of pixel row y's pixels the polygons cover, by the plain model.
Grid modelCoverage(const std::vector<Polygon>& polygons, int width, int height,
                   const CoverageRasterizer::Bounds& clip) {
    Grid grid(static_cast<std::size_t>(height), std::vector<double>(static_cast<std::size_t>(width), 0.0));
    constexpr int kLines = CoverageRasterizer::kLinesPerPixel;
    // Rows outside the clip stay zero, and the bounds also keep y a valid index into the grid when
    // the clip reaches past the area.
    for (int y = std::max(clip.top, 0); y < std::min(clip.bottom, height); ++y) {
        for (int line = 0; line < kLines; ++line) {
            // Each line runs through the middle of its share of the row: with four lines they
            // would lie at y + 0.125, 0.375, 0.625 and 0.875.
            const double ly = y + (line + 0.5) / kLines;
            std::vector<std::pair<double, int>> crossings;
            for (const Polygon& polygon : polygons) {
                for (std::size_t i = 0; i < polygon.size(); ++i) {
                    const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
                    const double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
                    // An edge owns its top end but not its bottom one, so a line through a corner
                    // that two descending edges share meets one of them, not both. Skipping level
                    // edges also keeps the division below from dividing by zero.
                    if (a.y == b.y || ly < top || ly >= bottom) continue;
                    crossings.emplace_back(a.x + (ly - a.y) * (b.x - a.x) / (b.y - a.y), b.y > a.y ? 1 : -1);
                }
            }
            // Crossings of all polygons are sorted together, so the winding adds up across them
            // and a hole wound the other way can cancel its surround.
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            double start = 0;
            for (const auto& [x, w] : crossings) {
                const int before = winding;
                winding += w;
                if (before == 0 && winding != 0) start = x;
                // A span ends only where the winding is back at zero. For the two overlapping
                // squares around y = 20 it runs -1, -2, -1, 0 at x = 4, 20, 30, 44: one span from
                // 4 to 44, the overlap counted once.
                if (before == 0 || winding != 0) continue;
                // A span wholly beside the clip has both ends clamped to the same side, which
                // leaves the loop below nothing to do.
                const double from = std::clamp(start, double(clip.left), double(clip.right));
                const double to = std::clamp(x, double(clip.left), double(clip.right));
                // A span from 3.3 to 40.6 gives pixel 3 a share of 0.7, pixels 4 to 39 a full one
                // and pixel 40 a share of 0.6, each divided by the number of lines.
                for (int px = static_cast<int>(std::floor(from)); px < to && px < width; ++px) {
                    const double covered = std::min(to, px + 1.0) - std::max(from, double(px));
                    if (px >= 0 && covered > 0) grid[y][px] += covered / kLines;
                }
            }
        }
    }
    return grid;
}

// Checks the order and limits of rows and runs while painting them into a grid. Pixels that no run
// names stay zero, so a run left out shows up as a difference from the model.
Grid rasterizedCoverage(const std::vector<Polygon>& polygons, int width, int height,
                        const CoverageRasterizer::Bounds& clip) {
    Grid grid(static_cast<std::size_t>(height), std::vector<double>(static_cast<std::size_t>(width), 0.0));
    CoverageRasterizer rasterizer;
    for (const Polygon& polygon : polygons) rasterizer.addPolygon(polygon);
    rasterizer.begin(width, clip);
    CoverageRasterizer::Row row;
    int lastY = -1;
    while (rasterizer.next(row)) {
        EXPECT_GT(row.y, lastY) << "rows come top to bottom, each once";
        lastY = row.y;
        // Starting at the clip's left side lets the same check catch a first run that begins too
        // early. Runs may touch, but not overlap.
        int lastEnd = clip.left;
        for (const CoverageRasterizer::Run& run : row.runs) {
            EXPECT_GE(run.x, lastEnd) << "runs in order without overlap, row " << row.y;
            EXPECT_GT(run.length, 0);
            lastEnd = run.x + run.length;
            EXPECT_LE(lastEnd, clip.right) << "a run beyond the clip, row " << row.y;
            for (int x = run.x; x < lastEnd; ++x) grid[row.y][x] = run.coverage;
        }
    }
    return grid;
}

// Corners follow growing angles, which is clockwise on screen as y points down; `turn` is the
// first corner's angle in radians.
Polygon regular(Vec2 centre, float radius, int corners, float turn = 0) {
    Polygon out;
    for (int i = 0; i < corners; ++i) {
        const float a = turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
        out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return out;
}

Polygon reversed(Polygon p) {
    std::reverse(p.begin(), p.end());
    return p;
}

TEST(Coverage, EveryPixelAsTheRowsSampledLineByLineGiveIt) {
    constexpr int kWidth = 64, kHeight = 48;
    const CoverageRasterizer::Bounds whole{0, 0, kWidth, kHeight};
    Polygon star; // a self-crossing outline: edges cross inside rows
    // Taking every second corner, 0, 2, 4, 1, 3, winds twice round the middle, which the non-zero
    // rule must still fill.
    for (int i = 0; i < 5; ++i) star.push_back(regular({32, 24}, 20, 5, -1.5708f)[(i * 2) % 5]);
    struct Case {
        std::string name;
        std::vector<Polygon> polygons;
        CoverageRasterizer::Bounds clip;
    };
    const std::vector<Case> cases = {
        {"an upright rectangle at fractions", {{{3.3f, 2.7f}, {40.6f, 2.7f}, {40.6f, 30.2f}, {3.3f, 30.2f}}}, whole},
        {"a slanted quad: steep and shallow edges", {{{5, 3}, {50, 9.5f}, {58, 44}, {12.25f, 30}}}, whole},
        {"a many-cornered circle: edges that begin and end inside rows", {regular({30, 22}, 17.3f, 48)}, whole},
        {"a five-pointed star drawn in one stroke", {star}, whole},
        {"a ring: a hole wound the other way", {regular({32, 24}, 20, 40), reversed(regular({32, 24}, 9, 40))}, whole},
        {"two overlapping squares wound alike",
         {{{4, 4}, {30, 4}, {30, 30}, {4, 30}}, {{20, 10}, {44, 10}, {44, 40}, {20, 40}}},
         whole},
        {"a triangle meeting the sides of the area", {{{-10, 5}, {80, 20}, {-5, 40}}}, whole},
        {"a quad cut by a clip", {{{2, 2}, {60, 6}, {50, 46}, {6, 40}}}, {13, 9, 41, 33}},
        {"a circle mostly left of the clip", {regular({10, 24}, 14, 36, 0.1f)}, {18, 0, kWidth, kHeight}},
        {"a sliver thinner than a pixel", {{{20.2f, 1}, {20.7f, 1}, {28.4f, 46}, {27.9f, 46}}}, whole},
    };
    for (const Case& c : cases) {
        const Grid expected = modelCoverage(c.polygons, kWidth, kHeight, c.clip);
        const Grid got = rasterizedCoverage(c.polygons, kWidth, kHeight, c.clip);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Summed fractions can end a hair above 1, so the model is clamped before
                // comparing.
                const double want = std::clamp(expected[y][x], 0.0, 1.0);
                // `wrong` counts every differing pixel, but only the first three are printed, so a
                // badly broken shape doesn't flood the log.
                if (std::abs(got[y][x] - want) > 1e-3 && ++wrong <= 3)
                    ADD_FAILURE() << c.name << ": pixel " << x << "," << y << " covered " << got[y][x] << ", not "
                                  << want;
            }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

} // namespace
} // namespace plonkaro
