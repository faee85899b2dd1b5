/*
 * Paints one picture twice, directly with paintPicture and through a PaintBatch, and demands
 * identical bytes at three scales. The batch collects pictures with addPicture, does the work in
 * paint and hands over the results in take, which leaves it empty. A copy of the picture without a
 * paint function goes through the same batch to show that it yields a clear raster.
 */
#include "platform/raster/Text.h"
#include "platform/render/ContentRaster.h"
#include "platform/render/PaintBatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace plonkaro {
namespace {

// A picture large enough to be painted in several bands, with shapes and
// text that cross the bands' edges.
PictureRef bandedPicture() {
    auto p = std::make_shared<Picture>();
    p->width = 900;
    p->height = 400;
    p->originX = 30;
    p->originY = 10;
    // The translucent circles and outline would come out stronger in a row painted by two bands,
    // and the gradients would jump if a band started them from its own top instead of the
    // picture's.
    p->paint = [](Canvas& c, int) {
        c.fillRect({0, 0, 900, 400}, Paint::linear({0, 0}, {0, 400}, {0x3070C0, 1}, {0xC0E0F0, 1}));
        c.fillRect({0, 0, 900, 400}, Paint::radial({700, 90}, 300, {0xFFFFFF, 0.6f}, {0xFFFFFF, 0}));
        for (int i = 0; i < 7; ++i)
            c.fillCircle({60.0f + i * 120.0f, 100.0f + i * 40.0f}, 55, Paint::solid(0xE05020, 0.7f));
        c.stroke(Path::roundedRect({20, 20, 860, 360}, 40), 6, {0x102030, 0.8f});
        c.drawText("Bänder", {450, 150}, 90, true, {0xFFFFFF, 1}, TextAlign::Center);
    };
    return p;
}

// The size checks come first, so memcmp runs just for equal sizes. Its length is taken from a
// alone and relies on equal sizes having equal pitches. The cast makes the product a size_t.
bool samePixels(const PixelBuffer& a, const PixelBuffer& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.pitch()) * a.height()) == 0;
}

TEST(PaintBatch, PaintsInBandsOnSeveralThreadsExactlyAsInOneGo) {
    TextEngine text;
    const PictureRef picture = bandedPicture();
    // The copy keeps size and origin but is a separate Picture object, so the batch keeps it apart
    // from the original, whereas the same PictureRef at the same scale is merged.
    const auto blank = std::make_shared<Picture>(*picture);
    blank->paint = nullptr;
    for (float scale : {0.4f, 1.3f, 2.1f}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const Raster alone = paintPicture(*picture, 0, scale, text);

        PaintBatch batch(text);
        batch.addPicture(picture, 0, scale);
        batch.addPicture(picture, 0, scale); // twice: painted once
        batch.addPicture(blank, 0, scale);
        batch.paint();
        const std::vector<PaintBatch::Painted> painted = batch.take();
        // Three additions give two results, in the order they were added. This has to be an ASSERT
        // because both entries are indexed below.
        ASSERT_EQ(painted.size(), 2u);
        EXPECT_TRUE(batch.empty());
        EXPECT_EQ(painted[0].raster.topLeft.x, alone.topLeft.x);
        EXPECT_EQ(painted[0].raster.topLeft.y, alone.topLeft.y);
        EXPECT_TRUE(samePixels(painted[0].raster.pixels, alone.pixels)) << "the bands differ from one painting";
        // The frame stays clear however the bands fall.
        const PixelBuffer& px = painted[0].raster.pixels;
        // Holds the highest alpha found in the outermost rows and columns. The opaque gradient
        // covers the whole 900 x 400 picture, so zero here means the raster has a transparent
        // margin around it.
        int frameAlpha = 0;
        for (int x = 0; x < px.width(); ++x)
            frameAlpha = std::max({frameAlpha, int(px.at(x, 0)[3]), int(px.at(x, px.height() - 1)[3])});
        for (int y = 0; y < px.height(); ++y)
            frameAlpha = std::max({frameAlpha, int(px.at(0, y)[3]), int(px.at(px.width() - 1, y)[3])});
        EXPECT_EQ(frameAlpha, 0);
        // Nothing to paint is painted as nothing.
        const PixelBuffer& empty = painted[1].raster.pixels;
        EXPECT_EQ(empty.width(), px.width());
        // The flag also stands in both loop conditions, so the search ends at the first pixel that
        // is not transparent.
        bool clear = true;
        for (int y = 0; y < empty.height() && clear; ++y)
            for (int x = 0; x < empty.width() && clear; ++x) clear = empty.at(x, y)[3] == 0;
        EXPECT_TRUE(clear);
    }
}

} // namespace
} // namespace plonkaro
