/*
 * Drives a whole program through pointer events and checks which tile the puzzle holds, where it
 * goes and how presses are counted. Each test gets its own program with the puzzle opened and left
 * to settle. Pointer calls only queue up a change of hold: the tests run a frame before they
 * expect a tile to be taken or let go. Results are read from a new snapshot each time, or from the
 * store.
 */
#include "support/TestProgram.h"

#include "views/StoreKeys.h"
#include "platform/store/Readings.h"
#include "platform/store/Store.h"
#include "views/PuzzleView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plonkaro {
namespace {

using test_support::TestProgram;

// A puzzle of the animals with its tiles at rest.
struct SettledPuzzle : ::testing::Test {
    SettledPuzzle() {
        p.open("Game");
        p.wait(15000);
    }
    PuzzleView& view() { return *dynamic_cast<PuzzleView*>(p->navigator().activeView()); }
    Vec2 tile(std::size_t i) { return view().snapshot().tiles.at(i).centre; }
    void frame() { p->scheduler().advanceFrames(1); }
    // A count not yet stored reads as 0 here, so a test that must tell the two apart reads the
    // store itself.
    double presses() { return readPlain(p->store().read(keys::kPressCount)).value_or(0); }
    TestProgram p;
};

TEST_F(SettledPuzzle, APressBesideTheTilesThenASlideOntoOneTakesItOnThatFrame) {
    const Vec2 target = tile(0);
    const Vec2 empty{target.x, 60}; // high above the resting tiles
    p->pointerDown(empty);
    frame();
    frame();
    EXPECT_FALSE(view().snapshot().held);
    p->pointerMove(target);
    frame();
    // The hold is an optional index: 0 means the first tile is held, while empty means none is.
    EXPECT_EQ(view().snapshot().held, 0u);
}

TEST_F(SettledPuzzle, AWallOrTheGroundIsNeverTaken) {
    const PuzzleSnapshot shot = view().snapshot();
    const Vec2 leftWall{4, 300};
    // y grows downwards, so this lies below the floor line: with a tile side of 100, 40 under it.
    const Vec2 ground{300, shot.layerOrigin.y + shot.geometry.floor + 0.4f * shot.geometry.tileSide};
    for (const Vec2 point : {leftWall, ground}) {
        p->pointerDown(point);
        frame();
        EXPECT_FALSE(view().snapshot().held) << point.x << "," << point.y;
        p->pointerUp(point);
        frame();
    }
}

TEST_F(SettledPuzzle, TheHeldTileFollowsTheFingerAndIsLetGoOnTheFrameAfterRelease) {
    const Vec2 start = tile(0);
    p->pointerDown(start);
    frame();
    ASSERT_EQ(view().snapshot().held, 0u);
    const Vec2 goal{start.x + 200, 200};
    for (int i = 1; i <= 20; ++i) {
        // Float arithmetic, so no step is cut to a whole number: x advances 10 a frame and i = 20
        // lands on the goal.
        p->pointerMove({start.x + (goal.x - start.x) * i / 20, start.y + (goal.y - start.y) * i / 20});
        frame();
    }
    // The finger rests so that the trailing tile can catch up before it is measured.
    for (int i = 0; i < 20; ++i) frame();
    // The grip point hangs at the finger; the tile's centre lies within a tile's size.
    const Vec2 now = tile(0);
    const float side = view().snapshot().geometry.tileSide;
    EXPECT_LT(std::hypot(now.x - goal.x, now.y - goal.y), side);
    EXPECT_TRUE(view().playfield().tileBody(0)->IsAwake());

    p->pointerUp(goal);
    EXPECT_EQ(view().snapshot().held, 0u); // the joints go in the next drag step
    frame();
    EXPECT_FALSE(view().snapshot().held);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_GT(tile(0).y, now.y); // falls freely again
}

TEST_F(SettledPuzzle, EveryPressCountsOnATileOrNotEvenWithinOneFrame) {
    EXPECT_EQ(p->store().read(keys::kPressCount), std::nullopt);
    p->pointerDown({600, 100});
    p->pointerUp({600, 100});
    // Counted already, with no frame run since the press.
    EXPECT_EQ(presses(), 1);
    p->pointerDown(tile(0));
    p->pointerUp(tile(0));
    frame();
    EXPECT_EQ(presses(), 2);
    EXPECT_FALSE(view().snapshot().held); // press and release between two frames hold nothing
}

TEST_F(SettledPuzzle, ASpriteShowsItsBodysAngleInDegrees) {
    view().playfield().tileBody(0)->SetTransform(view().playfield().tileBody(0)->GetPosition(),
                                                 static_cast<float>(M_PI / 2));
    // Asleep, the body is not turned back by gravity or contacts during the frame that copies its
    // angle, pi/2, to the sprite as 90.
    view().playfield().tileBody(0)->SetAwake(false);
    frame();
    EXPECT_NEAR(view().snapshot().tiles.at(0).sprite->rotation, 90, 0.5);
}

} // namespace
} // namespace plonkaro
