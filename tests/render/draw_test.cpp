/*
 * Builds small scenes, draws them in memory and compares chosen output pixels with colours and
 * positions worked out by hand. The tests add nodes to the root of a Stage, draw it through a
 * SoftwareTarget and read the result back as a PixelBuffer. Nodes are placed in stage units and
 * pixels are counted at the target's size, so a test in which the two differ has to convert. Where
 * one target draws twice, the test checks that a change to a node or to the renderer reaches the
 * next picture.
 */
#include "RenderScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace plonkaro {
namespace {

using namespace scene;

constexpr float kPi = 3.14159265358979323846f;

// Turns a point given relative to centre and returns where it lands on the stage. Y grows
// downwards, so positive degrees turn clockwise: {10, 0} at 90 degrees about {100, 60} lands at
// {100, 70}.
Vec2 rotated(Vec2 local, float degrees, Vec2 centre) {
    const float r = degrees * kPi / 180, c = std::cos(r), s = std::sin(r);
    return {centre.x + c * local.x - s * local.y, centre.y + s * local.x + c * local.y};
}

class Draw : public ::testing::Test {
protected:
    TextEngine text;
};

struct Placement {
    const char* name;
    int outputWidth, outputHeight; // the stage is 200 x 120
    float x, y, scale;
    // The origin is scaled with the node, then everything by output over stage. At node scale 2
    // the left edge is 100 - 10 * 2 = 80; at twice the output it is (100 - 10) * 2 = 180.
    Rect expected; // the picture's area in output pixels
};

TEST_F(Draw, ImageSitsAtItsPositionWithItsOriginHonoured) {
    // A 40 x 30 picture whose origin is 10 right and 5 down of its corner.
    const PictureRef red = solidPicture(40, 30, 10, 5, 0xFF0000);
    const std::vector<Placement> cases = {
        {"stage size", 200, 120, 100, 50, 1, {90, 45, 40, 30}},
        {"node scaled", 200, 120, 100, 50, 2, {80, 40, 80, 60}},
        {"output twice the stage", 400, 240, 100, 50, 1, {180, 90, 80, 60}},
    };
    for (const Placement& c : cases) {
        Stage stage(200, 120);
        auto image = make<Image>(red);
        image->setPosition(c.x, c.y);
        image->setScale(c.scale);
        stage.root().addChild(image);
        SoftwareTarget target(c.outputWidth, c.outputHeight, text);
        target.draw(stage);
        const PixelBuffer px = target.pixels();
        const Rect& e = c.expected;
        // right() and bottom() are the first pixels beyond the picture, hence the - 1: {90, 45,
        // 40, 30} has its inner corners at 90 and 129 across, 45 and 74 down.
        const int l = static_cast<int>(e.x), t = static_cast<int>(e.y);
        const int r = static_cast<int>(e.right()) - 1, b = static_cast<int>(e.bottom()) - 1;
        // Painted at the output's resolution, the edges are sharp: the last
        // pixel inside is fully red, the first outside untouched.
        for (auto [x, y] :
             std::vector<std::pair<int, int>>{{l, t}, {r, t}, {l, b}, {r, b}, {(l + r) / 2, (t + b) / 2}}) {
            EXPECT_TRUE(near(at(px, x, y), 0xFF0000)) << c.name << " inside at " << x << "," << y;
        }
        for (auto [x, y] : std::vector<std::pair<int, int>>{{l - 1, t}, {l, t - 1}, {r + 1, b}, {r, b + 1}}) {
            EXPECT_TRUE(isBlack(at(px, x, y))) << c.name << " outside at " << x << "," << y;
        }
    }
}

// A node that a display showing motion between frames draws elsewhere
// than where it is: 50 pixels to the right, and a further pixel for every
// millisecond of lead.
class DrawnElsewhere : public Image {
public:
    using Image::Image;
    // Shifts x alone and keeps the node's scale and rotation, so the place of the square tells the
    // lead: from x = 20, a lead of 4 ms puts its left edge at 74.
    Affine drawnTransform(double leadMs) const override {
        return Affine::compose(x + 50 + static_cast<float>(leadMs), y, scaleX, scaleY, rotation);
    }
};

TEST_F(Draw, MotionBetweenFramesIsDrawnOnlyWhereTheRendererIsAskedTo) {
    Stage stage(200, 120);
    auto image = make<DrawnElsewhere>(solidPicture(20, 20, 0, 0, 0xFF0000));
    image->setPosition(20, 50);
    stage.root().addChild(image);
    SoftwareTarget target(200, 120, text);
    target.draw(stage);
    // The square covers 20 to 40 across and 50 to 70 down. The point 80,60 would be inside it if
    // the shift of 50 were applied without a lead.
    EXPECT_TRUE(near(at(target.pixels(), 30, 60), 0xFF0000)) << "drawn where it is";
    EXPECT_TRUE(isBlack(at(target.pixels(), 80, 60)));

    target.renderer().showMotionBetweenFrames(true);
    target.draw(stage);
    // Moved right by 50 and by the lead of a picture (between 4 and 34 ms).
    EXPECT_TRUE(isBlack(at(target.pixels(), 30, 60))) << "drawn where drawnTransform says";
    // The test does not know the exact lead, so it looks for the first red column and accepts 74
    // to 104. If there is no red, redFrom stays -1 and the lower bound fails.
    int redFrom = -1;
    for (int px = 0; px < 200 && redFrom < 0; ++px) {
        if (near(at(target.pixels(), px, 60), 0xFF0000)) redFrom = px;
    }
    EXPECT_GE(redFrom, 20 + 50 + 4);
    EXPECT_LE(redFrom, 20 + 50 + 34);

    target.renderer().showMotionBetweenFrames(false);
    target.draw(stage);
    EXPECT_TRUE(near(at(target.pixels(), 30, 60), 0xFF0000));
}

TEST_F(Draw, ImageShowsItsFrame) {
    Stage stage(50, 50);
    auto image = make<Image>(solidPicture(20, 20, 0, 0, 0xFF0000, 0x0000FF, 2));
    stage.root().addChild(image);
    SoftwareTarget target(50, 50, text);
    target.draw(stage);
    EXPECT_TRUE(near(at(target.pixels(), 10, 10), 0xFF0000));
    // Changed after a draw with the same target, so a red texture held for frame 0 must not be
    // shown for frame 1.
    image->setFrame(1);
    target.draw(stage);
    EXPECT_TRUE(near(at(target.pixels(), 10, 10), 0x0000FF));
}

TEST_F(Draw, RotatedSpriteWithBitmapFillCoversTheRotatedSquare) {
    // A two-colour 8 x 8 bitmap repeated over a 60 x 60 square with a black
    // outline, turned by 30 degrees about its centre.
    auto bitmap = std::make_shared<Bitmap>(8, 8);
    Picture halves;
    halves.width = halves.height = 8;
    // Four green columns, then four blue ones. Neither has any red, so the white background
    // showing through the fill is found by its red channel.
    halves.paint = [](Canvas& canvas, int) {
        canvas.fillRect({0, 0, 4, 8}, Paint::solid(0x00FF00));
        canvas.fillRect({4, 0, 4, 8}, Paint::solid(0x0000FF));
    };
    bitmap->draw(halves, 1);

    Graphics::Polygon face;
    face.points = {{-30, -30}, {30, -30}, {30, 30}, {-30, 30}};
    face.fillBitmap = bitmap;
    face.fillTransform.tx = -4;
    face.fillTransform.ty = -4;
    face.line = {1, {0x000000, 1}};

    // Quarter turns too: their cosine is a hair off zero, which the resampler
    // must not take for a texture stepped across by nothing.
    for (float degrees : {30.0f, -75.0f, 90.0f, 180.0f, 270.0f, -90.0f}) {
        Stage stage(200, 120);
        auto background = rectSprite({0, 0, 200, 120}, {0xFFFFFF, 1});
        stage.root().addChild(background);
        auto tile = make<Sprite>();
        tile->graphics().polygon(face);
        tile->setPosition(100, 60);
        tile->rotation = degrees;
        stage.root().addChild(tile);
        SoftwareTarget target(200, 120, text);
        target.draw(stage);
        const PixelBuffer px = target.pixels();
        const Vec2 centre{100, 60};

        bool sawGreen = false, sawBlue = false;
        // Steps of 4 land in the middle of the stripes, 2 pixels from a change of colour: with the
        // fill moved by -4, u = -26 is bitmap column -22, which repeats as 2, and u = -22 gives 6.
        // Stopping at 26 keeps clear of the outline at 30.
        for (float u = -26; u <= 26; u += 4) {
            for (float v = -26; v <= 26; v += 4) {
                const Rgb c = at(px, rotated({u, v}, degrees, centre));
                EXPECT_TRUE(c.r < 40 && (c.g > 200 || c.b > 200))
                    << degrees << " deg: the fill at local " << u << "," << v;
                sawGreen |= c.g > 200;
                sawBlue |= c.b > 200;
            }
        }
        EXPECT_TRUE(sawGreen && sawBlue) << degrees << " deg: the bitmap repeats";
        // Just outside each side of the square, inside its axis-aligned box.
        for (Vec2 local : {Vec2{0, -35}, Vec2{35, 0}, Vec2{0, 35}, Vec2{-35, 0}, Vec2{33, 33}, Vec2{-33, -33}}) {
            EXPECT_TRUE(near(at(px, rotated(local, degrees, centre)), 0xFFFFFF))
                << degrees << " deg: outside at local " << local.x << "," << local.y;
        }
        // The outline runs along the turned edge.
        int darkest = 255;
        // On a slant the thin outline may cover no pixel completely, so seven samples across the
        // edge are taken and the darkest counts, against 160 rather than 0. Green, blue and white
        // each have a channel at 255, so the brightest channel drops on the black line.
        for (float t = -1.5f; t <= 1.5f; t += 0.5f) {
            const Rgb c = at(px, rotated({30 + t, 10}, degrees, centre));
            darkest = std::min(darkest, std::max({c.r, c.g, c.b}));
        }
        EXPECT_LT(darkest, 160) << degrees << " deg: the outline";
    }
}

TEST_F(Draw, TurnedNodesInOneFrameEachShowTheirOwnPixels) {
    Stage stage(200, 80);
    const std::uint32_t colours[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    // The origin is the middle of the picture, so turning by 15, 40 and 65 degrees leaves the
    // middles at 40, 100 and 160. Half the diagonal is about 28.3, less than half the 60 between
    // them, so the pictures do not overlap.
    for (int i = 0; i < 3; ++i) {
        auto image = make<Image>(solidPicture(40, 40, 20, 20, colours[i]));
        image->setPosition(40 + i * 60.0f, 40);
        image->rotation = 15 + i * 25.0f;
        stage.root().addChild(image);
    }
    SoftwareTarget target(200, 80, text);
    target.draw(stage);
    const PixelBuffer px = target.pixels();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(near(at(px, 40 + i * 60, 40), colours[i])) << i;
        // About 14.1 from the middle, less than the 20 to the nearest side, so this point is
        // inside the square at whatever angle.
        EXPECT_TRUE(near(at(px, 40 + i * 60 + 10, 40 - 10), colours[i])) << i;
    }
}

TEST_F(Draw, TurnedEdgesFadeWithoutADarkSeam) {
    // White on white: any pixel darker than white is a seam of the
    // transparent border's colour showing through the filtering.
    for (float degrees : {7.0f, 33.0f, 45.0f}) {
        for (float outputScale : {1.0f, 1.5f}) {
            Stage stage(100, 100);
            stage.root().addChild(rectSprite({0, 0, 100, 100}, {0xFFFFFF, 1}));
            auto image = make<Image>(solidPicture(50, 50, 25, 25, 0xFFFFFF));
            // The fractions put the middle between pixels, so the edges are filtered at uneven
            // offsets. Half the diagonal is about 35.4, which keeps all four edges on the stage.
            image->setPosition(50.3f, 49.6f);
            image->rotation = degrees;
            stage.root().addChild(image);
            const int size = static_cast<int>(100 * outputScale);
            SoftwareTarget target(size, size, text);
            target.draw(stage);
            const PixelBuffer px = target.pixels();
            int darkest = 255;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const Rgb c = at(px, x, y);
                    darkest = std::min({darkest, c.r, c.g, c.b});
                }
            }
            EXPECT_GE(darkest, 250) << degrees << " deg, x" << outputScale;
        }
    }
}

TEST_F(Draw, NeighboursAtAnOddScaleMeetWithoutASeam) {
    // Floor strips as the puzzle lays them: scaled, each overlapping the
    // one before by a pixel. Where they meet nothing of the dark
    // background may show through.
    const float scale = 1280 / 1100.0f;
    // The origin is the lower left corner, so a strip stands on y = 50 and reaches up by 40 *
    // 1.1636 = 46.5 pixels. Row 30, read below, is well inside.
    const PictureRef strip = solidPicture(100, 40, 0, 40, 0x8B5A2B);
    Stage stage(400, 60);
    stage.root().addChild(rectSprite({0, 0, 400, 60}, {0x1A1A1A, 1}));
    const float width = 100 * scale;
    for (int k = 0; k < 3; ++k) {
        auto image = make<Image>(strip);
        image->setScale(scale);
        // A strip is 116.36 wide and the next starts after 115.36. At the first join, column 115
        // is therefore covered in full by the first strip and column 116 by the second; without
        // the overlap column 116 would be shared, and the background could show.
        image->setPosition(static_cast<float>(k) * (width - 1), 50);
        stage.root().addChild(image);
    }
    SoftwareTarget target(400, 60, text);
    target.draw(stage);
    const PixelBuffer px = target.pixels();
    // The last strip ends at 2 * 115.36 + 116.36 = 347.09. The loop ends with column 344, so the
    // free right edge, which may fade into the background, is left out.
    for (int x = 0; x < static_cast<int>(3 * (width - 1)) - 1; ++x) {
        ASSERT_TRUE(near(at(px, x, 30), 0x8B5A2B, 3)) << "at " << x;
    }
}

struct AlphaCase {
    const char* name;
    float parentAlpha, childAlpha, rotation;
    bool plainRect; // drawn as a direct fill rather than a texture
    // White over black, so the brightness is 255 times both alphas: 255 * 0.5 = 127.5 gives 128,
    // and 255 * 0.5 * 0.5 = 63.75 gives 64.
    int expected;
};

TEST_F(Draw, AlphaScalesColourDownTheTree) {
    const std::vector<AlphaCase> cases = {
        {"picture at half", 1, 0.5f, 0, false, 128},        {"parent at half", 0.5f, 1, 0, false, 128},
        {"both at half", 0.5f, 0.5f, 0, false, 64},         {"turned picture at half", 1, 0.5f, 20, false, 128},
        {"plain rectangle at half", 1, 0.5f, 0, true, 128}, {"turned rectangle at half", 0.5f, 1, 20, true, 128},
    };
    for (const AlphaCase& c : cases) {
        Stage stage(100, 100);
        auto parent = make<Container>();
        parent->alpha = c.parentAlpha;
        stage.root().addChild(parent);
        std::shared_ptr<Node> child;
        if (c.plainRect) {
            child = rectSprite({-30, -30, 60, 60}, {0xFFFFFF, 1});
        } else {
            child = make<Image>(solidPicture(60, 60, 30, 30, 0xFFFFFF));
        }
        child->setPosition(50, 50);
        child->rotation = c.rotation;
        child->alpha = c.childAlpha;
        parent->addChild(child);
        SoftwareTarget target(100, 100, text);
        target.draw(stage);
        const Rgb centre = at(target.pixels(), 50, 50);
        EXPECT_NEAR(centre.r, c.expected, 3) << c.name;
        EXPECT_NEAR(centre.g, c.expected, 3) << c.name;
    }
}

TEST_F(Draw, InvisibleNodesDrawNothing) {
    enum class Hide { Itself, Parent, ZeroAlpha };
    for (Hide hide : {Hide::Itself, Hide::Parent, Hide::ZeroAlpha}) {
        Stage stage(80, 60);
        auto parent = make<Container>();
        stage.root().addChild(parent);
        auto image = make<Image>(solidPicture(40, 30, 0, 0, 0xFFFFFF));
        image->setPosition(10, 10);
        auto sprite = rectSprite({0, 0, 20, 20}, {0x00FF00, 1});
        sprite->rotation = 10;
        auto label = make<Label>(text);
        label->setText("Tiere");
        label->setFontSize(20);
        label->setColor({0xFFFFFF, 1});
        for (const std::shared_ptr<Node>& node : std::vector<std::shared_ptr<Node>>{image, sprite, label}) {
            parent->addChild(node);
            if (hide == Hide::Itself) node->visible = false;
            if (hide == Hide::ZeroAlpha) node->alpha = 0;
        }
        // The children keep their own visible and alpha here, so only the container's flag can
        // stop them.
        if (hide == Hide::Parent) parent->visible = false;

        SoftwareTarget target(80, 60, text);
        target.draw(stage);
        const PixelBuffer px = target.pixels();
        for (int y = 0; y < px.height(); ++y) {
            for (int x = 0; x < px.width(); ++x) {
                ASSERT_TRUE(isBlack(at(px, x, y))) << "case " << static_cast<int>(hide) << " at " << x << "," << y;
            }
        }
        // Shown again, they draw: the scene is not empty by accident.
        for (const auto& node : parent->children()) {
            node->visible = true;
            node->alpha = 1;
        }
        parent->visible = true;
        // The same target has just left these nodes out, and must not go on doing so. The image
        // covers 10 to 50 across and 10 to 40 down, so 40,30 is inside it.
        target.draw(stage);
        EXPECT_TRUE(near(at(target.pixels(), 40, 30), 0xFFFFFF));
    }
}

TEST_F(Draw, LabelPixelsLieWithinItsBounds) {
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        for (float outputScale : {1.0f, 1.5f}) {
            Stage stage(320, 120);
            auto label = make<Label>(text);
            label->setText("Städte\nGelöst!");
            label->setFontSize(28);
            label->setBold(true);
            label->setColor({0xFFFFFF, 1});
            label->setTextWidth(220);
            label->setAlign(align);
            label->setPosition(40, 12);
            stage.root().addChild(label);
            const int ow = static_cast<int>(320 * outputScale), oh = static_cast<int>(120 * outputScale);
            SoftwareTarget target(ow, oh, text);
            target.draw(stage);
            const PixelBuffer px = target.pixels();

            const Rect b = label->stageBounds();
            const float slack = 1.5f;
            // Start values for a picture without ink, replaced by the first lit pixel. If none is
            // lit, the assertion on lit ends the test before they are used.
            int left = ow, right = -1, lit = 0;
            for (int y = 0; y < oh; ++y) {
                for (int x = 0; x < ow; ++x) {
                    if (isBlack(at(px, x, y))) continue;
                    ++lit;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    // From the middle of an output pixel back to stage units, in which the bounds
                    // are given: at outputScale 1.5, column 60 is 60.5 / 1.5 = 40.33.
                    const float sx = (x + 0.5f) / outputScale, sy = (y + 0.5f) / outputScale;
                    ASSERT_TRUE(sx >= b.x - slack && sx <= b.right() + slack && sy >= b.y - slack &&
                                sy <= b.bottom() + slack)
                        << "align " << static_cast<int>(align) << " x" << outputScale << ": ink at " << x << "," << y;
                }
            }
            ASSERT_GT(lit, 0);
            // The ink is placed by the alignment within the label's width.
            const float inkLeft = left / outputScale, inkRight = (right + 1) / outputScale;
            // How far the ink is from where the alignment puts it, so 0 is ideal in each case: the
            // gap at the left, the gap at the right, or the distance between the two middles. The
            // 6 units allowed leave room for the space a font puts beside its letters.
            const float wanted = align == TextAlign::Left    ? inkLeft - b.x
                                 : align == TextAlign::Right ? b.right() - inkRight
                                                             : (inkLeft + inkRight) / 2 - (b.x + b.w / 2);
            EXPECT_NEAR(wanted, 0, 6) << "align " << static_cast<int>(align) << " x" << outputScale;
        }
    }
}

} // namespace
} // namespace plonkaro
