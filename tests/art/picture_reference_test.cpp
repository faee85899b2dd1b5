// Every named picture, painted now, against the way it was painted when its
// reference was made: pixel by pixel, within a small tolerance. A change to
// the painting (a faster path, a different order of work) must not change
// what the player sees; one that is meant to change a picture makes its
// references again.
//
// The references live in tests/art/reference/, one PNG per picture, frame
// and size: <name>_f<frame>_<side>px.png, each picture scaled so that its
// longer side is <side> pixels. To paint them again from today's art (all of
// them, or only the tile faces with --gtest_filter='*PictureReference*Buchstabe*'):
//
//   PLONKARO_WRITE_ART_REFERENCES=1 build/art_tests --gtest_filter='*PictureReference*'
//
// then look at the changed files before committing them.

#include "ReferencePng.h"

#include "art/PictureLibrary.h"
#include "platform/raster/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>

namespace plonkaro {
namespace {

// The longer side of each reference, in pixels: one small enough that every
// edge is a few pixels of anti-aliasing, one large enough to show detail.
constexpr int kSides[] = {96, 288};

// A pixel differs when a channel of its premultiplied colour is off by more
// than this (of 255): rounding in a different order of work stays below it.
constexpr int kChannelTolerance = 4;
// The share of a picture's pixels that may differ: a few edge pixels where
// a sampling position moved, never a shape, a gradient or a colour.
constexpr double kDifferingShare = 0.002;

const std::filesystem::path kReferenceDir = std::filesystem::path(PLONKARO_SOURCE_DIR) / "tests/art/reference";

bool writingReferences() {
    const char* v = std::getenv("PLONKARO_WRITE_ART_REFERENCES");
    return v && *v && std::string(v) != "0";
}

float scaleFor(const Picture& picture, int side) {
    return static_cast<float>(side) / std::max(picture.width, picture.height);
}

std::filesystem::path referenceFile(const std::string& name, int frame, int side) {
    return kReferenceDir / (name + "_f" + std::to_string(frame) + "_" + std::to_string(side) + "px.png");
}

int premultiplied(const std::uint8_t* p, int channel) { return channel == 3 ? p[3] : (p[channel] * p[3] + 127) / 255; }

struct Comparison {
    long differing = 0;
    int largest = 0; // the largest channel difference anywhere
    int worstX = 0, worstY = 0;
};

Comparison compare(const PixelBuffer& painted, const PixelBuffer& reference) {
    Comparison c;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            int off = 0;
            for (int ch = 0; ch < 4; ++ch) {
                off = std::max(off,
                               std::abs(premultiplied(painted.at(x, y), ch) - premultiplied(reference.at(x, y), ch)));
            }
            if (off > kChannelTolerance) ++c.differing;
            if (off > c.largest) {
                c.largest = off;
                c.worstX = x;
                c.worstY = y;
            }
        }
    }
    return c;
}

class PictureReference : public testing::TestWithParam<std::tuple<std::string, int>> {
protected:
    TextEngine text_;
    PictureLibrary library_;
};

TEST_P(PictureReference, PaintsAsItsReference) {
    const auto& [name, side] = GetParam();
    const PictureRef picture = library_.get(name);
    const float scale = scaleFor(*picture, side);
    for (int frame = 0; frame < picture->frameCount; ++frame) {
        const PixelBuffer painted = rasterize(*picture, scale, frame, &text_);
        const std::filesystem::path file = referenceFile(name, frame, side);
        if (writingReferences()) {
            std::filesystem::create_directories(kReferenceDir);
            test_support::writePng(painted, file);
            continue;
        }
        const auto reference = test_support::readPng(file);
        ASSERT_TRUE(reference) << name << ": no reference " << file << " (PLONKARO_WRITE_ART_REFERENCES=1 makes it)";
        ASSERT_EQ(painted.width(), reference->width()) << name << " frame " << frame << ": width changed";
        ASSERT_EQ(painted.height(), reference->height()) << name << " frame " << frame << ": height changed";
        const Comparison c = compare(painted, *reference);
        const long pixels = static_cast<long>(painted.width()) * painted.height();
        EXPECT_LE(static_cast<double>(c.differing), kDifferingShare * static_cast<double>(pixels))
            << name << " frame " << frame << " at " << side << " px: " << c.differing << " of " << pixels
            << " pixels differ by more than " << kChannelTolerance << "; the largest difference is " << c.largest
            << " at (" << c.worstX << ", " << c.worstY << ")";
    }
}

std::string referenceCaseName(const testing::TestParamInfo<PictureReference::ParamType>& info) {
    return std::get<0>(info.param) + "_" + std::to_string(std::get<1>(info.param)) + "px";
}

INSTANTIATE_TEST_SUITE_P(EveryPictureAtTwoSizes, PictureReference,
                         testing::Combine(testing::ValuesIn(PictureLibrary().names()), testing::ValuesIn(kSides)),
                         referenceCaseName);

} // namespace
} // namespace plonkaro
