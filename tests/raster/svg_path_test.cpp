#include "platform/raster/SvgPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace plonkaro {
namespace {

std::string describe(const std::vector<Path::Contour>& contours) {
    std::string out;
    for (const Path::Contour& c : contours) {
        out += c.closed ? "closed:" : "open:";
        for (const Vec2& p : c.points) out += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
        out += "\n";
    }
    return out;
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    const float along = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0;
    const float t = std::clamp(along, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// How far the furthest point of `from` lies from the outline `to`.
float furthestFrom(const Path::Contour& from, const Path::Contour& to) {
    float furthest = 0;
    for (const Vec2& p : from.points) {
        float nearest = std::hypot(p.x - to.points[0].x, p.y - to.points[0].y);
        const std::size_t n = to.points.size();
        const std::size_t segments = to.closed ? n : n - 1;
        for (std::size_t i = 0; i < segments; ++i)
            nearest = std::min(nearest, distanceToSegment(p, to.points[i], to.points[(i + 1) % n]));
        furthest = std::max(furthest, nearest);
    }
    return furthest;
}

// The same outlines: contour by contour, open or closed alike, starting and
// ending at the same points, and no point of either away from the other.
// Curves are compared as flattened, so the points themselves may differ.
bool sameContours(const std::vector<Path::Contour>& a, const std::vector<Path::Contour>& b, float tolerance) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Path::Contour &p = a[i], &q = b[i];
        if (p.closed != q.closed || p.points.empty() || q.points.empty()) return false;
        const auto near = [tolerance](Vec2 u, Vec2 v) { return std::hypot(u.x - v.x, u.y - v.y) <= tolerance; };
        if (!near(p.points.front(), q.points.front()) || !near(p.points.back(), q.points.back())) return false;
        if (furthestFrom(p, q) > tolerance || furthestFrom(q, p) > tolerance) return false;
    }
    return true;
}

struct Case {
    const char* what;
    const char* d;
    Path expected;
};

// Path data and the path the same outline is drawn with in code.
std::vector<Case> equivalentCases() {
    std::vector<Case> cases;
    const auto add = [&](const char* what, const char* d, Path p) { cases.push_back({what, d, std::move(p)}); };
    add("lines and a close", "M10 20 L30 20 L30 40 Z",
        Path().moveTo({10, 20}).lineTo({30, 20}).lineTo({30, 40}).close());
    add("relative lines", "m10 20 l20 0 l0 20 z", Path().moveTo({10, 20}).lineTo({30, 20}).lineTo({30, 40}).close());
    add("pairs after a move are lines", "M10 20 30 20 30 40z",
        Path().moveTo({10, 20}).lineTo({30, 20}).lineTo({30, 40}).close());
    add("pairs after a relative move are relative lines", "m10 20 20 0 0 20",
        Path().moveTo({10, 20}).lineTo({30, 20}).lineTo({30, 40}));
    add("repeated line groups", "M0 0 L1 0 1 1 0 1",
        Path().moveTo({0, 0}).lineTo({1, 0}).lineTo({1, 1}).lineTo({0, 1}));
    add("horizontal and vertical", "M5 5 H15 V25 h-10 v-5",
        Path().moveTo({5, 5}).lineTo({15, 5}).lineTo({15, 25}).lineTo({5, 25}).lineTo({5, 20}));
    add("commas, tabs and newlines", " M 1,2\tL\n3 , 4 ,5,6 ", Path().moveTo({1, 2}).lineTo({3, 4}).lineTo({5, 6}));
    add("numbers that run together", "M-1-2L.5.5L1e1-2.5E-1L+3 1.",
        Path().moveTo({-1, -2}).lineTo({0.5f, 0.5f}).lineTo({10, -0.25f}).lineTo({3, 1}));
    add("exponents large and small", "M0e999 1e+1 L2500e-3 0.000004e6 L-0.0e-400 1.",
        Path().moveTo({0, 10}).lineTo({2.5f, 4}).lineTo({0, 1}));
    add("a relative move after a close starts from the closed contour's start", "M10 10 L20 10 L20 20 Z m5 0 l1 1",
        Path().moveTo({10, 10}).lineTo({20, 10}).lineTo({20, 20}).close().moveTo({15, 10}).lineTo({16, 11}));
    add("drawing on after a close starts where the contour began", "M10 10 L20 10 Z l0 5",
        Path().moveTo({10, 10}).lineTo({20, 10}).close().lineTo({10, 15}));
    add("cubic", "M0 0 C10 0 20 10 20 20", Path().moveTo({0, 0}).cubicTo({10, 0}, {20, 10}, {20, 20}));
    add("relative cubic", "M5 5 c10 0 20 10 20 20", Path().moveTo({5, 5}).cubicTo({15, 5}, {25, 15}, {25, 25}));
    add("smooth cubic reflects the last control point", "M0 0 C0 10 10 10 10 0 S20 -10 20 0",
        Path().moveTo({0, 0}).cubicTo({0, 10}, {10, 10}, {10, 0}).cubicTo({10, -10}, {20, -10}, {20, 0}));
    add("smooth cubic after a line starts at the current point", "M0 0 L10 0 s10 10 10 0",
        Path().moveTo({0, 0}).lineTo({10, 0}).cubicTo({10, 0}, {20, 10}, {20, 0}));
    add("repeated smooth cubics", "M0 0 C0 10 10 10 10 0 S20 -10 20 0 30 10 30 0",
        Path()
            .moveTo({0, 0})
            .cubicTo({0, 10}, {10, 10}, {10, 0})
            .cubicTo({10, -10}, {20, -10}, {20, 0})
            .cubicTo({20, 10}, {30, 10}, {30, 0}));
    add("quadratic and smooth quadratics", "M0 0 Q5 10 10 0 T20 0 t10 0",
        Path().moveTo({0, 0}).quadTo({5, 10}, {10, 0}).quadTo({15, -10}, {20, 0}).quadTo({25, 10}, {30, 0}));
    add("smooth quadratic after a cubic starts at the current point", "M0 0 C0 5 5 5 5 0 T10 0",
        Path().moveTo({0, 0}).cubicTo({0, 5}, {5, 5}, {5, 0}).quadTo({5, 0}, {10, 0}));
    add("relative quadratic", "M10 10 q5 10 10 0", Path().moveTo({10, 10}).quadTo({15, 20}, {20, 10}));
    add("half circle, sweep clockwise on screen", "M10 0 A10 10 0 0 1 -10 0",
        Path().moveTo({10, 0}).arc({0, 0}, 10, 0, 180));
    add("half circle the other way", "M10 0 A10 10 0 0 0 -10 0", Path().moveTo({10, 0}).arc({0, 0}, 10, 360, 180));
    add("the small and the large arc between two points", "M0 0 A10 10 0 0 1 10 10 M0 0 A10 10 0 1 1 10 10",
        Path().moveTo({0, 0}).arc({0, 10}, 10, -90, 0).moveTo({0, 0}).arc({10, 0}, 10, 180, 450));
    add("arc flags written together", "M0 0 a1 1 0 011 1", Path().moveTo({0, 0}).arc({0, 1}, 1, -90, 0));
    add("arc flags and end point written together", "M0 0a10 10 0 1110 10",
        Path().moveTo({0, 0}).arc({10, 0}, 10, 180, 450));
    add("relative arcs repeated", "M10 0 a10 10 0 0 1 -20 0 10 10 0 0 1 20 0z",
        Path().moveTo({10, 0}).arc({0, 0}, 10, 0, 180).arc({0, 0}, 10, 180, 360).close());
    add("radii too small grow to reach", "M-5 0 A1 1 0 0 1 5 0", Path().moveTo({-5, 0}).arc({0, 0}, 5, 180, 360));
    add("a turned circle is the same circle", "M10 0 A10 10 45 0 1 -10 0",
        Path().moveTo({10, 0}).arc({0, 0}, 10, 0, 180));
    add("an arc with a zero radius is a line", "M0 0 A0 5 0 0 1 10 10", Path().moveTo({0, 0}).lineTo({10, 10}));
    add("an arc to its own start draws nothing", "M3 4 A5 5 0 1 1 3 4 L6 4", Path().moveTo({3, 4}).lineTo({6, 4}));
    add("empty data is an empty path", "  ", Path());
    return cases;
}

TEST(SvgPath, ReadsEveryCommandAsTheSameOutlineDrawnInCode) {
    for (const Case& c : equivalentCases()) {
        SCOPED_TRACE(std::string(c.what) + ": \"" + c.d + "\"");
        const std::optional<Path> parsed = parseSvgPath(c.d);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_TRUE(sameContours(parsed->contours(), c.expected.contours(), 0.02f))
            << "read:\n"
            << describe(parsed->contours()) << "expected:\n"
            << describe(c.expected.contours());
    }
}

TEST(SvgPath, RejectsMalformedDataWhole) {
    const char* malformed[] = {
        "L10 10",                // does not start with a move
        "10 10",                 // no command at all
        "M10",                   // half a pair
        "M10 10 L",              // a command without arguments
        "M10 10 L20",            // an incomplete group
        "M0 0 C1 1 2 2",         // a cubic short of its end point
        "M0 0 L1 1,",            // a comma with nothing after it
        "M0 0 L1 1, L2 2",       // a comma before a command
        "M0 0 L1,,1",            // two commas
        "M,0 0",                 // a comma before the first argument
        "M0 0 Z 1 1",            // numbers after a close
        "M0 0 X1 1",             // no such command
        "M0 0 L1e 1",            // an exponent without digits
        "M0 0 L. 1",             // a point without digits
        "M0 0 L- 1",             // a sign without digits
        "M0 0 L1e99 1",          // too large to draw
        "M0 0 A10 10 0 2 1 5 5", // a flag that is not 0 or 1
        "M0 0 A10 10 0 0 1 5",   // an arc short of its end point
        "M0 0 L1 1 #",           // a stray character
    };
    for (const char* d : malformed) {
        SCOPED_TRACE(std::string("\"") + d + "\"");
        EXPECT_FALSE(parseSvgPath(d).has_value());
    }
}

// Every point of an outline that should lie on the ellipse around `center`.
void expectOnEllipse(const Path::Contour& contour, Vec2 center, float rx, float ry, float rotationDeg) {
    const float phi = rotationDeg * std::numbers::pi_v<float> / 180;
    for (const Vec2& p : contour.points) {
        const float dx = p.x - center.x, dy = p.y - center.y;
        const float u = (std::cos(phi) * dx + std::sin(phi) * dy) / rx;
        const float v = (-std::sin(phi) * dx + std::cos(phi) * dy) / ry;
        EXPECT_NEAR(std::hypot(u, v), 1.0f, 2e-3f) << "(" << p.x << ", " << p.y << ")";
    }
}

TEST(SvgPath, ArcsOfAnEllipseFollowTheEllipseTheRightWayRound) {
    // From the right end of a 20 x 10 ellipse to its left end, through its
    // bottom (sweep 1, clockwise on screen) or its top (sweep 0).
    for (int sweep : {0, 1}) {
        SCOPED_TRACE("sweep " + std::to_string(sweep));
        const std::optional<Path> half = parseSvgPath("M20 0 A20 10 0 0 " + std::to_string(sweep) + " -20 0");
        ASSERT_TRUE(half.has_value());
        ASSERT_EQ(half->contours().size(), 1u);
        const Path::Contour& c = half->contours()[0];
        expectOnEllipse(c, {0, 0}, 20, 10, 0);
        EXPECT_NEAR(c.points.back().x, -20, 1e-4);
        EXPECT_NEAR(c.points.back().y, 0, 1e-4);
        const Vec2 middle = c.points[c.points.size() / 2];
        EXPECT_NEAR(middle.y, sweep ? 10 : -10, 0.5);
    }
    // A whole turned ellipse from two arcs, relative.
    const std::optional<Path> turned = parseSvgPath("M0 0 a20 10 30 1 1 0 0.001 z");
    ASSERT_TRUE(turned.has_value());
    ASSERT_EQ(turned->contours().size(), 1u);
    const std::optional<Path> tilted = parseSvgPath("M17.3205 10 A20 10 30 0 1 -17.3205 -10 A20 10 30 0 1 17.3205 10");
    ASSERT_TRUE(tilted.has_value());
    ASSERT_EQ(tilted->contours().size(), 1u);
    expectOnEllipse(tilted->contours()[0], {0, 0}, 20, 10, 30);
    // Both ends of the long axis are reached, and the far side of the short one.
    float furthest = 0, widest = 0;
    for (const Vec2& p : tilted->contours()[0].points) {
        furthest = std::max(furthest, std::hypot(p.x, p.y));
        widest = std::max(widest, -0.5f * p.x + 0.866f * p.y);
    }
    EXPECT_NEAR(furthest, 20, 0.01);
    EXPECT_NEAR(widest, 10, 0.01);
}

} // namespace
} // namespace plonkaro
