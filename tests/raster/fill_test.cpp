/*
 * Draws shapes on small canvases and reads single pixels or the summed coverage back through the
 * probe helpers. Expected values come from geometry: a pixel's alpha is the share of it that the
 * shape covers, and a shape's summed alpha is its area. On this rest the checks of edges, curves,
 * winding, transforms and clipping, while one test covers blending with what is already there.
 * Tolerances leave room for 8-bit rounding and for curves drawn as short lines.
 */
#include "PixelProbe.h"
#include "platform/raster/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace plonkaro {
namespace {

using namespace probe;

// Packed as 0xRRGGBB, the same order in which the blending test below splits 0x123456 into 0x12,
// 0x34 and 0x56.
constexpr std::uint32_t kRed = 0xFF0000;

// The rect is given as x, y, width, height: {2, 2, 8.5, 10} ends at x = 10.5 and so covers half of
// pixel column 10.
struct EdgeCase {
    const char* name;
    Rect rect;
    int x, y;
    double expected; // share of pixel (x, y) the rect covers
};

TEST(Fill, EdgePixelsAreOpaqueInProportionToTheirCoverage) {
    const std::vector<EdgeCase> cases = {
        {"half, right edge", {2, 2, 8.5f, 10}, 10, 5, 0.5},
        {"half, bottom edge", {2, 2, 10, 8.5f}, 5, 10, 0.5},
        {"quarter, corner", {2, 2, 8.5f, 8.5f}, 10, 10, 0.25},
        {"three quarters, left edge", {1.25f, 2, 10, 10}, 1, 5, 0.75},
        {"a tenth, top edge", {2, 3.9f, 10, 8}, 5, 3, 0.1},
        {"fully inside", {2, 2, 10, 10}, 6, 6, 1.0},
        {"fully outside", {2, 2, 10, 10}, 12, 6, 0.0},
        {"thin sliver inside one pixel", {5.25f, 2, 0.5f, 10}, 5, 5, 0.5},
    };
    for (const EdgeCase& c : cases) {
        Canvas canvas(16, 16);
        canvas.fillRect(c.rect, Paint::solid(kRed));
        EXPECT_NEAR(alpha(canvas.pixels(), c.x, c.y) / 255.0, c.expected, 0.04) << c.name;
        // Alpha is stored straight, so a half covered pixel is full red at half opacity and not a
        // darker red. An uncovered pixel has no colour to check.
        if (c.expected > 0) {
            EXPECT_EQ(red(canvas.pixels(), c.x, c.y), 255) << c.name << ": edges keep their colour";
        }
    }
}

TEST(Fill, CircleCoversItsAreaAndStaysRoundWhenLarge) {
    const float kPi = 3.14159265f;
    for (float radius : {2.5f, 7.0f, 30.0f, 120.0f}) {
        const int size = static_cast<int>(2 * radius) + 8;
        Canvas canvas(size, size);
        // The centre is moved down by 0.3, so the outline does not meet the pixel rows in the same
        // way at top and bottom.
        canvas.fillCircle({size / 2.0f, size / 2.0f + 0.3f}, radius, Paint::solid(0x000000));
        const double area = kPi * radius * radius;
        // Half a percent of a tiny circle is less than rounding needs: radius 2.5 has area 19.6
        // and would get 0.1, so 0.3 applies. At radius 7 the limit is already 0.77.
        EXPECT_NEAR(coveredArea(canvas.pixels()), area, std::max(0.3, area * 0.005)) << "radius " << radius;
    }

    // A small circle drawn under a large scale must be flattened for the
    // size it ends up, not for its size in drawing units: every pixel whose
    // centre lies on the true outline is about half covered.
    Canvas canvas(1100, 1100);
    // Turns the centre 5.5 into pixel 550 and the radius 5 into 500, the numbers used in the loop
    // below.
    canvas.scale(100, 100);
    canvas.fillCircle({5.5f, 5.5f}, 5, Paint::solid(0x000000));
    int checked = 0;
    for (int y = 0; y < 1100; ++y)
        for (int x = 0; x < 1100; ++x) {
            const double d = std::hypot(x + 0.5 - 550, y + 0.5 - 550);
            // Keeps just the pixels whose centre is within 0.02 of the outline; farther off, the
            // coverage soon moves away from one half.
            if (std::abs(d - 500) > 0.02) continue;
            ++checked;
            EXPECT_NEAR(alpha(canvas.pixels(), x, y) / 255.0, 0.5, 0.1) << x << "," << y;
        }
    // Makes sure the loop found pixels to check, as it would pass without any.
    EXPECT_GT(checked, 20);
}

TEST(Fill, NonZeroWindingDecidesWhatIsInside) {
    // y grows downwards, so going right first and then down is clockwise on screen. The other
    // branch visits the same corners in the opposite order.
    auto square = [](Path& p, float x, float y, float s, bool clockwise) {
        if (clockwise)
            p.moveTo({x, y}).lineTo({x + s, y}).lineTo({x + s, y + s}).lineTo({x, y + s}).close();
        else
            p.moveTo({x, y}).lineTo({x, y + s}).lineTo({x + s, y + s}).lineTo({x + s, y}).close();
    };
    struct Case {
        const char* name;
        bool innerClockwise;
        int innerAlpha;
    };
    for (const Case& c : {Case{"inner wound the other way is a hole", false, 0},
                          Case{"inner wound the same way stays filled", true, 255}}) {
        Path p;
        square(p, 2, 2, 16, true);
        // Inside the inner square the windings add up: opposite directions give 1 - 1 = 0, a hole,
        // and equal ones give 2, which is not zero and so filled.
        square(p, 6, 6, 8, c.innerClockwise);
        Canvas canvas(20, 20);
        canvas.fill(p, Paint::solid(0x336699));
        // Pixel (10, 10) lies in the inner square, (3, 10) in the ring around it and (0, 0)
        // outside both.
        EXPECT_EQ(alpha(canvas.pixels(), 10, 10), c.innerAlpha) << c.name;
        EXPECT_EQ(alpha(canvas.pixels(), 3, 10), 255) << c.name;
        EXPECT_EQ(alpha(canvas.pixels(), 0, 0), 0) << c.name;
    }

    // A five-pointed star drawn in one stroke winds its centre twice.
    Path star;
    const float kPi = 3.14159265f;
    for (int i = 0; i < 5; ++i) {
        // Each step turns by 144 degrees, to the next point but one. Five steps make 720 degrees,
        // two full turns, so an even-odd rule would leave the centre empty.
        const float a = -kPi / 2 + i * 4 * kPi / 5;
        const Vec2 p{20 + 18 * std::cos(a), 20 + 18 * std::sin(a)};
        if (i == 0)
            star.moveTo(p);
        else
            star.lineTo(p);
    }
    star.close();
    Canvas canvas(40, 40);
    canvas.fill(star, Paint::solid(0x000000));
    EXPECT_EQ(alpha(canvas.pixels(), 20, 21), 255);
}

TEST(Fill, OverlappingContoursShareAnEdgeWithoutDarkeningIt) {
    // Two rects that meet at x = 10.5 and overlap to x = 12.5: their union's
    // edge at 14.5 is half covered, not double.
    Path p = Path::rect({2, 2, 10.5f, 10});
    p.moveTo({8, 2}).lineTo({14.5f, 2}).lineTo({14.5f, 12}).lineTo({8, 12}).close();
    Canvas canvas(20, 16);
    canvas.fill(p, Paint::solid(0x000000));
    // The first rect spans x 2 to 12.5 and the second 8 to 14.5, so pixel 10 lies in both and must
    // come out plainly opaque.
    EXPECT_EQ(alpha(canvas.pixels(), 10, 5), 255);
    EXPECT_NEAR(alpha(canvas.pixels(), 14, 5), 128, 4);
}

TEST(Fill, CompositesSourceOverStraightAlpha) {
    struct Case {
        const char* name;
        std::uint8_t below[4];
        Color paint;
        int r, g, b, a;
    };
    // For half red over half blue, the blue keeps half of its own half, so the alpha is 0.5 + 0.25
    // = 0.75, or 191. Each colour is then weighted by its share of that: red 0.5 / 0.75 * 255 =
    // 170 and blue 0.25 / 0.75 * 255 = 85.
    const std::vector<Case> cases = {
        {"half red over nothing keeps pure red", {0, 0, 0, 0}, {kRed, 0.5f}, 255, 0, 0, 128},
        {"half red over white", {255, 255, 255, 255}, {kRed, 0.5f}, 255, 128, 128, 255},
        {"half red over half blue", {0, 0, 255, 128}, {kRed, 0.5f}, 170, 0, 85, 191},
        {"opaque replaces", {0, 255, 0, 200}, {0x123456, 1}, 0x12, 0x34, 0x56, 255},
        {"invisible changes nothing", {10, 20, 30, 40}, {kRed, 0}, 10, 20, 30, 40},
    };
    for (const Case& c : cases) {
        PixelBuffer px(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) std::copy(c.below, c.below + 4, px.at(x, y));
        // The canvas draws into px itself, which is why the results are read from px afterwards.
        Canvas canvas(px);
        canvas.fillRect({0, 0, 4, 4}, Paint::solid(c.paint.rgb, c.paint.alpha));
        const std::uint8_t* p = px.at(2, 2);
        EXPECT_NEAR(p[0], c.r, 1) << c.name;
        EXPECT_NEAR(p[1], c.g, 1) << c.name;
        EXPECT_NEAR(p[2], c.b, 1) << c.name;
        EXPECT_NEAR(p[3], c.a, 1) << c.name;
    }
}

TEST(Fill, TransformStackMapsDrawingUnitsToPixels) {
    Canvas canvas(40, 40);
    canvas.save();
    canvas.translate(10, 4);
    // Scaling comes after the move and so leaves the move unscaled: x = 1 lands on 10 + 2 * 1 =
    // 12. In the other order it would be 2 * (10 + 1) = 22.
    canvas.scale(2, 3);
    canvas.fillRect({1, 1, 2, 2}, Paint::solid(0x000000)); // pixels x 12..16, y 7..13
    canvas.restore();
    // Refers to the live buffer, so the same reference also shows what is drawn later in this
    // test.
    const PixelBuffer& px = canvas.pixels();
    EXPECT_EQ(alpha(px, 12, 7), 255);
    // The last covered pixel: the far edges at x 16 and y 13 are exclusive, as the checks after it
    // show.
    EXPECT_EQ(alpha(px, 15, 12), 255);
    EXPECT_EQ(alpha(px, 11, 8), 0);
    EXPECT_EQ(alpha(px, 16, 8), 0);
    EXPECT_EQ(alpha(px, 13, 13), 0);

    // After restore, units are pixels again.
    canvas.fillRect({30, 30, 1, 1}, Paint::solid(0x000000));
    EXPECT_EQ(alpha(px, 30, 30), 255);
    EXPECT_EQ(alpha(px, 31, 31), 0);

    // A quarter turn clockwise on screen about (20, 20) takes +x to +y.
    canvas.save();
    canvas.translate(20, 20);
    canvas.rotate(90);
    // A point (x, y) goes to (20 - y, 20 + x), so the bar covers x 19 to 21 and y 22 to 32.
    // Unrotated it would cover pixel (27, 20), which must stay empty.
    canvas.fillRect({2, -1, 10, 2}, Paint::solid(0x000000));
    canvas.restore();
    EXPECT_EQ(alpha(px, 20, 27), 255);
    EXPECT_EQ(alpha(px, 27, 20), 0);
}

TEST(Fill, ShapesOutsideTheCanvasAreClipped) {
    Canvas canvas(10, 10);
    // Starts far outside and ends at -50 + 55.5 = 5.5, so column 5 is half covered and column 6 is
    // empty.
    canvas.fillRect({-50, -50, 55.5f, 200}, Paint::solid(0x000000));
    // Lies wholly to the right of the canvas and must leave no trace in it.
    canvas.fillCircle({1000, 5}, 20, Paint::solid(0x000000));
    const PixelBuffer& px = canvas.pixels();
    EXPECT_EQ(alpha(px, 0, 0), 255);
    EXPECT_EQ(alpha(px, 4, 9), 255);
    EXPECT_NEAR(alpha(px, 5, 3), 128, 4);
    EXPECT_EQ(alpha(px, 6, 3), 0);
}

TEST(Fill, CurvedSegmentsFollowTheirCurves) {
    // Each path closes a half disc of radius 20 over the line y = 30; the
    // quadratic and cubic arcs are the usual approximations of it.
    const float kPi = 3.14159265f;
    struct Case {
        const char* name;
        Path path;
        double area;
    };
    // The usual control distance for drawing a quarter circle as one cubic, about 11.05 for radius
    // 20.
    const float k = 0.5522847f * 20;
    std::vector<Case> cases;
    // Half of a disc of radius 20: pi * 400 / 2, about 628.
    cases.push_back({"arc", Path().moveTo({10, 30}).arc({30, 30}, 20, 180, 360).close(), kPi * 200});
    cases.push_back({"cubic",
                     Path()
                         .moveTo({10, 30})
                         .cubicTo({10, 30 - k}, {30 - k, 10}, {30, 10})
                         .cubicTo({30 + k, 10}, {50, 30 - k}, {50, 30})
                         .close(),
                     kPi * 200});
    // A parabola over a chord of 40 with its control 40 above: 2/3 of 40 * 20.
    cases.push_back({"quadratic", Path().moveTo({10, 30}).quadTo({30, -10}, {50, 30}).close(), 40.0 * 20 * 2 / 3});
    for (const Case& c : cases) {
        Canvas canvas(60, 40);
        canvas.fill(c.path, Paint::solid(0x000000));
        EXPECT_NEAR(coveredArea(canvas.pixels()), c.area, c.area * 0.005) << c.name;
        // Row 29 is just above the closing line at y = 30 and row 31 just below it, so a curve
        // bent to the wrong side fails here.
        EXPECT_EQ(alpha(canvas.pixels(), 30, 29), 255) << c.name;
        EXPECT_EQ(alpha(canvas.pixels(), 30, 31), 0) << c.name;
    }
}

TEST(Fill, RoundedRectKeepsItsEdgesAndRoundsItsCorners) {
    Canvas canvas(40, 40);
    canvas.fill(Path::roundedRect({5, 5, 30, 30}, 8), Paint::solid(0x000000));
    const PixelBuffer& px = canvas.pixels();
    EXPECT_EQ(alpha(px, 20, 5), 255);
    EXPECT_EQ(alpha(px, 20, 4), 0);
    EXPECT_EQ(alpha(px, 5, 5), 0); // the corner is cut away
    // Each corner loses the part of an 8 by 8 square outside its quarter circle, together (4 - pi)
    // * 64 = 54.9, which leaves about 845 of 900.
    const double area = 30.0 * 30 - (4 - 3.14159265) * 64;
    EXPECT_NEAR(coveredArea(px), area, 2);
}

} // namespace
} // namespace plonkaro
