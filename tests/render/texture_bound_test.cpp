// No texture is larger than twice the stage's area in the output on
// either axis, however large the content it is painted from.

#include "RenderScene.h"

#include <gtest/gtest.h>

#include <string>

namespace plonkaro {
namespace {

using namespace scene;

// Each line ends in a newline, the last one included.
std::string manyLines(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += "Zeile\n";
    return text;
}

TEST(TextureBound, HugeContentIsPaintedWithinTwiceTheOutput) {
    // Each case builds its node through a function that takes the text engine, because the loop
    // makes a new engine per case and labels are tied to the one they are made with.
    struct Case {
        const char* what;
        std::function<std::shared_ptr<Node>(const TextEngine&)> make;
    } cases[] = {
        {"a label a million pixels wide",
         [](const TextEngine& text) {
             auto l = make<Label>(text);
             l->setFontSize(40);
             l->setTextWidth(1e6f);
             l->setAlign(TextAlign::Center);
             // 1 << 20 characters without a space, so there is no word break at which the text
             // could be split.
             l->setText(std::string(1 << 20, 'x'));
             return l;
         }},
        {"a short text in a box a million pixels wide",
         [](const TextEngine& text) {
             // Here the box is wide, not the text: centred, the word sits near x = 500000, far
             // outside the 320-wide stage.
             auto l = make<Label>(text);
             l->setFontSize(40);
             l->setTextWidth(1e6f);
             l->setAlign(TextAlign::Center);
             l->setText("kurz");
             return l;
         }},
        {"a label of ten thousand lines",
         [](const TextEngine& text) {
             auto l = make<Label>(text);
             l->setFontSize(40);
             l->setMaxHeight(1e7f); // more than the largest stage: capped
             l->setText(manyLines(10000));
             return l;
         }},
        {"a picture blown up a hundredfold",
         [](const TextEngine&) {
             // 50 x 40 scaled by 100 is 5000 x 4000 on the stage and, at the output's scale of 2,
             // 10000 x 8000 pixels. The texture has to stay within 1280 x 800.
             auto image = make<Image>(solidPicture(50, 40, 0, 0, 0x3366CC));
             image->setScale(100);
             return image;
         }},
    };
    for (const Case& c : cases) {
        TextEngine text;
        Stage stage{320, 200};
        // The output is exactly twice the stage on both axes, so there are no bars and the stage's
        // area is the whole 640 x 400.
        SoftwareTarget target{640, 400, text};
        stage.root().addChild(c.make(text));
        target.draw(stage);
        const Renderer::TextureSize largest = target.renderer().largestTexture();
        // Without this check a renderer that painted no texture would pass the two limits below.
        EXPECT_GT(largest.width, 0) << c.what;
        EXPECT_LE(largest.width, 2 * 640) << c.what;
        EXPECT_LE(largest.height, 2 * 400) << c.what;
    }
}

// The other side of the limit: 450 is wider than the 320-pixel stage but below twice that, 640, so
// the texture must not be cut to the visible part. The comparison is "at least", which leaves room
// for a texture larger than its picture.
TEST(TextureBound, AMenuBackgroundThatOverflowsTheStageKeepsItsFullSize) {
    TextEngine text;
    Stage stage{320, 200};
    SoftwareTarget target{320, 200, text};
    auto image = make<Image>(solidPicture(450, 200, 0, 0, 0x3366CC));
    stage.root().addChild(image);
    target.draw(stage);
    EXPECT_GE(target.renderer().largestTexture().width, 450);
}

} // namespace
} // namespace plonkaro
