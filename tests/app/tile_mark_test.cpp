// The bar that marks the foot of every tile's letter: it must be there on
// every face at every size the game paints, on the lower edge only, apart
// from the letter, and it must still show where the foot is when the tile
// lies turned on the playfield.

#include "art/ArtCatalogue.h"
#include "art/Looks.h"
#include "art/PictureLibrary.h"
#include "platform/display/Label.h"
#include "platform/display/Stage.h"
#include "platform/raster/Text.h"
#include "platform/render/SoftwareTarget.h"
#include "views/TileFaces.h"
#include "views/userData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>

namespace plonkaro {
namespace {

float luma(const std::uint8_t* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

struct PixelRect {
    int x0, y0, x1, y1;
};

// The whole pixels inside a rectangle of pixels shrunk by `inset` each
// side; where that leaves none across, the one pixel row or column at its
// middle.
PixelRect wholePixels(float x0, float y0, float x1, float y1, float inset) {
    auto span = [inset](float a, float b) {
        int lo = static_cast<int>(std::ceil(a + inset)), hi = static_cast<int>(std::floor(b - inset));
        if (hi <= lo) {
            lo = static_cast<int>(std::floor((a + b) / 2));
            hi = lo + 1;
        }
        return std::pair{lo, hi};
    };
    const auto [left, right] = span(x0, x1);
    const auto [top, bottom] = span(y0, y1);
    return {left, top, right, bottom};
}

// A rectangle of design units on a face of `side` pixels, shrunk by
// `inset` design units each side.
PixelRect pixelsOf(Rect r, float side, float inset = 0) {
    const float k = side / 100;
    return wholePixels(r.x * k, r.y * k, r.right() * k, r.bottom() * k, inset * k);
}

float meanLuma(const PixelBuffer& pixels, PixelRect r) {
    double sum = 0;
    long n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++n) sum += luma(pixels.at(x, y));
    return n ? static_cast<float>(sum / n) : 0;
}

float darkestLuma(const PixelBuffer& pixels, PixelRect r) {
    float darkest = 255;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) darkest = std::min(darkest, luma(pixels.at(x, y)));
    return darkest;
}

// The bar's place turned onto each edge of a face: bottom, left, top,
// right, the order in which a clockwise quarter turn carries it round.
std::array<Rect, 4> markOnEveryEdge() {
    const Rect m = art::baselineMarkArea({0, 0, 100, 100});
    // Turning the face by a quarter clockwise about its centre takes (x, y)
    // to (100 - y, x).
    const Rect left{100 - m.bottom(), m.x, m.h, m.w};
    const Rect top{100 - m.right(), 100 - m.bottom(), m.w, m.h};
    const Rect right{m.y, 100 - m.right(), m.h, m.w};
    return {m, left, top, right};
}

// The sizes at which the game paints faces: a small phone's stage 480
// pixels wide, the desktop's 1280, and a stage as wide as a 4K screen.
constexpr float kScales[] = {480.0f / 1100, 1280.0f / 1100, 3840.0f / 1100};

class MarkedFaces : public ::testing::Test {
protected:
    PictureRef letter(char c) const { return library_.get(std::string("Buchstabe") + c); }
    TextEngine text_;
    PictureLibrary library_;
    TileFaces faces_{text_};
};

TEST_F(MarkedFaces, EveryFaceCarriesTheBarOnItsLowerEdgeOnlyClearOfItsLetter) {
    const std::array<Rect, 4> edges = markOnEveryEdge();
    for (const float scale : kScales) {
        const int side = TileFaces::sideFor(scale);
        for (char c = 'A'; c <= 'Z'; ++c) {
            SCOPED_TRACE(std::string(1, c) + " at " + std::to_string(side) + " px");
            const PixelBuffer& face = faces_.face(*letter(c), side, scale)->pixels();
            const PixelRect bar = pixelsOf(edges[0], static_cast<float>(side), 2);
            ASSERT_GT(bar.x1, bar.x0);
            ASSERT_GT(bar.y1, bar.y0);
            const float barLuma = meanLuma(face, bar);
            // Darker than the wood, lighter than the ink of the letter.
            EXPECT_GT(darkestLuma(face, bar), 90) << "the bar is as dark as the letter";
            for (int edge = 1; edge < 4; ++edge) {
                const PixelRect elsewhere =
                    pixelsOf(edges[static_cast<std::size_t>(edge)], static_cast<float>(side), 2);
                EXPECT_GT(meanLuma(face, elsewhere), barLuma + 45) << "edge " << edge << " looks marked too";
            }
        }
    }
}

TEST_F(MarkedFaces, TheBarLeavesTheLetterAndTheWoodAroundItAsTheyWere) {
    // The same face painted without the bar: only the bar's own place,
    // with a pixel of smoothing round it, may differ.
    const Rect markArea = art::baselineMarkArea({0, 0, 100, 100});
    for (const float scale : kScales) {
        const int side = TileFaces::sideFor(scale);
        for (char c = 'A'; c <= 'Z'; ++c) {
            SCOPED_TRACE(std::string(1, c) + " at " + std::to_string(side) + " px");
            const std::string text(1, c);
            const auto seed = static_cast<std::uint32_t>(c - 'A' + 1);
            Bitmap plain(side, side);
            plain.draw(art::still("plain", 100, 100,
                                  [&](Canvas& canvas) {
                                      art::woodFace(canvas, {0, 0, 100, 100}, seed);
                                      art::tileLetter(canvas, {0, 0, 100, 100}, text);
                                  }),
                       scale, true, &text_);
            const PixelBuffer& marked = faces_.face(*letter(c), side, scale)->pixels();
            const float pixel = 100.0f / static_cast<float>(side);
            const PixelRect around = pixelsOf(markArea, static_cast<float>(side), -pixel);
            const PixelRect bar = pixelsOf(markArea, static_cast<float>(side));
            int changedOutside = 0, inkUnderBar = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const bool inBar = x >= around.x0 && x < around.x1 && y >= around.y0 && y < around.y1;
                    const bool same = std::equal(marked.at(x, y), marked.at(x, y) + 4, plain.pixels().at(x, y));
                    if (!inBar && !same) ++changedOutside;
                    const bool underBar = x >= bar.x0 && x < bar.x1 && y >= bar.y0 && y < bar.y1;
                    if (underBar && luma(plain.pixels().at(x, y)) < 90) ++inkUnderBar;
                }
            }
            EXPECT_EQ(changedOutside, 0);
            EXPECT_EQ(inkUnderBar, 0) << "the bar would cover part of the letter";
        }
    }
}

// The letters that read as others when turned, each at the four ways a
// tile comes to rest, drawn as the playfield draws its tiles, on a small
// phone's stage and on the desktop's: the bar shows the letter's foot in
// every one, also when the stage is shown in a window half its size or
// three times larger, as on a 4K screen. The pictures are kept as
// turned-letters-<side>px.png in the folder the test runs in.
class TurnedTiles : public MarkedFaces, public ::testing::WithParamInterface<float> {};

TEST_P(TurnedTiles, ShowTheLettersFootByTheBar) {
    const std::string letters = "NZMWEILBDPQUS";
    const float scale = GetParam();
    const int side = TileFaces::sideFor(scale);
    const float pitch = std::round(static_cast<float>(side) * 1.3f), labels = 30 + 2.0f * static_cast<float>(side) / 3;
    const float margin = std::round(static_cast<float>(side) / 5);
    Stage stage(static_cast<int>(labels + pitch * static_cast<float>(letters.size()) + margin),
                static_cast<int>(pitch * 4 + 2 * margin));
    auto background = make<Sprite>();
    background->graphics().fillRect({0, 0, static_cast<float>(stage.width()), static_cast<float>(stage.height())},
                                    {0x1A1A1A, 1});
    stage.root().addChild(background);

    const float half = 50 * scale / physics::kPixelsPerMetre;
    const std::vector<b2Vec2> square{{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    std::vector<Vec2> centres;
    for (int turn = 0; turn < 4; ++turn) {
        const float y = margin + pitch * (static_cast<float>(turn) + 0.5f);
        auto label = make<Label>(text_);
        label->setText(std::to_string(turn * 90) + "°");
        label->setFontSize(static_cast<float>(side) / 4);
        label->setBold(true);
        label->setColor({0xF7E2B4, 1});
        label->setPosition(margin, y - static_cast<float>(side) / 6);
        stage.root().addChild(label);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            auto tile =
                make<userData>(static_cast<std::int32_t>(i), square, faces_.face(*letter(letters[i]), side, scale));
            const Vec2 centre{labels + pitch * (static_cast<float>(i) + 0.5f), y};
            tile->setPosition(centre.x, centre.y);
            tile->rotation = static_cast<float>(turn * 90);
            stage.root().addChild(tile);
            centres.push_back(centre);
        }
    }

    const std::array<Rect, 4> edges = markOnEveryEdge();
    for (const float z : {0.5f, 1.0f, 3.0f}) {
        SoftwareTarget target(static_cast<int>(static_cast<float>(stage.width()) * z),
                              static_cast<int>(static_cast<float>(stage.height()) * z), text_);
        target.draw(stage);
        const PixelBuffer shot = target.pixels();
        if (z == 1) {
            const auto file = std::filesystem::current_path() / ("turned-letters-" + std::to_string(side) + "px.png");
            ASSERT_TRUE(target.savePng(file));
            std::cout << "turned letters: " << file.string() << "\n";
        }
        const float k = static_cast<float>(side) / 100; // pixels per design unit of the face
        for (int turn = 0; turn < 4; ++turn) {
            for (std::size_t i = 0; i < letters.size(); ++i) {
                SCOPED_TRACE(std::string(1, letters[i]) + " turned by " + std::to_string(turn * 90) + ", shown at " +
                             std::to_string(z));
                const Vec2 c = centres[static_cast<std::size_t>(turn) * letters.size() + i];
                std::array<float, 4> edgeLuma{};
                for (std::size_t edge = 0; edge < 4; ++edge) {
                    // The bar's place on that edge, on the drawn picture,
                    // less a fifth of its thickness all round.
                    const Rect r = edges[edge];
                    const float inset = std::min(r.w, r.h) * k * z / 5;
                    const float x0 = (c.x - static_cast<float>(side) / 2 + r.x * k) * z;
                    const float y0 = (c.y - static_cast<float>(side) / 2 + r.y * k) * z;
                    edgeLuma[edge] = meanLuma(shot, wholePixels(x0, y0, x0 + r.w * k * z, y0 + r.h * k * z, inset));
                }
                // A clockwise quarter turn carries the foot from the bottom to the left, and so on.
                const std::size_t foot = static_cast<std::size_t>(turn);
                for (std::size_t edge = 0; edge < 4; ++edge) {
                    if (edge != foot) {
                        EXPECT_GT(edgeLuma[edge], edgeLuma[foot] + 45) << "edge " << edge;
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneAndDesktopStage, TurnedTiles, ::testing::Values(480.0f / 1100, 1280.0f / 1100),
                         [](const auto& paramInfo) {
                             return std::to_string(TileFaces::sideFor(paramInfo.param)) + "px";
                         });

} // namespace
} // namespace plonkaro
