#include "PictureProbe.h"

#include "art/PictureLibrary.h"
#include "platform/raster/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

namespace plonkaro {
namespace {

using test_support::alphaAt;
using test_support::brightnessIn;
using test_support::coveredShare;
using test_support::luma;
using test_support::meanDifference;

constexpr float kScales[] = {0.5f, 1.0f, 2.7f};

// --- Every picture --------------------------------------------------------

class EveryPicture : public testing::TestWithParam<std::tuple<std::string, float>> {
protected:
    TextEngine text_;
    PictureLibrary library_;
};

TEST_P(EveryPicture, PaintsEveryFrameVisiblyAndInsideItsSize) {
    const auto& [name, scale] = GetParam();
    const PictureRef picture = library_.get(name);
    for (int frame = 0; frame < picture->frameCount; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const PixelBuffer pixels = rasterize(*picture, scale, frame, &text_);
        ASSERT_EQ(pixels.width(), static_cast<int>(std::ceil(picture->width * scale)));
        ASSERT_EQ(pixels.height(), static_cast<int>(std::ceil(picture->height * scale)));
        EXPECT_GT(coveredShare(pixels), 0.05) << "hardly anything painted";

        const test_support::PaintedWithMargin painted = test_support::paintWithMargin(*picture, scale, frame, text_);
        EXPECT_LE(test_support::strongestAlphaOutside(painted), 8) << "paint spills over the picture's edge";
    }
}

std::string pictureCaseName(const testing::TestParamInfo<EveryPicture::ParamType>& info) {
    const float scale = std::get<1>(info.param);
    return std::get<0>(info.param) + "_at_" + std::to_string(static_cast<int>(std::lround(scale * 10))) + "_tenths";
}

INSTANTIATE_TEST_SUITE_P(AllNamesAndScales, EveryPicture,
                         testing::Combine(testing::ValuesIn(PictureLibrary().names()), testing::ValuesIn(kScales)),
                         pictureCaseName);

// --- Letter faces ---------------------------------------------------------

class LetterFaces : public testing::Test {
protected:
    PixelBuffer face(char letter, float scale = 1) const {
        return rasterize(*library_.get(std::string("Buchstabe") + letter), scale, 0, &text_);
    }
    TextEngine text_;
    PictureLibrary library_;
};

TEST_F(LetterFaces, FillTheirSquareToEveryEdge) {
    // The playfield turns each face into the fill of a rotated square;
    // a see-through edge would show as a dark seam inside the outline.
    for (float scale : kScales) {
        for (char letter : {'A', 'M', 'Z'}) {
            SCOPED_TRACE(std::string(1, letter) + " at " + std::to_string(scale));
            const PixelBuffer pixels = face(letter, scale);
            const int w = pixels.width(), h = pixels.height();
            int seeThrough = 0;
            for (int i = 0; i < w; ++i) seeThrough += (alphaAt(pixels, i, 0) < 255) + (alphaAt(pixels, i, h - 1) < 255);
            for (int i = 0; i < h; ++i) seeThrough += (alphaAt(pixels, 0, i) < 255) + (alphaAt(pixels, w - 1, i) < 255);
            EXPECT_EQ(seeThrough, 0);
            EXPECT_EQ(coveredShare(pixels, 255), 1.0);
        }
    }
}

// Where the dark letter lies on the light wood, in design units.
struct InkBox {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    double share = 0;
};
InkBox inkOf(const PixelBuffer& pixels) {
    InkBox box;
    long ink = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if (luma(pixels.at(x, y)) >= 90) continue;
            ++ink;
            box.left = std::min(box.left, float(x));
            box.right = std::max(box.right, float(x + 1));
            box.top = std::min(box.top, float(y));
            box.bottom = std::max(box.bottom, float(y + 1));
        }
    }
    box.share = double(ink) / (double(pixels.width()) * pixels.height());
    return box;
}

TEST_F(LetterFaces, ShowALargeDarkLetterInTheMiddleOfLightWood) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        SCOPED_TRACE(std::string(1, letter));
        const PixelBuffer pixels = face(letter, 2);
        const InkBox ink = inkOf(pixels);
        ASSERT_GT(ink.share, 0.04);
        EXPECT_LT(ink.share, 0.45);
        const float units = 2; // pixels per design unit
        EXPECT_NEAR((ink.left + ink.right) / 2 / units, 50, 6);
        // Capitals stand between the same two lines, centred on the tile;
        // J and Q reach below it.
        EXPECT_NEAR(ink.top / units, 50 - 0.73f * 64 / 2, 4);
        if (letter != 'J' && letter != 'Q') {
            EXPECT_NEAR((ink.top + ink.bottom) / 2 / units, 50, 4);
        }
        EXPECT_GT((ink.bottom - ink.top) / units, 40) << "letter too small";
        EXPECT_LT((ink.bottom - ink.top) / units, 64);
        // The wood round the letter is light.
        EXPECT_GT(brightnessIn(pixels, 20, 20, 40, 40).mean, 170);
    }
}

// The share of pixels dark in one face and light in the other: the
// letters themselves, not the grain of the wood, must tell the faces apart.
double inkDifference(const PixelBuffer& a, const PixelBuffer& b) {
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differing += (luma(a.at(x, y)) < 90) != (luma(b.at(x, y)) < 90);
    return double(differing) / (double(a.width()) * a.height());
}

TEST_F(LetterFaces, DifferFromEachOther) {
    std::vector<PixelBuffer> faces;
    for (char letter = 'A'; letter <= 'Z'; ++letter) faces.push_back(face(letter));
    for (std::size_t i = 0; i < faces.size(); ++i) {
        for (std::size_t j = i + 1; j < faces.size(); ++j) {
            EXPECT_GT(inkDifference(faces[i], faces[j]), 0.004)
                << char('A' + i) << " and " << char('A' + j) << " look alike";
        }
    }
}

// --- Particular pictures --------------------------------------------------

class Pictures : public testing::Test {
protected:
    PixelBuffer paint(const std::string& name, float scale = 1, int frame = 0) const {
        return rasterize(*library_.get(name), scale, frame, &text_);
    }
    TextEngine text_;
    PictureLibrary library_;
};

TEST_F(Pictures, FloorIsSolidDarkerThanTheTilesAndJoinsSeamlesslySideBySide) {
    const double tileBrightness = brightnessIn(paint("BuchstabeA"), 0, 0, 100, 100).mean;
    for (float scale : {1.0f, 2.7f}) {
        SCOPED_TRACE(scale);
        const PixelBuffer floor = paint("bg1", scale);
        // Every whole pixel row is solid: the floor hides what is behind it.
        const int wholeRows = static_cast<int>(std::floor(125 * scale));
        for (int y = 0; y < wholeRows; y += 3)
            for (int x = 0; x < floor.width(); x += 3) ASSERT_EQ(alphaAt(floor, x, y), 255) << x << "," << y;
        EXPECT_LT(brightnessIn(floor, 0, 0, floor.width(), floor.height()).mean, tileBrightness - 60);

        // Strips are laid one unit overlapping, so the last column of one
        // meets the first of the next; they must look alike all the way down.
        const int w = floor.width(), h = floor.height();
        double edgeDifference = 0, innerDifference = 0;
        for (int y = 0; y < h; ++y) {
            for (int c = 0; c < 3; ++c) {
                edgeDifference += std::abs(int(floor.at(0, y)[c]) - int(floor.at(w - 1, y)[c]));
                innerDifference += std::abs(int(floor.at(w / 2, y)[c]) - int(floor.at(w / 2 + w / 8, y)[c]));
            }
        }
        edgeDifference /= 3.0 * h;
        innerDifference /= 3.0 * h;
        EXPECT_LT(edgeDifference, 6.0);
        // A control, to show the measure sees the floor's pattern at all.
        EXPECT_GT(innerDifference, edgeDifference);
    }
}

TEST_F(Pictures, SpinnerFramesAreOneImageTurnedByATwelfthEach) {
    const PictureRef spinner = library_.get("loading");
    std::vector<PixelBuffer> frames;
    for (int frame = 0; frame < spinner->frameCount; ++frame) frames.push_back(paint("loading", 1, frame));
    for (int k = 0; k < spinner->frameCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(meanDifference(frames[k], frames[(k + 1) % 12]), 1.0);
        // Three frames on, the picture is turned a quarter clockwise about its centre.
        const PixelBuffer& now = frames[k];
        const PixelBuffer& later = frames[(k + 3) % 12];
        double difference = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) difference += std::abs(int(now.at(x, y)[3]) - int(later.at(99 - y, x)[3]));
        EXPECT_LT(difference / 10000, 2.0);
    }
}

// Where the views print over a picture, the picture stays calm.
struct CalmArea {
    const char* picture;
    int x0, y0, x1, y1; // design units
};

TEST_F(Pictures, AreasUnderPrintedTextAreCalm) {
    const CalmArea areas[] = {
        {"wonbox", 80, 140, 340, 300},
        {"recordwonbox", 80, 140, 340, 300},
        {"tiereBox", 40, 172, 260, 232},
        {"sportBox", 40, 172, 260, 232},
        {"nahrungBox", 40, 172, 260, 232},
        {"staedteBox", 40, 172, 260, 232},
        {"tiereBoxGeloest", 40, 172, 260, 232},
        {"sportBoxGeloest", 40, 172, 260, 232},
        {"nahrungBoxGeloest", 40, 172, 260, 232},
        {"staedteBoxGeloest", 40, 172, 260, 232},
    };
    for (const CalmArea& area : areas) {
        SCOPED_TRACE(area.picture);
        const PixelBuffer pixels = paint(area.picture, 1);
        const test_support::Brightness brightness = brightnessIn(pixels, area.x0, area.y0, area.x1, area.y1);
        EXPECT_LT(brightness.spread, 6.0);
        for (int y = area.y0; y < area.y1; y += 7)
            for (int x = area.x0; x < area.x1; x += 7) ASSERT_EQ(alphaAt(pixels, x, y), 255) << x << "," << y;
    }
}

TEST_F(Pictures, VariantsAreEasyToTellApart) {
    EXPECT_GT(meanDifference(paint("soundAn"), paint("soundAus")), 8.0);
    EXPECT_GT(meanDifference(paint("tiereBox"), paint("tiereBoxGeloest")), 8.0);
    EXPECT_GT(meanDifference(paint("wonbox"), paint("recordwonbox")), 8.0);
}

} // namespace
} // namespace plonkaro
