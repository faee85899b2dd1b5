/*
 * Builds a small scene with one of several kinds of node, draws it into a SoftwareTarget and saves
 * the result as a PNG in a temporary directory. The file is then read back, and its size and
 * opening bytes are checked, not the picture itself.
 */
#include "RenderScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <cstdlib>
#include <unistd.h>

namespace plonkaro {
namespace {

using namespace scene;

TEST(Screenshot, SavesTheDrawnSceneAsPng) {
    TextEngine text;
    Stage stage(240, 160);
    stage.root().addChild(rectSprite({0, 0, 240, 160}, {0x1A1A1A, 1}));
    auto floor = make<Image>(solidPicture(240, 30, 0, 30, 0x8B5A2B));
    floor->setPosition(0, 160);
    stage.root().addChild(floor);
    auto bitmap = std::make_shared<Bitmap>(50, 50);
    Picture face;
    face.width = face.height = 50;
    face.paint = [](Canvas& canvas, int) {
        canvas.fillRect({0, 0, 50, 50}, Paint::solid(0xF2D6A2));
        canvas.fillRect({20, 10, 10, 30}, Paint::solid(0x3A2A1A));
    };
    // The face is painted into the bitmap once, at scale 1, and the three tiles below share that
    // bitmap as their fill.
    bitmap->draw(face, 1);
    for (int i = 0; i < 3; ++i) {
        auto tile = make<Sprite>();
        Graphics::Polygon square;
        square.points = {{-25, -25}, {25, -25}, {25, 25}, {-25, 25}};
        square.fillBitmap = bitmap;
        // The square runs from -25 to 25 so that the tile turns about its middle, while the bitmap
        // starts at 0. Moving the fill by -25 on both axes lays the bitmap exactly over the
        // square.
        square.fillTransform.tx = -25;
        square.fillTransform.ty = -25;
        square.line = {1, {0x000000, 1}};
        tile->graphics().polygon(square);
        tile->setPosition(50 + i * 70.0f, 95);
        // The tiles stand at x = 50, 120 and 190, turned by -20, 0 and 20 degrees, so upright and
        // slanted fills are both drawn.
        tile->rotation = -20 + i * 20.0f;
        stage.root().addChild(tile);
    }
    auto label = make<Label>(text);
    label->setText("Gelöst!");
    label->setFontSize(24);
    label->setBold(true);
    label->setColor({0xCC9900, 1});
    label->setTextWidth(240);
    label->setAlign(TextAlign::Center);
    label->setPosition(0, 10);
    stage.root().addChild(label);

    // The output has another shape than the stage: the scale is 2, the smaller of 480 / 240 and
    // 360 / 160, which leaves 20 pixels above and below.
    SoftwareTarget target(480, 360, text);
    target.draw(stage);
    // The process id keeps test processes running at the same time from writing to or removing
    // each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("plonkaro-render-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "scene.png";
    ASSERT_TRUE(target.savePng(file));

    std::ifstream in(file, std::ios::binary);
    // Stream buffer iterators copy the raw bytes, whereas formatted reading would skip whitespace
    // such as the line ends inside the signature.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // With PLONKARO_KEEP_SHOTS set the picture stays, to be looked at.
    if (!std::getenv("PLONKARO_KEEP_SHOTS")) std::filesystem::remove_all(dir);
}

} // namespace
} // namespace plonkaro
