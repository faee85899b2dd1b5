/*
 * Checks the built-in drawings and the pictograms painted from them. Two tests look at data: each
 * drawing must be found by its name and read, each path a pictogram draws needs a paint with
 * coats, and each drawing must belong to a pictogram. The last test paints on a canvas and
 * measures alpha, because complete data can still land in the wrong place or size.
 */
#include "art/ArtFiles.h"
#include "art/Pictograms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace plonkaro::art {
namespace {

TEST(Pictograms, EveryDrawingIsBuiltInAndReads) {
    ASSERT_FALSE(artFiles().empty());
    for (const ArtFile& file : artFiles()) {
        SCOPED_TRACE(std::string(file.name));
        EXPECT_EQ(artFile(file.name), file.text);
        const auto drawing = readDrawing(file.text);
        // Must stop the test here, since the next check dereferences the drawing.
        ASSERT_TRUE(drawing.has_value()) << "the drawing does not read";
        EXPECT_FALSE(drawing->empty());
    }
    EXPECT_TRUE(artFile("no such file.svg").empty());
}

TEST(Pictograms, PaintEveryPathOfTheirDrawingsAndUseEveryDrawing) {
    const std::vector<PictogramParts> parts = pictogramParts(palette::animals);
    for (const PictogramParts& p : parts) {
        SCOPED_TRACE(std::string(p.file));
        const auto drawing = readDrawing(artFile(p.file));
        ASSERT_TRUE(drawing.has_value()) << "no such drawing, or it does not read";
        for (const DrawingPath& path : *drawing) {
            const PathPaint* paint = paintFor(p.paints, path.id);
            // A path id with no entry and an entry with no coats both fail here.
            EXPECT_TRUE(paint && !paint->coats.empty()) << path.id << " has no paint, so it would not show";
        }
    }
    for (const ArtFile& file : artFiles()) {
        const bool used =
            std::any_of(parts.begin(), parts.end(), [&](const PictogramParts& p) { return p.file == file.name; });
        EXPECT_TRUE(used) << file.name << " is built in but no pictogram paints it";
    }
}

using Painter = void (*)(Canvas&, Vec2, float, Color);

TEST(Pictograms, StayInsideTheirCircleAndFillMuchOfIt) {
    // A drawing outside its frame (in pixels rather than in units of the
    // radius, say) would spill over the medallion or vanish.
    constexpr float kRadius = 40;
    constexpr Vec2 kCenter{50, 50};
    const struct {
        const char* name;
        Painter paint;
    } pictograms[] = {{"lion", lionHead}, {"football", football}, {"apple", apple}, {"skyline", skyline}};
    for (const auto& p : pictograms) {
        SCOPED_TRACE(p.name);
        Canvas canvas(100, 100);
        p.paint(canvas, kCenter, kRadius, palette::sport);
        const PixelBuffer& px = canvas.pixels();
        int strongestOutside = 0;
        long covered = 0, insideCircle = 0;
        for (int y = 0; y < px.height(); ++y) {
            for (int x = 0; x < px.width(); ++x) {
                // Measured from the pixel's middle: pixel (0, 50) lies about 49.5 from the centre.
                const float d = std::hypot(x + 0.5f - kCenter.x, y + 0.5f - kCenter.y);
                const int alpha = px.at(x, y)[3];
                // Pixels between 40 and 41 from the centre count in neither measure, which leaves
                // the rim room for anti-aliasing.
                if (d > kRadius + 1) strongestOutside = std::max(strongestOutside, alpha);
                if (d <= kRadius) {
                    ++insideCircle;
                    covered += alpha >= 128;
                }
            }
        }
        EXPECT_EQ(strongestOutside, 0);
        // The circle holds about 5027 pixels, so roughly 2011 or more must be at least half
        // opaque.
        EXPECT_GT(static_cast<double>(covered) / static_cast<double>(insideCircle), 0.4);
    }
}

} // namespace
} // namespace plonkaro::art
