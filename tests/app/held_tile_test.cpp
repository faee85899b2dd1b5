// What answers a touch: the held tile drawn lifted over a soft shadow, the
// device's buzz when a tile is taken and when the word is solved; and the
// tiles drawn between two world steps on a screen that shows more pictures
// than the program runs frames.

#include "support/PuzzleFixture.h"

#include "views/userData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace plonkaro {
namespace {

class HeldTile : public test_support::PuzzleFixture {
protected:
    HeldTile() {
        openPuzzle(category(1), "hund");
        // In the wrong order, so that nothing is solved meanwhile.
        test_support::layWordOnFloor(view());
        swapTiles(0, 3);
        frames(1);
    }
    Vec2 tile(std::size_t i) { return view().tilePositionOnStage(i); }
    const std::vector<int>& vibrations() { return p.system().vibrations(); }
};

TEST_F(HeldTile, LiesOverAShadowWhileHeldAndOnlyThen) {
    const Node* sprite = view().tileSprite(1);
    const Rect before = *sprite->contentBounds();
    const b2Vec2 corner =
        static_cast<b2PolygonShape*>(view().my_array2[1]->GetFixtureList()->GetShape())->m_vertices[2];
    EXPECT_EQ(view().heldTileShadow(), nullptr);

    Vec2 finger = tile(1);
    p->pointerDown(finger);
    frames(1);
    ASSERT_EQ(view().heldPosition(), 1u);
    for (int k = 0; k < 20; ++k) {
        finger.y -= 10;
        p->pointerMove(finger);
        frames(1);
        const Node* shadow = view().heldTileShadow();
        ASSERT_NE(shadow, nullptr);
        // Just below the held tile in its layer: over the tiles before it,
        // under the held one.
        ASSERT_EQ(shadow->parent(), sprite->parent());
        EXPECT_EQ(shadow->parent()->childIndex(*shadow) + 1, sprite->parent()->childIndex(*sprite));
        // Turned with the tile and cast a little to the lower right, larger
        // than the tile by its soft edge.
        EXPECT_FLOAT_EQ(shadow->rotation, sprite->rotation);
        EXPECT_GT(shadow->x, sprite->x);
        EXPECT_GT(shadow->y, sprite->y);
        EXPECT_LT(std::hypot(shadow->x - sprite->x, shadow->y - sprite->y), 0.15f * before.w);
        EXPECT_FALSE(shadow->mouseEnabled);
    }
    // The tile itself keeps its size and its body's shape.
    EXPECT_FLOAT_EQ(sprite->scaleX, 1);
    EXPECT_FLOAT_EQ(sprite->scaleY, 1);
    const b2Vec2 cornerHeld =
        static_cast<b2PolygonShape*>(view().my_array2[1]->GetFixtureList()->GetShape())->m_vertices[2];
    EXPECT_EQ(cornerHeld.x, corner.x);
    EXPECT_EQ(cornerHeld.y, corner.y);
    EXPECT_EQ(sprite->contentBounds()->w, before.w);

    p->pointerUp(finger);
    EXPECT_NE(view().heldTileShadow(), nullptr); // until the drag step drops the joints
    frames(1);
    EXPECT_EQ(view().heldTileShadow(), nullptr);
    // Taken again, it is over its shadow again.
    p->pointerDown(tile(2));
    frames(1);
    ASSERT_EQ(view().heldPosition(), 2u);
    const Node* shadow = view().heldTileShadow();
    ASSERT_NE(shadow, nullptr);
    const Node* other = view().tileSprite(2);
    EXPECT_EQ(shadow->parent()->childIndex(*shadow) + 1, other->parent()->childIndex(*other));
}

TEST_F(HeldTile, TakingATileAndSolvingBuzzUnlessTheSoundIsOff) {
    p->pointerDown(tile(1));
    frames(1);
    ASSERT_EQ(view().heldPosition(), 1u);
    frames(5); // held on: no buzz after the first
    EXPECT_EQ(vibrations(), std::vector<int>{12});
    p->pointerUp(tile(1));
    frames(1);

    p->store().write(keys::kSound, Json(keys::kSoundOff));
    p->pointerDown(tile(2));
    frames(1);
    ASSERT_EQ(view().heldPosition(), 2u);
    p->pointerUp(tile(2));
    frames(1);
    EXPECT_EQ(vibrations(), std::vector<int>{12});

    p->store().write(keys::kSound, Json(keys::kSoundOn));
    spellWord();
    frames(1);
    wait(2100);
    ASSERT_TRUE(view().result());
    EXPECT_EQ(vibrations(), (std::vector<int>{12, 40}));
}

TEST_F(HeldTile, ASolveWithTheSoundOffDoesNotBuzz) {
    p->store().write(keys::kSound, Json(keys::kSoundOff));
    spellWord();
    frames(1);
    wait(2100);
    ASSERT_TRUE(view().result());
    EXPECT_TRUE(vibrations().empty());
}

// Between two frames a moving tile is drawn between where the last two
// frames left it, by how far the clock has come; its sprite's own place
// (what the dump reports) stays where the last frame put it.
TEST_F(HeldTile, IsDrawnBetweenItsLastTwoStepsAndReportedWhereTheLastOneLeftIt) {
    Vec2 finger = tile(1);
    p->pointerDown(finger);
    frames(1);
    for (int k = 0; k < 8; ++k) {
        finger.y -= 25;
        finger.x += 25;
        p->pointerMove(finger);
        frames(1);
    }
    const auto* sprite = dynamic_cast<const userData*>(view().tileSprite(1));
    ASSERT_NE(sprite, nullptr);
    const float lastX = sprite->x, lastY = sprite->y, lastTurn = sprite->rotation;
    frames(1);
    const float x = sprite->x, y = sprite->y, turn = sprite->rotation;
    ASSERT_GT(std::hypot(x - lastX, y - lastY), 2.0f) << "the tile must be moving";
    const b2Vec2 body = view().my_array2[1]->GetPosition();
    EXPECT_FLOAT_EQ(x, body.x * 30);
    EXPECT_FLOAT_EQ(y, body.y * 30);

    for (const double part : {0.0, 0.25, 0.5, 0.9}) {
        SCOPED_TRACE(part);
        // From the moment the frame ran, a part of the way to the next.
        const double frameAt = static_cast<double>(p->scheduler().framesRun()) * Scheduler::kFrameMs;
        p.wait(frameAt + part * Scheduler::kFrameMs - p->scheduler().now());
        ASSERT_NEAR(p->scheduler().framePhase(), part, 1e-6);
        const userData::Pose drawn = sprite->drawnPose(0);
        const auto f = static_cast<float>(part);
        EXPECT_NEAR(drawn.x, lastX + (x - lastX) * f, 1e-3);
        EXPECT_NEAR(drawn.y, lastY + (y - lastY) * f, 1e-3);
        EXPECT_NEAR(drawn.rotation, lastTurn + (turn - lastTurn) * f, 1e-3);
        const Vec2 origin = sprite->drawnTransform(0).apply({0, 0});
        EXPECT_NEAR(origin.x, drawn.x, 1e-3);
        EXPECT_NEAR(origin.y, drawn.y, 1e-3);
        // The shadow goes with the tile as drawn.
        const Vec2 shadow = view().heldTileShadow()->drawnTransform(0).apply({0, 0});
        EXPECT_NEAR(shadow.x - drawn.x, view().heldTileShadow()->x - x, 1e-3);
        EXPECT_NEAR(shadow.y - drawn.y, view().heldTileShadow()->y - y, 1e-3);
        // A picture seen a display interval from now is drawn for that
        // moment, and never beyond the last frame's place.
        const double lead = Scheduler::kFrameMs / 4;
        const auto ahead = static_cast<float>(std::min(1.0, part + 0.25));
        EXPECT_NEAR(sprite->drawnPose(lead).x, lastX + (x - lastX) * ahead, 1e-3);
        EXPECT_NEAR(sprite->drawnPose(lead).rotation, lastTurn + (turn - lastTurn) * ahead, 1e-3);
        // What the program reports is the last frame's place.
        EXPECT_EQ(sprite->x, x);
        EXPECT_EQ(sprite->y, y);
    }
}

// Once the frame loop stops (the word solved), nothing moves the sprites:
// they are drawn where they are, not half-way back to the step before.
const userData* spriteNamed(const Node& node, const std::string& name) {
    if (node.name == name) return dynamic_cast<const userData*>(&node);
    for (const auto& child : node.children()) {
        if (const userData* found = spriteNamed(*child, name)) return found;
    }
    return nullptr;
}

TEST_F(HeldTile, AfterTheLastStepTilesAreDrawnWhereTheyAre) {
    // Spelled and at rest the success timer runs; a tile carried about
    // meanwhile is still moving at the last step.
    spellWord();
    frames(1);
    ASSERT_TRUE(view().successTimerRunning());
    Vec2 finger = tile(1);
    p->pointerDown(finger);
    while (!view().result()) {
        finger.y -= 4;
        p->pointerMove(finger);
        frames(1);
    }
    wait(Scheduler::kFrameMs / 2);
    for (int i = 0; i < 4; ++i) {
        const userData* sprite = spriteNamed(view(), "tile" + std::to_string(i));
        ASSERT_NE(sprite, nullptr);
        const userData::Pose drawn = sprite->drawnPose(0);
        EXPECT_EQ(drawn.x, sprite->x);
        EXPECT_EQ(drawn.y, sprite->y);
        EXPECT_EQ(drawn.rotation, sprite->rotation);
    }
}

} // namespace
} // namespace plonkaro
