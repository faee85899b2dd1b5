/*
 * Checks that painted pictures are stored by a keeper and copied back later instead of being
 * painted again. A counter in the paint function tells a copy from a fresh painting, and pixel
 * comparison shows that both look the same. Some tests run one picture through a PaintBatch and
 * hand the result over themselves; another lets the renderer choose the moment over several draws.
 * In both, a second run with the same MemoryKeeper stands for the next start.
 */
#include "platform/raster/Text.h"
#include "platform/render/ContentRaster.h"
#include "platform/render/KeptPictures.h"
#include "platform/render/PaintBatch.h"
#include "platform/render/SoftwareTarget.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace plonkaro {
namespace {

// Keeps copies in memory, as the page's cache does between starts. A read
// that fails leaves what it may: here, scribbles over all of body.
class MemoryKeeper final : public PictureKeeper {
public:
    std::map<std::string, std::vector<std::uint8_t>> kept;

    bool read(const std::string& key, std::span<std::uint8_t> body, std::span<std::uint8_t> trailer) override {
        const auto found = kept.find(key);
        // The stored size must match exactly, or the two copies below would read past the end of
        // it. A copy cut short is refused here, before its content is looked at.
        if (found == kept.end() || found->second.size() != body.size() + trailer.size()) {
            std::fill(body.begin(), body.end(), std::uint8_t{0xA7});
            return false;
        }
        std::memcpy(body.data(), found->second.data(), body.size());
        std::memcpy(trailer.data(), found->second.data() + body.size(), trailer.size());
        return true;
    }
    // Only a flag: keep() stores even when closed. A caller that fails to ask keeping() first
    // therefore shows up as an extra entry in kept.
    bool closed = false;
    bool keeping() const override { return !closed; }
    void close() override { closed = true; }
    void keep(const std::string& key, std::span<const std::uint8_t> body,
              std::span<const std::uint8_t> trailer) override {
        std::vector<std::uint8_t>& bytes = kept[key];
        // Replaces what was stored under the key, so a damaged copy gives way to the new one. The
        // trailer goes straight after the body, where read() expects it.
        bytes.assign(body.begin(), body.end());
        bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    }
};

// A picture that counts how often it is painted.
PictureRef countedPicture(int& paints) {
    auto p = std::make_shared<Picture>();
    p->name = "counted";
    p->width = 300;
    p->height = 200;
    // Holds a reference to the caller's counter, which must outlive every painting of this
    // picture.
    p->paint = [&paints](Canvas& c, int) {
        ++paints;
        // Partly transparent towards the bottom, so bytes left in the buffer by a failed read
        // would show through if it were not cleared before painting.
        c.fillRect({0, 0, 300, 200}, Paint::linear({0, 0}, {0, 200}, {0x3070C0, 1}, {0xC0E0F0, 0.5f}));
        c.fillCircle({150, 100}, 70, Paint::solid(0xE05020, 0.7f));
    };
    return p;
}

bool samePixels(const PixelBuffer& a, const PixelBuffer& b) {
    // The sizes are compared first because the byte count comes from a alone. Equal widths are
    // taken to mean equal pitch.
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.pitch()) * a.height()) == 0;
}

PaintBatch::Painted paintWith(PictureKeeper& keeper, const TextEngine& text, const PictureRef& picture, float scale) {
    PaintBatch batch(text);
    batch.keepPicturesIn(&keeper);
    batch.addPicture(picture, 0, scale);
    batch.paint();
    std::vector<PaintBatch::Painted> painted = batch.take();
    EXPECT_EQ(painted.size(), 1u);
    // Must come before the return, which moves the pixels out of painted. The at() throws if the
    // batch gave nothing back, where an index would read past the end.
    keepPainted(keeper, painted.at(0));
    return std::move(painted.at(0));
}

TEST(KeptPictures, ALaterStartCopiesWhatTheFirstPaintedInsteadOfPaintingIt) {
    TextEngine text;
    int paints = 0;
    const PictureRef picture = countedPicture(paints);
    const Raster fresh = paintPicture(*picture, 0, 1.7f, text);
    paints = 0;

    MemoryKeeper keeper;
    const PaintBatch::Painted first = paintWith(keeper, text, picture, 1.7f);
    EXPECT_EQ(paints, 1);
    ASSERT_EQ(keeper.kept.size(), 1u);
    const PaintBatch::Painted second = paintWith(keeper, text, picture, 1.7f);
    EXPECT_EQ(paints, 1) << "the kept copy was painted again";
    EXPECT_TRUE(samePixels(first.raster.pixels, fresh.pixels));
    EXPECT_TRUE(samePixels(second.raster.pixels, fresh.pixels));
    EXPECT_EQ(second.raster.topLeft.x, fresh.topLeft.x);
    EXPECT_EQ(second.raster.topLeft.y, fresh.topLeft.y);

    // Another scale is another picture.
    paintWith(keeper, text, picture, 0.8f);
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(keeper.kept.size(), 2u);
}

TEST(KeptPictures, ADamagedOrMissingCopyIsPaintedAgain) {
    const struct {
        const char* what;
        // Gets the stored bytes, body first and trailer last, so b.back() is in the trailer. An
        // empty function means that the copy is removed.
        std::function<void(std::vector<std::uint8_t>&)> damage;
    } cases[] = {
        {"one pixel byte changed", [](std::vector<std::uint8_t>& b) { b[b.size() / 3] ^= 0x10; }},
        {"the check changed", [](std::vector<std::uint8_t>& b) { b.back() ^= 0x01; }},
        {"cut short", [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 100); }},
        {"all zeros", [](std::vector<std::uint8_t>& b) { std::fill(b.begin(), b.end(), std::uint8_t{0}); }},
        {"gone", nullptr},
    };
    TextEngine text;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int paints = 0;
        const PictureRef picture = countedPicture(paints);
        MemoryKeeper keeper;
        const PaintBatch::Painted first = paintWith(keeper, text, picture, 1.25f);
        ASSERT_EQ(keeper.kept.size(), 1u);
        if (c.damage) {
            c.damage(keeper.kept.begin()->second);
        } else {
            keeper.kept.clear();
        }
        const PaintBatch::Painted again = paintWith(keeper, text, picture, 1.25f);
        // One painting for the first run and one for this. The third run below must leave the
        // count at 2, which shows that the new copy replaced the bad one.
        EXPECT_EQ(paints, 2) << "the damaged copy was used";
        EXPECT_TRUE(samePixels(again.raster.pixels, first.raster.pixels));
        // And the sound copy is kept in its place.
        const PaintBatch::Painted third = paintWith(keeper, text, picture, 1.25f);
        EXPECT_EQ(paints, 2);
        EXPECT_TRUE(samePixels(third.raster.pixels, first.raster.pixels));
    }
}

// What a start paints is handed to the keeper only at the end of its second
// frame, when the first is on the screen; the keeper is closed then, so
// a picture shown later is not kept. The next start copies what was kept.
TEST(KeptPictures, TheFirstFramesPicturesAreHandedOverAfterItAndNothingLater) {
    TextEngine text;
    int paints = 0;
    const PictureRef picture = countedPicture(paints);
    int laterPaints = 0;
    const auto later = std::const_pointer_cast<Picture>(countedPicture(laterPaints));
    // The name is part of the key. With the same name both pictures would share one entry, and
    // kept.size() would stay 1 even if this one were wrongly kept.
    later->name = "later";
    MemoryKeeper keeper;
    Stage stage{300, 200};
    stage.root().addChild(make<Image>(picture));
    PixelBuffer shown;
    {
        SoftwareTarget target{300, 200, text};
        target.renderer().keepPicturesIn(&keeper);
        target.draw(stage);
        EXPECT_EQ(paints, 1);
        EXPECT_TRUE(keeper.kept.empty()) << "copied for the keeper before the first frame was shown";
        target.draw(stage);
        EXPECT_EQ(keeper.kept.size(), 1u);
        EXPECT_TRUE(keeper.closed);
        stage.root().addChild(make<Image>(later));
        target.draw(stage);
        target.draw(stage);
        EXPECT_EQ(laterPaints, 1);
        EXPECT_EQ(keeper.kept.size(), 1u) << "a picture shown after the first frame was kept";
        shown = target.pixels();
    }
    keeper.closed = false;
    SoftwareTarget next{300, 200, text};
    next.renderer().keepPicturesIn(&keeper);
    next.draw(stage);
    EXPECT_EQ(paints, 1) << "the kept picture was painted again";
    // Painted once in each start, since it came after the keeper was closed.
    EXPECT_EQ(laterPaints, 2);
    EXPECT_TRUE(samePixels(next.pixels(), shown));
}

TEST(KeptPictures, KeysTellApartEverythingThatChangesThePixels) {
    int paints = 0;
    const PictureRef base = countedPicture(paints);
    auto named = std::make_shared<Picture>(*base);
    named->name = "other";
    auto moved = std::make_shared<Picture>(*base);
    moved->originX = 5;
    const PictureRef cropped = croppedPicture(base, 200, 200);
    auto across = std::make_shared<Picture>(*base);
    across->sameAcross = true;
    const PixelBuffer size(511, 341), otherSize(512, 341);
    // The first key is the reference, and each of the others changes one thing. The scale 1.70001
    // differs so little that a key with the scale rounded to a few digits would fail.
    const std::string keys[] = {
        keptPictureKey(*base, 0, 1.7f, size),     keptPictureKey(*base, 1, 1.7f, size),
        keptPictureKey(*base, 0, 1.70001f, size), keptPictureKey(*base, 0, 1.7f, otherSize),
        keptPictureKey(*named, 0, 1.7f, size),    keptPictureKey(*moved, 0, 1.7f, size),
        keptPictureKey(*cropped, 0, 1.7f, size),  keptPictureKey(*across, 0, 1.7f, size),
    };
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        for (std::size_t j = i + 1; j < std::size(keys); ++j) EXPECT_NE(keys[i], keys[j]) << i << " and " << j;
    }
    // Equal input must give an equal key. One with an address or a counter in it would pass the
    // loop above, yet no later start would find its copy.
    EXPECT_EQ(keptPictureKey(*base, 0, 1.7f, size), keys[0]);
}

} // namespace
} // namespace plonkaro
