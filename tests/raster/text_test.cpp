/*
 * Checks drawn text by comparing two answers from the same engine: the metrics it measures and the
 * pixels it leaves on a canvas. The fixture's tests measure with its engine and draw through its
 * helper, then look at the edges, area or colour of the ink. Tolerances of a few pixels allow for
 * soft glyph edges and for the gap between a letter and its measured box. The last two tests build
 * their own canvases, for several engines alive at once and for a canvas that has none.
 */
#include "PixelProbe.h"
#include "platform/raster/Canvas.h"
#include "platform/raster/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace plonkaro {
namespace {

using namespace probe;

const Color kInk{0x202020, 1};

class Text : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so no test gets an engine that another one
    // has used.
    TextEngine engine;

    // Position and size count before scaling: {5, 5} at scale 2 lands on pixel (10, 10). Bold is
    // the default here, so a width to compare with the ink must be measured bold too.
    PixelBuffer draw(const std::string& text, Vec2 at, float size, TextAlign align = TextAlign::Left,
                     Color color = kInk, float scale = 1, bool bold = true) {
        Canvas canvas(400, 200, &engine);
        canvas.scale(scale, scale);
        canvas.drawText(text, at, size, bold, color, align);
        return canvas.takePixels();
    }
};

TEST_F(Text, MeasureGrowsWithSizeAndLines) {
    // Starting from 0 makes the first size prove a positive width and height as well.
    float lastWidth = 0, lastHeight = 0;
    for (float size : {8.0f, 12.0f, 16.5f, 24.0f, 40.0f}) {
        const TextMetrics m = engine.measure("Wörter", size, true);
        EXPECT_GT(m.width, lastWidth) << size;
        EXPECT_GT(m.lineHeight, lastHeight) << size;
        // DejaVu's line advance is a little more than the em size.
        EXPECT_GE(m.lineHeight, size) << size;
        EXPECT_LE(m.lineHeight, size * 1.4f) << size;
        EXPECT_EQ(m.lines, 1);
        lastWidth = m.width;
        lastHeight = m.lineHeight;
    }

    const TextMetrics one = engine.measure("Städte", 20, false);
    const TextMetrics three = engine.measure("Städte\nTiere und mehr\nab", 20, false);
    EXPECT_EQ(three.lines, 3);
    EXPECT_FLOAT_EQ(three.lineHeight, one.lineHeight);
    EXPECT_GT(three.width, one.width); // the widest line counts
    // The width of several lines equals that of the widest one measured alone, so the other lines
    // and the breaks add nothing.
    EXPECT_FLOAT_EQ(three.width, engine.measure("Tiere und mehr", 20, false).width);

    EXPECT_GT(engine.measure("Gelöst!", 20, true).width, engine.measure("Gelöst!", 20, false).width);
    EXPECT_EQ(engine.measure("", 20, true).width, 0);
}

TEST_F(Text, InkFallsInsideTheMeasuredBox) {
    const std::string text = "Alle 50 Wörter\ngelöst!";
    const TextMetrics m = engine.measure(text, 24, true);
    const PixelBuffer px = draw(text, {30, 40}, 24);
    const InkBox ink = inkBox(px, 128);
    ASSERT_FALSE(ink.empty());
    // The sides get one pixel of slack for rounding, while the top and bottom must hold exactly.
    EXPECT_GE(ink.left, 30 - 1);
    EXPECT_LE(ink.right, 30 + m.width + 1);
    EXPECT_GE(ink.top, 40);
    EXPECT_LE(ink.bottom, 40 + m.lines * m.lineHeight);
    // Both lines are drawn: ink reaches well into the second line.
    EXPECT_GT(ink.bottom, 40 + m.lineHeight * 1.4f);
    EXPECT_GT(ink.width(), m.width * 0.8f);
}

TEST_F(Text, UmlautsAndSharpSAreTheirOwnLetters) {
    const std::vector<std::pair<std::string, std::string>> pairs = {{"A", "Ä"}, {"O", "Ö"}, {"U", "Ü"}, {"s", "ß"}};
    for (const auto& [plain, special] : pairs) {
        const PixelBuffer a = draw(plain, {10, 10}, 40);
        const PixelBuffer b = draw(special, {10, 10}, 40);
        EXPECT_GT(coveredArea(b), 20) << special;
        // Compares the whole buffers byte by byte. A special letter drawn as its plain partner
        // would give equal buffers, and the area check before this rules out a blank one.
        EXPECT_NE(std::vector<std::uint8_t>(a.data(), a.data() + a.pitch() * a.height()),
                  std::vector<std::uint8_t>(b.data(), b.data() + b.pitch() * b.height()))
            << plain << " vs " << special;
    }
    // The dots sit above the capital.
    EXPECT_LT(inkBox(draw("Ä", {10, 10}, 40), 64).top, inkBox(draw("A", {10, 10}, 40), 64).top);
}

TEST_F(Text, AlignsAboutX) {
    const std::string word = "Essen";
    const float width = engine.measure(word, 30, true).width;
    struct Case {
        TextAlign align;
        float expectedLeft;
    };
    // With a width of 80, the left edge is expected at 200, 160 and 120, and the right edge at
    // 280, 240 and 200.
    for (const Case& c :
         {Case{TextAlign::Left, 200}, Case{TextAlign::Center, 200 - width / 2}, Case{TextAlign::Right, 200 - width}}) {
        const InkBox ink = inkBox(draw(word, {200, 50}, 30, c.align), 64);
        EXPECT_NEAR(ink.left, c.expectedLeft, 4) << static_cast<int>(c.align);
        // The right edge of the ink is its last column, so one is added to get the border after
        // it.
        EXPECT_NEAR(ink.right + 1, c.expectedLeft + width, 4) << static_cast<int>(c.align);
    }

    // Each line is aligned on its own.
    const PixelBuffer px = draw("Tiere\nab", {200, 20}, 30, TextAlign::Center);
    const float advance = engine.measure("x", 30, true).lineHeight;
    // Starts inside out, so that the first inked pixel sets both sides. The rows before 20 plus
    // one line height belong to the first line and are skipped.
    InkBox second{400, 200, -1, -1};
    for (int y = static_cast<int>(20 + advance); y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            if (alpha(px, x, y) >= 64) {
                second.left = std::min(second.left, x);
                second.right = std::max(second.right, x);
            }
    ASSERT_FALSE(second.empty());
    EXPECT_NEAR((second.left + second.right + 1) / 2.0, 200, 3);
}

TEST_F(Text, TakesItsColourAndOpacity) {
    const PixelBuffer px = draw("Sport", {10, 10}, 40, TextAlign::Left, {0x3366CC, 0.5f});
    // Colour is checked at each new maximum, so it has to be right on faint pixels as well as on
    // full ones. The channels must keep their plain values, not ones multiplied by the opacity.
    int strongest = 0;
    for (int y = 0; y < px.height(); ++y)
        for (int x = 0; x < px.width(); ++x)
            if (alpha(px, x, y) > strongest) {
                strongest = alpha(px, x, y);
                EXPECT_EQ(red(px, x, y), 0x33);
                EXPECT_EQ(green(px, x, y), 0x66);
                EXPECT_EQ(blue(px, x, y), 0xCC);
            }
    // Half of 255 is 127.5, so rounding either way passes.
    EXPECT_NEAR(strongest, 128, 1);
}

TEST_F(Text, FollowsTheCanvasScale) {
    const InkBox plain = inkBox(draw("Tiere", {10, 10}, 20), 64);
    // Half the position at twice the scale starts on the same pixel as the plain text, so the left
    // edges can be compared directly.
    const InkBox doubled = inkBox(draw("Tiere", {5, 5}, 20, TextAlign::Left, kInk, 2), 64);
    EXPECT_NEAR(doubled.width(), plain.width() * 2, 4);
    EXPECT_NEAR(doubled.height(), plain.height() * 2, 4);
    EXPECT_NEAR(doubled.left, plain.left, 3);
    // A fractional size lands between its neighbours.
    EXPECT_LE(engine.measure("Tiere", 20, true).width, engine.measure("Tiere", 21.4f, true).width);
    EXPECT_LE(engine.measure("Tiere", 21.4f, true).width, engine.measure("Tiere", 23, true).width);
}

TEST_F(Text, LinesAdvanceByTheMeasuredLineHeight) {
    for (float scale : {1.0f, 1.5f}) {
        const float advance = engine.measure("H", 20, true).lineHeight;
        const InkBox first = inkBox(draw("H", {10, 10}, 20, TextAlign::Left, kInk, scale), 128);
        const InkBox both = inkBox(draw("H\nH", {10, 10}, 20, TextAlign::Left, kInk, scale), 128);
        // The same letter ends both texts, so its shape cancels out and the difference is one line
        // advance. The advance was measured unscaled and has to be multiplied by the scale.
        EXPECT_NEAR(both.bottom - first.bottom, advance * scale, 1.5) << scale;
    }
}

TEST(TextEngines, SeveralLiveSideBySide) {
    auto first = std::make_unique<TextEngine>();
    {
        TextEngine second;
        EXPECT_GT(second.measure("Städte", 16, true).width, 0);
    }
    // The second engine's end must not shut the fonts down under the first.
    EXPECT_GT(first->measure("Städte", 17, true).width, 0);
    Canvas canvas(100, 40, first.get());
    canvas.drawText("Städte", {2, 2}, 17, true, kInk);
    EXPECT_GT(coveredArea(canvas.pixels()), 20);
}

TEST(TextEngines, CanvasWithoutAnEngineDrawsNoText) {
    Canvas canvas(100, 40);
    canvas.drawText("Tiere", {2, 2}, 20, true, kInk);
    // A second call shows that the canvas still takes text after the first was skipped.
    canvas.drawText("Sport", {2, 2}, 20, true, kInk);
    EXPECT_EQ(coveredArea(canvas.pixels()), 0);
}

} // namespace
} // namespace plonkaro
