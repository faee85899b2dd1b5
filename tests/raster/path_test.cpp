#include "platform/raster/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plonkaro {
namespace {

double distanceFrom(Vec2 p, Vec2 c) { return std::hypot(p.x - c.x, p.y - c.y); }

TEST(Path, ArcsRunFromStartToEndAngleClockwiseOnScreen) {
    // From 0 (right) to 90 degrees (down on screen), and back the other way.
    const auto forward = Path().arc({0, 0}, 10, 0, 90).contours();
    const auto backward = Path().arc({0, 0}, 10, 90, 0).contours();
    ASSERT_EQ(forward.size(), 1u);
    ASSERT_EQ(backward.size(), 1u);
    const auto& f = forward[0].points;
    const auto& b = backward[0].points;
    EXPECT_NEAR(f.front().x, 10, 1e-4);
    EXPECT_NEAR(f.front().y, 0, 1e-4);
    EXPECT_NEAR(f.back().x, 0, 1e-4);
    EXPECT_NEAR(f.back().y, 10, 1e-4);
    EXPECT_NEAR(b.front().y, 10, 1e-4);
    EXPECT_NEAR(b.back().x, 10, 1e-4);
    for (const Vec2& p : f) {
        EXPECT_NEAR(distanceFrom(p, {0, 0}), 10, 1e-3);
        EXPECT_GE(p.x, -1e-4);
        EXPECT_GE(p.y, -1e-4); // the quarter below the x axis
    }
    EXPECT_FALSE(forward[0].closed);
}

TEST(Path, ArcJoinsTheCurrentPointAndCloseStartsAfresh) {
    Path p;
    p.moveTo({-20, 0}).arc({0, 0}, 10, 180, 360).close();
    p.lineTo({5, 5}).lineTo({5, 8});
    const auto& contours = p.contours();
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_TRUE(contours[0].closed);
    EXPECT_NEAR(contours[0].points[0].x, -20, 1e-4);
    EXPECT_NEAR(contours[0].points[1].x, -10, 1e-4); // the line to the arc's start
    // Drawing on after a close begins where the closed contour began.
    EXPECT_FALSE(contours[1].closed);
    ASSERT_EQ(contours[1].points.size(), 3u);
    EXPECT_NEAR(contours[1].points[0].x, -20, 1e-4);
    EXPECT_NEAR(contours[1].points[0].y, 0, 1e-4);
}

TEST(Path, FlattensFinerTheMoreItIsEnlarged) {
    const Path circle = Path::ellipse({0, 0}, 4, 4);
    const auto small = circle.flattened(Affine{}, 0.05f);
    const auto large = circle.flattened(Affine{100, 0, 0, 100, 0, 0}, 0.05f);
    ASSERT_EQ(small.size(), 1u);
    ASSERT_EQ(large.size(), 1u);
    EXPECT_TRUE(large[0].closed);
    EXPECT_GT(large[0].points.size(), small[0].points.size() * 5);
    // Every chord's middle is within tolerance of the 400 unit circle.
    const auto& pts = large[0].points;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        EXPECT_NEAR(distanceFrom(a, {0, 0}), 400, 0.01);
        EXPECT_NEAR(distanceFrom({(a.x + b.x) / 2, (a.y + b.y) / 2}, {0, 0}), 400, 0.06);
    }

    // Curves are flattened within tolerance too: the cubic's middle is (0, 7.5).
    const auto cubic = Path().moveTo({-10, 0}).cubicTo({-10, 10}, {10, 10}, {10, 0}).flattened(Affine{}, 0.01f);
    double nearest = 1e9;
    for (const Vec2& p : cubic[0].points) nearest = std::min(nearest, distanceFrom(p, {0, 7.5f}));
    EXPECT_LT(nearest, 0.5);
    EXPECT_GT(cubic[0].points.size(), 8u);
}

TEST(Path, ShapesHaveTheirCorners) {
    const auto rect = Path::rect({1, 2, 3, 4}).contours();
    ASSERT_EQ(rect.size(), 1u);
    EXPECT_TRUE(rect[0].closed);
    ASSERT_EQ(rect[0].points.size(), 4u);
    EXPECT_FLOAT_EQ(rect[0].points[2].x, 4);
    EXPECT_FLOAT_EQ(rect[0].points[2].y, 6);

    // A corner radius larger than half the rect makes a pill, not a knot.
    const auto pill = Path::roundedRect({0, 0, 40, 10}, 50).contours();
    for (const Vec2& p : pill[0].points) {
        EXPECT_GE(p.x, -1e-3);
        EXPECT_LE(p.x, 40 + 1e-3);
        EXPECT_GE(p.y, -1e-3);
        EXPECT_LE(p.y, 10 + 1e-3);
    }
}

} // namespace
} // namespace plonkaro
