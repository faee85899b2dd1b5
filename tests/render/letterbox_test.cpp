/*
 * Checks how a stage is scaled and centred inside an output of another shape. The first test draws
 * a real scene through SoftwareTarget, probes single pixels on both sides of the bar edges, then
 * asks the target's Renderer for the same area and for point mappings. The second leaves drawing
 * out and feeds sizes straight to Letterbox::fit, comparing the resulting rectangle and a round
 * trip of one point.
 */
#include "RenderScene.h"
#include "platform/render/Letterbox.h"

#include <gtest/gtest.h>

#include <vector>

namespace plonkaro {
namespace {

using namespace scene;

TEST(Letterbox, WideStageInTallerOutputHasBarsTopAndBottom) {
    TextEngine text;
    Stage stage(1280, 720);
    stage.root().addChild(rectSprite({0, 0, 1280, 720}, {0xFFFFFF, 1}));
    // Something poking out of the stage must stay out of the bars.
    stage.root().addChild(rectSprite({-100, -100, 1480, 150}, {0xFF0000, 1}));
    // The red strip spans stage y -100 to 50. At 0.8 and offset 96 that is output rows 16 to 136,
    // so without clipping row 95 would turn red, while row 300 is below the strip and shows the
    // white sheet.
    SoftwareTarget target(1024, 768, text);
    target.draw(stage);
    const PixelBuffer px = target.pixels();

    // 1280 x 720 at 0.8 is 1024 x 576, leaving 96 pixels above and below.
    for (int x : {0, 511, 1023}) {
        EXPECT_TRUE(isBlack(at(px, x, 0))) << x;
        EXPECT_TRUE(isBlack(at(px, x, 95))) << x;
        EXPECT_TRUE(near(at(px, x, 96), 0xFF0000)) << x;
        EXPECT_TRUE(near(at(px, x, 300), 0xFFFFFF)) << x;
        EXPECT_TRUE(near(at(px, x, 671), 0xFFFFFF)) << x;
        EXPECT_TRUE(isBlack(at(px, x, 672))) << x;
        EXPECT_TRUE(isBlack(at(px, x, 767))) << x;
    }

    const Renderer& renderer = target.renderer();
    const Rect area = renderer.stageRect();
    EXPECT_FLOAT_EQ(area.x, 0);
    EXPECT_FLOAT_EQ(area.y, 96);
    EXPECT_FLOAT_EQ(area.w, 1024);
    EXPECT_FLOAT_EQ(area.h, 576);

    struct Mapping {
        Vec2 output, stage;
    };
    // The last pair lies in the top bar: 100 / 0.8 = 125 and (0 - 96) / 0.8 = -120. Positions
    // outside the stage are mapped on, not clamped to its edge.
    for (const Mapping& m : std::vector<Mapping>{
             {{0, 96}, {0, 0}}, {{512, 384}, {640, 360}}, {{1024, 672}, {1280, 720}}, {{100, 0}, {125, -120}}}) {
        const Vec2 p = renderer.outputToStage(m.output);
        EXPECT_NEAR(p.x, m.stage.x, 1e-3) << m.output.x << "," << m.output.y;
        EXPECT_NEAR(p.y, m.stage.y, 1e-3) << m.output.x << "," << m.output.y;
    }
}

TEST(Letterbox, FitsTheStageUniformlyAndCentresIt) {
    struct Case {
        int stageW, stageH, outW, outH;
        Rect expected;
    };
    // The scale is the smaller of the two axis ratios. For 1280 x 720 in 1000 x 1000 it is
    // 0.78125, giving a height of 562.5 and an offset of 218.75, rounded to 219. In the last case
    // 0.5625 gives a width of 405 and an offset of 437.5, rounded to 438. The size itself keeps
    // its fraction.
    const std::vector<Case> cases = {
        {1280, 720, 1280, 720, {0, 0, 1280, 720}},       {1280, 720, 1920, 1080, {0, 0, 1920, 1080}},
        {1280, 720, 2000, 720, {360, 0, 1280, 720}},     // bars left and right
        {1280, 720, 1000, 1000, {0, 219, 1000, 562.5f}}, // offset rounded to a whole pixel
        {720, 1280, 1280, 720, {438, 0, 405, 720}},
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::fit(c.stageW, c.stageH, c.outW, c.outH);
        const Rect r = box.stageRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.outW << "x" << c.outH;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.outW << "x" << c.outH;
        EXPECT_NEAR(r.w, c.expected.w, 1e-3) << c.outW << "x" << c.outH;
        EXPECT_NEAR(r.h, c.expected.h, 1e-3) << c.outW << "x" << c.outH;
        // Output and stage positions map back and forth.
        const Vec2 s = box.outputToStage(box.stageToOutput().apply({123, 45}));
        // Both directions must use the same rounded offset. In the 1000 x 1000 case a quarter
        // pixel of difference would already be 0.32 stage units, far beyond the tolerance.
        EXPECT_NEAR(s.x, 123, 1e-3);
        EXPECT_NEAR(s.y, 45, 1e-3);
    }
}

} // namespace
} // namespace plonkaro
