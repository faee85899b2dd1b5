#include "RenderScene.h"
#include "platform/render/ScaleTracker.h"
#include "platform/render/TextureCache.h"

#include <gtest/gtest.h>

namespace plonkaro {
namespace {

using namespace scene;

// A stage with one of each kind of content that becomes a texture.
class TextureReuse : public ::testing::Test {
protected:
    TextureReuse() {
        image->setPosition(10, 10);
        stage.root().addChild(image);
        Graphics::Polygon square;
        square.points = {{-15, -15}, {15, -15}, {15, 15}, {-15, 15}};
        square.fillColor = Color{0x3366CC, 1};
        square.line = {1, {0x000000, 1}};
        tile->graphics().polygon(square);
        tile->setPosition(80, 40);
        stage.root().addChild(tile);
        label->setText("Sport");
        label->setFontSize(16);
        label->setColor({0xFFFFFF, 1});
        label->setPosition(10, 60);
        stage.root().addChild(label);
    }

    std::uint64_t created() const { return target.renderer().texturesCreated(); }

    TextEngine text;
    Stage stage{160, 100};
    SoftwareTarget target{160, 100, text};
    std::shared_ptr<Image> image = make<Image>(solidPicture(30, 30, 0, 0, 0xCC9900));
    std::shared_ptr<Sprite> tile = make<Sprite>();
    std::shared_ptr<Label> label = make<Label>(text);
};

TEST_F(TextureReuse, MovingTurningAndFadingPaintNothingNew) {
    target.draw(stage);
    const std::uint64_t first = created();
    EXPECT_GE(first, 3u);
    for (int frame = 1; frame <= 20; ++frame) {
        tile->rotation = frame * 7.0f;
        tile->x = 80 + frame * 0.3f;
        image->alpha = 1 - frame * 0.02f;
        label->y = 60 + frame * 0.5f;
        // Rounding noise in the scale, as a tween that has ended may leave.
        image->setScale(frame % 2 ? 1.00001f : 0.99999f);
        target.draw(stage);
    }
    EXPECT_EQ(created(), first);
}

TEST_F(TextureReuse, ChangedContentIsPaintedAgain) {
    target.draw(stage);
    std::uint64_t before = created();

    tile->graphics().fillRect({-5, -5, 10, 10}, {0xFFFFFF, 1});
    target.draw(stage);
    EXPECT_EQ(created(), before + 1) << "the sprite's drawing changed";
    EXPECT_TRUE(near(at(target.pixels(), 80, 40), 0xFFFFFF));

    before = created();
    label->setText("Essen");
    target.draw(stage);
    EXPECT_EQ(created(), before + 1) << "the label's text changed";

    before = created();
    tile->setScale(1.5f);
    target.draw(stage);
    EXPECT_EQ(created(), before + 1) << "the sprite grew";
}

TEST_F(TextureReuse, BitmapDrawnIntoIsPaintedAgain) {
    auto bitmap = std::make_shared<Bitmap>(4, 4);
    bitmap->draw(*solidPicture(4, 4, 0, 0, 0xFF0000), 1);
    Graphics::Polygon face;
    face.points = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    face.fillBitmap = bitmap;
    auto filled = make<Sprite>();
    filled->graphics().polygon(face);
    filled->setPosition(120, 60);
    stage.root().addChild(filled);
    target.draw(stage);
    EXPECT_TRUE(near(at(target.pixels(), 130, 70), 0xFF0000));

    bitmap->draw(*solidPicture(4, 4, 0, 0, 0x00FF00), 1);
    target.draw(stage);
    EXPECT_TRUE(near(at(target.pixels(), 130, 70), 0x00FF00));
}

TEST_F(TextureReuse, ANewSpriteNeverShowsTheTextureOfAGoneOne) {
    // Made, drawn and dropped one after the other, the sprites likely share
    // an address and have the same drawing version. Each is allocated apart
    // from its shared count, so that its memory is freed as soon as the
    // last owner lets go, however long the cache holds a weak reference.
    for (std::uint32_t rgb : {0xFF0000u, 0x00FF00u, 0x0000FFu}) {
        std::shared_ptr<Sprite> sprite(std::make_unique<Sprite>());
        Graphics::Polygon square;
        square.points = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
        square.fillColor = Color{rgb, 1};
        sprite->graphics().polygon(square);
        sprite->setPosition(120, 10);
        stage.root().addChild(sprite);
        target.draw(stage);
        EXPECT_TRUE(near(at(target.pixels(), 130, 20), rgb)) << std::hex << rgb;
        stage.root().removeChild(*sprite);
    }
}

TEST_F(TextureReuse, TexturesNotDrawnForAWhileAreDropped) {
    target.draw(stage);
    const std::size_t held = target.renderer().texturesCached();
    const std::uint64_t first = created();

    // Out of the tree for a moment: kept, and re-used on return.
    auto kept = stage.root().removeChild(*image);
    for (std::uint64_t i = 0; i < Renderer::kFramesKeptUnused / 2; ++i) target.draw(stage);
    EXPECT_EQ(target.renderer().texturesCached(), held);
    stage.root().addChild(kept);
    target.draw(stage);
    EXPECT_EQ(created(), first);

    // Out for longer: dropped, and painted afresh when shown again. (The
    // label, shown at rest all the while, stays, as a picture would.)
    stage.root().removeChild(*image);
    stage.root().removeChild(*label);
    for (std::uint64_t i = 0; i < Renderer::kFramesKeptUnused + 2; ++i) target.draw(stage);
    EXPECT_EQ(target.renderer().texturesCached(), held - 1);
    stage.root().addChild(kept);
    target.draw(stage);
    EXPECT_EQ(created(), first + 1);
    EXPECT_TRUE(near(at(target.pixels(), 20, 20), 0xCC9900));
}

TEST_F(TextureReuse, ScaleAnimationPaintsAFewTexturesThenSettlesOnTheExactScale) {
    // A picture growing from a fifth of its size to an odd scale over 60 frames.
    auto growing = make<Image>(solidPicture(40, 40, 0, 0, 0xFFFFFF));
    growing->setPosition(100, 10);
    stage.root().addChild(growing);
    const float finalScale = 1.1636f;
    target.draw(stage);
    const std::uint64_t before = created();
    constexpr int kFrames = 60;
    for (int frame = 1; frame <= kFrames; ++frame) {
        growing->setScale(0.2f + (finalScale - 0.2f) * static_cast<float>(frame) / kFrames);
        target.draw(stage);
    }
    const std::uint64_t painted = created() - before;
    EXPECT_GT(painted, 0u);
    EXPECT_LT(painted, kFrames / 2u) << "painted nearly every frame";

    // At rest, it is painted at its exact size: its edge falls between
    // two pixels (100 + 40 * 1.1636 = 146.5), and a texture a few percent
    // off would blur or shift it.
    for (std::uint64_t i = 0; i <= ScaleTracker::kFramesToSettle; ++i) target.draw(stage);
    const PixelBuffer px = target.pixels();
    EXPECT_TRUE(near(at(px, 145, 30), 0xFFFFFF));
    EXPECT_NEAR(at(px, 146, 30).r, 128, 12);
    EXPECT_TRUE(isBlack(at(px, 147, 30)));
}

TEST_F(TextureReuse, ChangingTextsDoNotPileUp) {
    // A running clock: a new text every frame.
    for (int second = 0; second < 3 * static_cast<int>(Renderer::kFramesKeptUnused); ++second) {
        label->setText(std::to_string(second));
        target.draw(stage);
    }
    EXPECT_LE(target.renderer().texturesCached(), Renderer::kFramesKeptUnused + 3);
}

TEST_F(TextureReuse, PicturesAndLabelsShownAtRestComeBackWithoutBeingPaintedAgain) {
    // The menu's pictures and texts, left for a puzzle of a minute and shown again.
    for (int i = 0; i < 100; ++i) target.draw(stage);
    const std::uint64_t first = created();
    auto keptImage = stage.root().removeChild(*image);
    auto keptLabel = stage.root().removeChild(*label);
    for (int i = 0; i < 30 * 60; ++i) target.draw(stage);
    stage.root().addChild(keptImage);
    stage.root().addChild(keptLabel);
    target.draw(stage);
    EXPECT_EQ(created(), first);
    EXPECT_TRUE(near(at(target.pixels(), 20, 20), 0xCC9900));
}

TEST_F(TextureReuse, PicturesKeptUndrawnAreFewAndTheLatestShown) {
    stage.root().removeChild(*image);
    std::vector<std::shared_ptr<Image>> shown;
    const std::size_t many = TextureCache::kPicturesKeptAtRest + 20;
    for (std::size_t i = 0; i < many; ++i) {
        shown.push_back(make<Image>(solidPicture(20, 20, 0, 0, 0x102030 + static_cast<std::uint32_t>(i))));
        stage.root().addChild(shown.back());
        for (std::uint64_t f = 0; f < TextureCache::kFramesShownToKeep; ++f) target.draw(stage);
        stage.root().removeChild(*shown.back());
    }
    for (std::uint64_t f = 0; f < Renderer::kFramesKeptUnused + 2; ++f) target.draw(stage);
    EXPECT_EQ(target.renderer().texturesCached(), TextureCache::kPicturesKeptAtRest + 2); // and the label and the tile

    const std::uint64_t before = created();
    stage.root().addChild(shown.back()); // among the latest: kept
    target.draw(stage);
    EXPECT_EQ(created(), before);
    stage.root().addChild(shown.front()); // among the first: gone
    target.draw(stage);
    EXPECT_EQ(created(), before + 1);
}

TEST(ScaleTracking, ANewOutputSizeIsPaintedAtItsExactScaleAtOnce) {
    ScaleTracker tracker;
    auto node = make<Image>();
    EXPECT_EQ(tracker.choose(*node, paintScaleFor(1.0f, 1.0f)), 1.0f);
    tracker.endFrame(100);
    // The window grows: the node's own scale stays, so no animation's steps.
    const PaintScale larger = paintScaleFor(1.0f, 1.5f);
    EXPECT_EQ(tracker.peek(*node, larger), larger.exact);
    EXPECT_EQ(tracker.choose(*node, larger), larger.exact);
    tracker.endFrame(100);
    // Its own scale changing is an animation, painted on the coarse steps.
    const PaintScale growing = paintScaleFor(1.1f, 1.5f);
    EXPECT_EQ(tracker.peek(*node, growing), growing.animated);
    EXPECT_EQ(tracker.choose(*node, growing), growing.animated);
}

} // namespace
} // namespace plonkaro
