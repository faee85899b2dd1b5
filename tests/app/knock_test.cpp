// The knock of a tile that lands: heard when a tile hits the floor or
// another tile hard enough, louder for a harder impact, a few at once at
// most, and never with the sound switched off.

#include "support/TestProgram.h"

#include "art/SoundLibrary.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/store/Store.h"
#include "views/Category.h"
#include "views/PuzzleView.h"
#include "views/StoreKeys.h"
#include "views/TileKnocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace plonkaro {
namespace {

using test_support::TestProgram;

TEST(KnockLevel, GrowsWithTheImpactAndStaysSilentBelowTheThreshold) {
    struct Case {
        float speed; // metres per second along the contact's normal
        int level;
    };
    const Case cases[] = {
        {0, 0},
        {TileKnocks::kQuietestImpact - 0.01f, 0},
        {TileKnocks::kQuietestImpact, 1},
        {TileKnocks::kMediumImpact - 0.01f, 1},
        {TileKnocks::kMediumImpact, 2},
        {TileKnocks::kHardImpact - 0.01f, 2},
        {TileKnocks::kHardImpact, 3},
        {100, 3},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TileKnocks::levelFor(c.speed), c.level) << c.speed;
}

std::vector<AudioLogEntry> knocksIn(const std::deque<AudioLogEntry>& log, double from) {
    std::vector<AudioLogEntry> knocks;
    for (const AudioLogEntry& e : log) {
        if (e.t >= from && e.op == "play" && e.sound && e.sound->rfind("knock", 0) == 0) knocks.push_back(e);
    }
    return knocks;
}

// A puzzle of "hund" with its tiles at rest side by side on the floor.
class Knocking : public ::testing::Test {
protected:
    Knocking() {
        test_support::leaveOnly(*p, category(1), "hund");
        p.open("Game");
        const PuzzleSnapshot shot = view().snapshot();
        side_ = shot.geometry.tileSide;
        floorTop_ = shot.layerOrigin.y + shot.geometry.floor;
        for (std::size_t i = 0; i < view().playfield().tileCount(); ++i) {
            const float x = side_ * (5.3f - 1.5f * static_cast<float>(i)), y = shot.geometry.floor - side_ / 2;
            view().playfield().tileBody(i)->SetTransform({x / Playfield::worldScale, y / Playfield::worldScale}, 0);
            view().playfield().tileBody(i)->SetAwake(false);
        }
        frames(1);
    }
    PuzzleView& view() { return *dynamic_cast<PuzzleView*>(p->navigator().activeView()); }
    void frames(int n) { p->scheduler().advanceFrames(n); }

    // Lifts tile 1 until its lower edge is `height` tile sides above the
    // floor, holds it still, lets go and waits for it to land. The knocks
    // heard from the release on.
    std::vector<AudioLogEntry> dropFrom(float height) {
        Vec2 finger = view().snapshot().tiles.at(1).centre;
        p->pointerDown(finger);
        frames(1);
        EXPECT_EQ(view().snapshot().held, 1u);
        const float to = floorTop_ - (height + 0.5f) * side_;
        for (int k = 0; k < 30; ++k) {
            finger.y += (to - finger.y) / 4;
            p->pointerMove(finger);
            frames(1);
        }
        frames(45);
        const double released = p->scheduler().now();
        p->pointerUp(finger);
        frames(60);
        return knocksIn(p->audio().log(), released);
    }

    TestProgram p;
    float side_ = 0;
    float floorTop_ = 0;
};

TEST_F(Knocking, ATileDroppedOntoTheFloorKnocksLouderFromHigherUp) {
    const std::vector<AudioLogEntry> low = dropFrom(0.6f);
    const std::vector<AudioLogEntry> high = dropFrom(3.0f);
    ASSERT_FALSE(low.empty());
    ASSERT_FALSE(high.empty());
    // The first knock is the landing itself; the bounces after it are softer.
    EXPECT_LT(low.front().sound, high.front().sound);
    EXPECT_EQ(high.front().sound, "knock3");
    for (const AudioLogEntry& e : high) EXPECT_EQ(e.loops, 0);
}

TEST_F(Knocking, NothingKnocksWithTheSoundOff) {
    p->store().write(keys::kSound, Json(keys::kSoundOff));
    EXPECT_TRUE(dropFrom(3.0f).empty());
    p->store().write(keys::kSound, Json(keys::kSoundOn));
    EXPECT_FALSE(dropFrom(3.0f).empty());
}

TEST_F(Knocking, TilesLyingStillMakeNoSound) {
    const double from = p->scheduler().now();
    frames(90);
    EXPECT_TRUE(knocksIn(p->audio().log(), from).empty());
}

// The tiles of a long word fall from their spawn points all at once: a
// clatter of impacts, of which a few knocks at most ring at any moment.
TEST(KnockVoices, AFallingHeapRingsAFewKnocksAtMost) {
    TestProgram p;
    test_support::leaveOnly(*p, category(4), "dortmund");
    p.open("Game4Staedte");
    p.wait(4000);
    const std::vector<AudioLogEntry> knocks = knocksIn(p->audio().log(), 0);
    ASSERT_GT(knocks.size(), 3u);
    const double length = p.context().sounds.knock(1)->durationMs();
    for (std::size_t i = 0; i < knocks.size(); ++i) {
        std::size_t ringing = 1;
        for (std::size_t j = 0; j < i; ++j) ringing += knocks[j].t + length > knocks[i].t;
        EXPECT_LE(ringing, TileKnocks::kMostVoices) << "at " << knocks[i].t << " ms";
    }
}

} // namespace
} // namespace plonkaro
