#include "PixelProbe.h"
#include "platform/raster/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace plonkaro {
namespace {

using namespace probe;

const Color kBlack{0x000000, 1};

double columnCoverage(const PixelBuffer& px, int x) {
    double sum = 0;
    for (int y = 0; y < px.height(); ++y) sum += alpha(px, x, y) / 255.0;
    return sum;
}

TEST(Stroke, LineIsAsThickAsItsWidthUnderTheTransform) {
    struct Case {
        float width;
        float scale;
    };
    for (const Case& c : {Case{1, 1}, Case{2.5f, 1}, Case{4, 1}, Case{7.3f, 1}, Case{1.5f, 2}, Case{3, 0.5f}}) {
        Canvas canvas(60, 60);
        canvas.scale(c.scale, c.scale);
        canvas.stroke(Path().moveTo({5 / c.scale, 20.3f / c.scale}).lineTo({55 / c.scale, 20.3f / c.scale}), c.width,
                      kBlack);
        // Rows are sampled 16 times, so each edge may be off by a 32nd.
        EXPECT_NEAR(columnCoverage(canvas.pixels(), 30), c.width * c.scale, 0.07)
            << "width " << c.width << " at scale " << c.scale;
    }
}

TEST(Stroke, OnePixelLineOnAPolygonEdgeIsCrisp) {
    // Lines through pixel centres fill exactly one row or column of pixels,
    // with no beads where segments meet.
    const std::vector<Vec2> corners = {{5.5f, 5.5f}, {15.5f, 5.5f}, {30.5f, 5.5f}, {30.5f, 25.5f}, {5.5f, 25.5f}};
    for (LineJoin join : {LineJoin::Round, LineJoin::Miter}) {
        Canvas canvas(40, 32);
        canvas.stroke(Path::polygon(corners), 1, kBlack, {join});
        const PixelBuffer& px = canvas.pixels();
        for (int x = 6; x < 30; ++x) {
            EXPECT_EQ(alpha(px, x, 5), 255) << x;
            EXPECT_EQ(alpha(px, x, 4), 0) << x;
            EXPECT_EQ(alpha(px, x, 6), 0) << x;
            EXPECT_EQ(alpha(px, x, 25), 255) << x;
        }
        for (int y = 6; y < 25; ++y) {
            EXPECT_EQ(alpha(px, 30, y), 255) << y;
            EXPECT_EQ(alpha(px, 29, y), 0) << y;
            EXPECT_EQ(alpha(px, 31, y), 0) << y;
        }
    }
}

TEST(Stroke, RingCoversItsAreaOnce) {
    // A stroked circle is many short segments; where they overlap they must
    // not darken the ring.
    const float kPi = 3.14159265f;
    for (float width : {1.0f, 3.0f, 9.0f}) {
        Canvas canvas(100, 100);
        canvas.stroke(Path::ellipse({50, 50}, 35, 35), width, kBlack);
        const double area = 2 * kPi * 35 * width;
        EXPECT_NEAR(coveredArea(canvas.pixels()), area, area * 0.01) << "width " << width;
        EXPECT_EQ(alpha(canvas.pixels(), 50, 50), 0);
    }
}

TEST(Stroke, ClosedContoursAreJoinedAllRound) {
    // A 4 wide outline of the square (10, 10)-(30, 30): the outer corner
    // pixel (8, 8) lies beyond both edges' bands, so only a join covers it.
    struct Case {
        const char* name;
        LineJoin join;
        int minAlpha, maxAlpha;
    };
    for (const Case& c : {Case{"miter fills the corner", LineJoin::Miter, 255, 255},
                          Case{"round rounds it", LineJoin::Round, 1, 200}}) {
        Canvas canvas(40, 40);
        canvas.stroke(Path::rect({10, 10, 20, 20}), 4, kBlack, {c.join});
        const int a = alpha(canvas.pixels(), 8, 8);
        EXPECT_GE(a, c.minAlpha) << c.name;
        EXPECT_LE(a, c.maxAlpha) << c.name;
        EXPECT_EQ(alpha(canvas.pixels(), 20, 20), 0) << c.name; // inside stays empty
    }

    // The same outline left open has an unjoined corner where it started.
    Canvas canvas(40, 40);
    canvas.stroke(Path().moveTo({10, 10}).lineTo({30, 10}).lineTo({30, 30}).lineTo({10, 30}).lineTo({10, 10}), 4,
                  kBlack, {LineJoin::Miter});
    EXPECT_EQ(alpha(canvas.pixels(), 8, 8), 0);
    EXPECT_EQ(alpha(canvas.pixels(), 31, 8), 255); // a joined corner
}

TEST(Stroke, MiterLimitBevelsSharpCorners) {
    // A spike turning back at 20 degrees: its miter would reach far beyond the tip.
    Path spike;
    spike.moveTo({5, 16}).lineTo({50, 20}).lineTo({5, 24});
    Canvas mitered(80, 40), bevelled(80, 40);
    mitered.stroke(spike, 4, kBlack, {LineJoin::Miter, LineCap::Butt, 20});
    bevelled.stroke(spike, 4, kBlack, {LineJoin::Miter, LineCap::Butt, 4});
    EXPECT_GT(inkBox(mitered.pixels()).right, 60);
    EXPECT_LT(inkBox(bevelled.pixels()).right, 54);
}

TEST(Stroke, CapsEndOpenLines) {
    // A line from x = 10 to x = 30, 6 wide: caps reach 3 beyond each end.
    struct Case {
        const char* name;
        LineCap cap;
        int left, right; // first and last inked column
    };
    for (const Case& c : {Case{"butt", LineCap::Butt, 10, 29}, Case{"square", LineCap::Square, 7, 32},
                          Case{"round", LineCap::Round, 7, 32}}) {
        Canvas canvas(40, 20);
        canvas.stroke(Path().moveTo({10, 10}).lineTo({30, 10}), 6, kBlack, {LineJoin::Round, c.cap});
        const InkBox box = inkBox(canvas.pixels());
        EXPECT_EQ(box.left, c.left) << c.name;
        EXPECT_EQ(box.right, c.right) << c.name;
        // Square ends fill the far corner, round ends barely touch it.
        if (c.cap == LineCap::Square) {
            EXPECT_EQ(alpha(canvas.pixels(), 32, 7), 255);
        }
        if (c.cap == LineCap::Round) {
            EXPECT_LT(alpha(canvas.pixels(), 32, 7), 32);
        }
    }
}

TEST(Stroke, SemiTransparentStrokeHasEvenOpacity) {
    // Overlapping pieces of a polyline must not show through as darker spots.
    Path zigzag;
    zigzag.moveTo({5, 30});
    for (int i = 1; i <= 8; ++i) zigzag.lineTo({5.0f + i * 10, i % 2 ? 10.0f : 30.0f});
    Canvas canvas(100, 40);
    canvas.stroke(zigzag, 5, {0x000000, 0.5f});
    int strongest = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) strongest = std::max(strongest, alpha(canvas.pixels(), x, y));
    EXPECT_NEAR(strongest, 128, 1);
}

} // namespace
} // namespace plonkaro
