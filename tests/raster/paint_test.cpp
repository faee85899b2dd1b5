/*
 * Fills small canvases with gradients and bitmap patterns, or draws pixel blocks on them, then
 * reads single pixels back and compares them with values worked out by hand. A paint is evaluated
 * at pixel centres, so the expected numbers follow from x + 0.5 rather than x. Colour channels are
 * read back undimmed by alpha, which is why a half transparent red still expects 255. Each
 * scenario starts on a fresh canvas, so nothing painted earlier shows through.
 */
#include "PixelProbe.h"
#include "platform/raster/Canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace plonkaro {
namespace {

using namespace probe;

// A 2 x 2 pattern: red, green / blue, white.
PixelBuffer checker() {
    PixelBuffer px(2, 2);
    const std::uint8_t colours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    // The index runs row by row: i = 2 gives column 0, row 1, the blue texel.
    for (int i = 0; i < 4; ++i) std::copy(colours[i], colours[i] + 4, px.at(i % 2, i / 2));
    return px;
}

// rgba must hold four values, since the loop indexes it unchecked. slack applies to each channel
// in both directions; 0 demands an exact match.
void expectPixel(const PixelBuffer& px, int x, int y, std::vector<int> rgba, int slack, const char* what) {
    const std::uint8_t* p = px.at(x, y);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(p[i], rgba[i], slack) << what << " channel " << i << " at " << x << "," << y;
}

TEST(Paint, LinearGradientRunsFromEndToEndAndClampsBeyond) {
    Canvas canvas(100, 10);
    canvas.fillRect({0, 0, 100, 10}, Paint::linear({20, 0}, {80, 0}, {0x000000, 1}, {0xFFFFFF, 1}));
    const PixelBuffer& px = canvas.pixels();
    expectPixel(px, 5, 5, {0, 0, 0, 255}, 0, "before the start");
    // Pixel 20 is sampled at 20.5, which is 0.5 / 60 of the way, about 2 of 255. Pixel 50 is 30.5
    // / 60 of the way, about 130.
    expectPixel(px, 20, 5, {2, 2, 2, 255}, 2, "at the start");
    expectPixel(px, 50, 5, {130, 130, 130, 255}, 3, "half way");
    expectPixel(px, 79, 5, {253, 253, 253, 255}, 2, "at the end");
    expectPixel(px, 95, 5, {255, 255, 255, 255}, 0, "beyond the end");

    // Gradients are placed in drawing units.
    Canvas scaled(100, 10);
    scaled.scale(10, 1);
    scaled.fillRect({0, 0, 10, 10}, Paint::linear({2, 0}, {8, 0}, {0x000000, 1}, {0xFFFFFF, 1}));
    // Pixel 50 maps back to 5.05 drawing units, and (5.05 - 2) / 6 is the same 0.508 as above.
    // Pixel 15 maps to 1.55, before the start.
    EXPECT_NEAR(red(scaled.pixels(), 50, 5), 130, 3);
    EXPECT_EQ(red(scaled.pixels(), 15, 5), 0);
}

TEST(Paint, GradientToTransparentDoesNotDarken) {
    Canvas canvas(100, 4);
    // Weighted by its zero alpha, the blue end adds no colour, so only alpha falls: 1 - 0.505
    // leaves 126 at pixel 50.
    canvas.fillRect({0, 0, 100, 4}, Paint::linear({0, 0}, {100, 0}, {0xFF0000, 1}, {0x0000FF, 0}));
    const PixelBuffer& px = canvas.pixels();
    // Half way: half opaque and still the red end's colour, not a muddy purple.
    expectPixel(px, 50, 2, {255, 0, 0, 126}, 3, "middle");
    expectPixel(px, 90, 2, {255, 0, 0, 24}, 4, "near the clear end");
}

TEST(Paint, RadialGradientGoesFromCentreToRadius) {
    Canvas canvas(60, 60);
    canvas.fillRect({0, 0, 60, 60}, Paint::radial({30, 30}, 20, {0xFFFFFF, 1}, {0x000000, 1}));
    const PixelBuffer& px = canvas.pixels();
    // This pixel's centre is already 0.71 from the gradient's centre, so 0.71 / 20 of the white is
    // gone, leaving about 246.
    EXPECT_GE(red(px, 30, 30), 245);
    EXPECT_NEAR(red(px, 40, 30), 128, 8);
    EXPECT_NEAR(red(px, 30, 40), 128, 8);
    EXPECT_EQ(red(px, 55, 30), 0);
    EXPECT_EQ(red(px, 2, 2), 0);
}

TEST(Paint, PatternRepeatsOrClampsThroughItsTransform) {
    const PixelBuffer pattern = checker();
    {
        Canvas canvas(8, 8);
        canvas.fillRect({0, 0, 8, 8}, Paint::bitmap(pattern, Affine{}, true, false));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(std::vector<std::uint8_t>(canvas.pixels().at(x, y), canvas.pixels().at(x, y) + 4),
                          std::vector<std::uint8_t>(pattern.at(x % 2, y % 2), pattern.at(x % 2, y % 2) + 4))
                    << x << "," << y;
    }
    {
        // Scaled by 3 and shifted by 1: the pattern's pixel (1, 0) covers x 4..6, y 1..3.
        Canvas canvas(12, 12);
        canvas.fillRect({0, 0, 12, 12}, Paint::bitmap(pattern, Affine{3, 0, 0, 3, 1, 1}, true, false));
        expectPixel(canvas.pixels(), 5, 2, {0, 255, 0, 255}, 0, "scaled texel");
        expectPixel(canvas.pixels(), 8, 5, {0, 0, 255, 255}, 0, "next tile");
        // Pixel 0 maps to -0.5 / 3, which has to round down to texel -1 and wrap to 1. Rounding
        // towards zero would pick the red texel.
        expectPixel(canvas.pixels(), 0, 0, {255, 255, 255, 255}, 0, "tile before the first");
    }
    {
        // Clamped, the edge texels stretch out beyond the pattern.
        Canvas canvas(12, 12);
        canvas.fillRect({0, 0, 12, 12}, Paint::bitmap(pattern, Affine{2, 0, 0, 2, 2, 2}, false, false));
        expectPixel(canvas.pixels(), 11, 11, {255, 255, 255, 255}, 0, "beyond the corner");
        expectPixel(canvas.pixels(), 0, 0, {255, 0, 0, 255}, 0, "before the corner");
        expectPixel(canvas.pixels(), 11, 0, {0, 255, 0, 255}, 0, "right of the top row");
    }
}

TEST(Paint, SmoothPatternBlendsBetweenTexels) {
    PixelBuffer ramp(2, 1);
    const std::uint8_t black[4] = {0, 0, 0, 255}, white[4] = {255, 255, 255, 255};
    std::copy(black, black + 4, ramp.at(0, 0));
    std::copy(white, white + 4, ramp.at(1, 0));
    // Each texel spans 10 pixels; their centres are at x = 5 and x = 15.
    Canvas canvas(20, 2);
    canvas.fillRect({0, 0, 20, 2}, Paint::bitmap(ramp, Affine{10, 0, 0, 10, 0, 0}, false, true));
    const PixelBuffer& px = canvas.pixels();
    // Outside the two texel centres there is nothing further to blend with, so clamping holds the
    // end colours exactly.
    EXPECT_EQ(red(px, 2, 0), 0);
    EXPECT_NEAR(red(px, 9, 0), 115, 3); // centre 9.5 is 0.45 of the way
    EXPECT_NEAR(red(px, 10, 0), 140, 3);
    EXPECT_EQ(red(px, 18, 0), 255);

    // A transparent texel beside an opaque one fades the colour out, never to black.
    PixelBuffer fade(2, 1);
    // From here on the local red hides the probe function of that name, so the check below goes
    // through expectPixel.
    const std::uint8_t clear[4] = {0, 0, 0, 0}, red[4] = {255, 0, 0, 255};
    std::copy(red, red + 4, fade.at(0, 0));
    std::copy(clear, clear + 4, fade.at(1, 0));
    Canvas faded(20, 2);
    faded.fillRect({0, 0, 20, 2}, Paint::bitmap(fade, Affine{10, 0, 0, 10, 0, 0}, false, true));
    expectPixel(faded.pixels(), 10, 0, {255, 0, 0, 115}, 3, "between red and clear");
}

TEST(Paint, DrawPixelsPlacesABlockThroughItsTransform) {
    const PixelBuffer pattern = checker();
    {
        Canvas canvas(6, 6);
        canvas.drawPixels(pattern, Affine{1, 0, 0, 1, 2, 3}, true);
        expectPixel(canvas.pixels(), 2, 3, {255, 0, 0, 255}, 0, "copied exactly");
        expectPixel(canvas.pixels(), 3, 4, {255, 255, 255, 255}, 0, "copied exactly");
        // Unlike a clamped pattern, a drawn block ends at its own edges: it covers x 2..3 here,
        // and both neighbours stay empty.
        EXPECT_EQ(alpha(canvas.pixels(), 4, 3), 0);
        EXPECT_EQ(alpha(canvas.pixels(), 1, 3), 0);
    }
    {
        // Twice the size, unfiltered: every texel becomes a 2 x 2 block; at half opacity.
        Canvas canvas(6, 6);
        canvas.scale(2, 2);
        canvas.drawPixels(pattern, Affine{}, false, 0.5f);
        // Texel (1, 0) lands on x 2..3, y 0..1. Opacity lowers alpha to 0.5 * 255 and leaves the
        // colour alone.
        expectPixel(canvas.pixels(), 3, 1, {0, 255, 0, 128}, 1, "green block");
        expectPixel(canvas.pixels(), 1, 2, {0, 0, 255, 128}, 1, "blue block");
        EXPECT_EQ(alpha(canvas.pixels(), 4, 0), 0);
    }
    {
        // Half a pixel off the grid, the block's edge pixels are half covered.
        Canvas canvas(6, 6);
        canvas.drawPixels(pattern, Affine{1, 0, 0, 1, 1.5f, 1}, true);
        // The block spans x 1.5 to 3.5, so pixels 1 and 3 are each half covered and pixel 2 fully.
        EXPECT_NEAR(alpha(canvas.pixels(), 1, 1), 128, 3);
        EXPECT_NEAR(alpha(canvas.pixels(), 3, 1), 128, 3);
        EXPECT_EQ(alpha(canvas.pixels(), 2, 1), 255);
    }
}

} // namespace
} // namespace plonkaro
