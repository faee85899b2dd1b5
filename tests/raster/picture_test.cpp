/*
 * Builds small pictures whose paint callbacks draw simple content, rasterizes them and checks the
 * size and pixels of the resulting buffer. The callback draws in the picture's own units, while
 * rasterize sizes the buffer, applies the scale and passes on the frame number and the optional
 * text engine.
 */
#include "PixelProbe.h"
#include "platform/raster/Picture.h"
#include "platform/raster/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace plonkaro {
namespace {

using namespace probe;

Picture filledPicture(float width, float height) {
    Picture p;
    p.name = "block";
    p.width = width;
    p.height = height;
    // The size is captured by value because the callback runs after this function has returned.
    p.paint = [width, height](Canvas& canvas, int) { canvas.fillRect({0, 0, width, height}, Paint::solid(0xCC9900)); };
    return p;
}

TEST(Rasterize, BufferIsThePictureSizeTimesScaleRoundedUp) {
    struct Case {
        float width, height, scale;
        int pixelsWide, pixelsHigh;
    };
    // 100 * 1.1f lies a hair above 110 when computed exactly, and that noise must not add a
    // column, while 10.2 does round up to 11. A zero width leaves the height intact.
    const std::vector<Case> cases = {
        {100, 100, 1, 100, 100},  {100, 50, 1.1f, 110, 55},   {10.2f, 3, 1, 11, 3},
        {33.3f, 64, 3, 100, 192}, {420, 420, 0.5f, 210, 210}, {0, 10, 2, 0, 20},
    };
    for (const Case& c : cases) {
        const PixelBuffer px = rasterize(filledPicture(c.width, c.height), c.scale);
        EXPECT_EQ(px.width(), c.pixelsWide) << c.width << " x " << c.scale;
        EXPECT_EQ(px.height(), c.pixelsHigh) << c.height << " x " << c.scale;
    }
}

TEST(Rasterize, PaintsUnderTheScale) {
    // The picture fills its own rect: at any scale that is the whole buffer.
    for (float scale : {0.5f, 1.0f, 2.0f, 2.6f}) {
        const PixelBuffer px = rasterize(filledPicture(40, 20), scale);
        // The area grows with the square of the scale; the slack equals one row of pixels.
        EXPECT_NEAR(coveredArea(px), 40 * 20 * scale * scale, 40 * scale) << scale;
        EXPECT_EQ(alpha(px, 0, 0), 255) << scale;
        EXPECT_EQ(red(px, px.width() / 2, px.height() / 2), 0xCC) << scale;
    }
}

TEST(Rasterize, HandsTheFrameAndTextEngineToThePainter) {
    Picture spinner;
    spinner.width = 40;
    spinner.height = 10;
    spinner.frameCount = 4;
    spinner.paint = [](Canvas& canvas, int frame) {
        // Frame 2 fills x 20..29, so only the probe at 25 finds ink.
        canvas.fillRect({frame * 10.0f, 0, 10, 10}, Paint::solid(0x000000));
    };
    for (int frame = 0; frame < 4; ++frame) {
        const PixelBuffer px = rasterize(spinner, 1, frame);
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(alpha(px, slot * 10 + 5, 5), slot == frame ? 255 : 0) << frame << " " << slot;
    }

    TextEngine engine;
    Picture label;
    label.width = 120;
    label.height = 40;
    label.paint = [](Canvas& canvas, int) {
        canvas.drawText("Gelöst!", {60, 5}, 24, true, {0xFFFFFF, 1}, TextAlign::Center);
    };
    EXPECT_GT(coveredArea(rasterize(label, 1, 0, &engine)), 50);
    // Without an engine, text is skipped and the buffer stays empty.
    EXPECT_EQ(coveredArea(rasterize(label, 1, 0, nullptr)), 0);
}

} // namespace
} // namespace plonkaro
