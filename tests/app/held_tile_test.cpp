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
    Vec2 tile(std::size_t i) { return view().snapshot().tiles.at(i).centre; }
    const std::vector<int>& vibrations() { return p.system().vibrations(); }
};

TEST_F(HeldTile, LiesOverAShadowWhileHeldAndOnlyThen) {
    const Node* sprite = view().snapshot().tiles.at(1).sprite;
    const Rect before = *sprite->contentBounds();
    const b2Vec2 corner =
        static_cast<b2PolygonShape*>(view().playfield().tileBody(1)->GetFixtureList()->GetShape())->m_vertices[2];
    EXPECT_EQ(view().snapshot().heldShadow, nullptr);

    Vec2 finger = tile(1);
    p->pointerDown(finger);
    frames(1);
    ASSERT_EQ(view().snapshot().held, 1u);
    for (int k = 0; k < 20; ++k) {
        finger.y -= 10;
        p->pointerMove(finger);
        frames(1);
        const Node* shadow = view().snapshot().heldShadow;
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
        static_cast<b2PolygonShape*>(view().playfield().tileBody(1)->GetFixtureList()->GetShape())->m_vertices[2];
    EXPECT_EQ(cornerHeld.x, corner.x);
    EXPECT_EQ(cornerHeld.y, corner.y);
    EXPECT_EQ(sprite->contentBounds()->w, before.w);

    p->pointerUp(finger);
    EXPECT_NE(view().snapshot().heldShadow, nullptr); // until the drag step drops the joints
    frames(1);
    EXPECT_EQ(view().snapshot().heldShadow, nullptr);
    // Taken again, it is over its shadow again.
    p->pointerDown(tile(2));
    frames(1);
    ASSERT_EQ(view().snapshot().held, 2u);
    const Node* shadow = view().snapshot().heldShadow;
    ASSERT_NE(shadow, nullptr);
    const Node* other = view().snapshot().tiles.at(2).sprite;
    EXPECT_EQ(shadow->parent()->childIndex(*shadow) + 1, other->parent()->childIndex(*other));
}

TEST_F(HeldTile, TakingATileAndSolvingBuzzUnlessTheSoundIsOff) {
    p->pointerDown(tile(1));
    frames(1);
    ASSERT_EQ(view().snapshot().held, 1u);
    frames(5); // held on: no buzz after the first
    EXPECT_EQ(vibrations(), std::vector<int>{12});
    p->pointerUp(tile(1));
    frames(1);

    p->store().write(keys::kSound, Json(keys::kSoundOff));
    p->pointerDown(tile(2));
    frames(1);
    ASSERT_EQ(view().snapshot().held, 2u);
    p->pointerUp(tile(2));
    frames(1);
    EXPECT_EQ(vibrations(), std::vector<int>{12});

    p->store().write(keys::kSound, Json(keys::kSoundOn));
    spellWord();
    frames(1);
    wait(2100);
    ASSERT_TRUE(view().snapshot().result);
    EXPECT_EQ(vibrations(), (std::vector<int>{12, 40}));
}

TEST_F(HeldTile, ASolveWithTheSoundOffDoesNotBuzz) {
    p->store().write(keys::kSound, Json(keys::kSoundOff));
    spellWord();
    frames(1);
    wait(2100);
    ASSERT_TRUE(view().snapshot().result);
    EXPECT_TRUE(vibrations().empty());
}

// Between two frames the held tile is drawn ahead of where the last frame
// left it, by its motion, so that it answers the finger no later than drawn
// where that frame left it; its sprite's own place (what the dump reports)
// stays where the last frame put it.
TEST_F(HeldTile, IsDrawnAheadOfItsLastStepAndReportedWhereTheLastOneLeftIt) {
    Vec2 finger = tile(1);
    p->pointerDown(finger);
    frames(1);
    for (int k = 0; k < 8; ++k) {
        finger.y -= 25;
        finger.x += 25;
        p->pointerMove(finger);
        frames(1);
    }
    const auto* sprite = dynamic_cast<const userData*>(view().snapshot().tiles.at(1).sprite);
    ASSERT_NE(sprite, nullptr);
    ASSERT_TRUE(sprite->followsFinger());
    const b2Body* body = view().playfield().tileBody(1);
    const float lastX = sprite->x, lastY = sprite->y, lastTurn = sprite->rotation;
    const b2Vec2 lastV = 30 * body->GetLinearVelocity();
    const float lastSpin = static_cast<float>(body->GetAngularVelocity() * 180 / 3.14159265358979323846);
    frames(1);
    const float x = sprite->x, y = sprite->y, turn = sprite->rotation;
    ASSERT_GT(std::hypot(x - lastX, y - lastY), 2.0f) << "the tile must be moving";
    EXPECT_FLOAT_EQ(x, body->GetPosition().x * 30);
    EXPECT_FLOAT_EQ(y, body->GetPosition().y * 30);
    const b2Vec2 v = 30 * body->GetLinearVelocity();
    const float spin = static_cast<float>(body->GetAngularVelocity() * 180 / 3.14159265358979323846);
    const float step = physics::kStepSeconds;
    // Where the frame before foresaw the tile for this frame.
    const float foreseenX = lastX + lastV.x * step, foreseenY = lastY + lastV.y * step;
    const float foreseenTurn = lastTurn + lastSpin * step;

    for (const double part : {0.0, 0.25, 0.5, 0.9}) {
        SCOPED_TRACE(part);
        const double frameAt = static_cast<double>(p->scheduler().framesRun()) * Scheduler::kFrameMs;
        p.wait(frameAt + part * Scheduler::kFrameMs - p->scheduler().now());
        ASSERT_NEAR(p->scheduler().framePhase(), part, 1e-6);
        // On from the last frame's place by its motion, less what the frame
        // before foresaw wrongly, fading out over the frame.
        const auto expected = [&](double at) {
            const auto f = static_cast<float>(at);
            return userData::Pose{x + v.x * f * step + (foreseenX - x) * (1 - f),
                                  y + v.y * f * step + (foreseenY - y) * (1 - f),
                                  turn + spin * f * step + (foreseenTurn - turn) * (1 - f)};
        };
        const userData::Pose drawn = sprite->drawnPose(0);
        EXPECT_NEAR(drawn.x, expected(part).x, 1e-3);
        EXPECT_NEAR(drawn.y, expected(part).y, 1e-3);
        EXPECT_NEAR(drawn.rotation, expected(part).rotation, 1e-3);
        const Vec2 origin = sprite->drawnTransform(0).apply({0, 0});
        EXPECT_NEAR(origin.x, drawn.x, 1e-3);
        EXPECT_NEAR(origin.y, drawn.y, 1e-3);
        // The shadow goes with the tile as drawn.
        const Vec2 shadow = view().snapshot().heldShadow->drawnTransform(0).apply({0, 0});
        EXPECT_NEAR(shadow.x - drawn.x, view().snapshot().heldShadow->x - x, 1e-3);
        EXPECT_NEAR(shadow.y - drawn.y, view().snapshot().heldShadow->y - y, 1e-3);
        // A picture seen a 60 Hz display interval from now is never behind
        // the last frame's place, and is drawn for that moment.
        const double lead = Scheduler::kFrameMs / 2;
        const userData::Pose seen = sprite->drawnPose(lead);
        EXPECT_GE((seen.x - x) * (x - lastX) + (seen.y - y) * (y - lastY), 0.0f);
        EXPECT_GT(std::hypot(seen.x - lastX, seen.y - lastY), std::hypot(x - lastX, y - lastY));
        const double ahead = std::min(1.0, part + 0.5);
        EXPECT_NEAR(seen.x, expected(ahead).x, 1e-3);
        EXPECT_NEAR(seen.y, expected(ahead).y, 1e-3);
        // Never more than one frame's way on.
        const userData::Pose far = sprite->drawnPose(10 * Scheduler::kFrameMs);
        EXPECT_NEAR(far.x, x + v.x * step, 1e-3);
        EXPECT_NEAR(far.y, y + v.y * step, 1e-3);
        // What the program reports is the last frame's place.
        EXPECT_EQ(sprite->x, x);
        EXPECT_EQ(sprite->y, y);
    }
}

// The other tiles, meanwhile, are drawn between where their last two frames
// left them, by how far the clock has come.
TEST_F(HeldTile, OtherTilesAreStillDrawnBetweenTheirLastTwoSteps) {
    Vec2 finger = tile(1);
    p->pointerDown(finger);
    frames(1);
    ASSERT_EQ(view().snapshot().held, 1u);
    // Another tile thrown up and spinning.
    b2Body* thrown = view().playfield().tileBody(2);
    thrown->SetTransform(thrown->GetPosition() - b2Vec2(0, 5), 0);
    thrown->SetLinearVelocity({4, -6});
    thrown->SetAngularVelocity(3);
    thrown->SetAwake(true);
    for (int k = 0; k < 3; ++k) {
        finger.y -= 20;
        p->pointerMove(finger);
        frames(1);
    }
    const auto* sprite = dynamic_cast<const userData*>(view().snapshot().tiles.at(2).sprite);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->followsFinger());
    const float lastX = sprite->x, lastY = sprite->y, lastTurn = sprite->rotation;
    frames(1);
    const float x = sprite->x, y = sprite->y, turn = sprite->rotation;
    ASSERT_GT(std::hypot(x - lastX, y - lastY), 2.0f) << "the tile must be moving";
    ASSERT_GT(std::abs(turn - lastTurn), 1.0f) << "the tile must be turning";

    for (const double part : {0.0, 0.25, 0.5, 0.9}) {
        SCOPED_TRACE(part);
        const double frameAt = static_cast<double>(p->scheduler().framesRun()) * Scheduler::kFrameMs;
        p.wait(frameAt + part * Scheduler::kFrameMs - p->scheduler().now());
        const userData::Pose drawn = sprite->drawnPose(0);
        const auto f = static_cast<float>(part);
        EXPECT_NEAR(drawn.x, lastX + (x - lastX) * f, 1e-3);
        EXPECT_NEAR(drawn.y, lastY + (y - lastY) * f, 1e-3);
        EXPECT_NEAR(drawn.rotation, lastTurn + (turn - lastTurn) * f, 1e-3);
        // A picture seen a display interval from now is drawn for that
        // moment, and never beyond the last frame's place.
        const double lead = Scheduler::kFrameMs / 4;
        const auto ahead = static_cast<float>(std::min(1.0, part + 0.25));
        EXPECT_NEAR(sprite->drawnPose(lead).x, lastX + (x - lastX) * ahead, 1e-3);
        EXPECT_NEAR(sprite->drawnPose(lead).rotation, lastTurn + (turn - lastTurn) * ahead, 1e-3);
        EXPECT_EQ(sprite->x, x);
        EXPECT_EQ(sprite->y, y);
    }
}

// Carried across the box and let go, the held tile moves on in every picture
// of a 120 Hz display, never standing still for the frame's other pictures
// and never jumping when a frame runs, when it is taken or when it is let go.
TEST_F(HeldTile, MovesSmoothlyInEveryPictureWhileCarriedAndLetGo) {
    const auto* sprite = dynamic_cast<const userData*>(view().snapshot().tiles.at(1).sprite);
    ASSERT_NE(sprite, nullptr);
    Vec2 finger = tile(1);
    p->pointerDown(finger);
    frames(1);
    for (int k = 0; k < 6; ++k) {
        finger.y -= 25;
        p->pointerMove(finger);
        frames(1);
    }
    frames(20);
    // Pictures a little after the frames, as a display's grid rarely meets
    // the frames exactly.
    wait(1);
    const double picture = 1000.0 / 120;
    std::vector<float> steps;
    float last = sprite->drawnPose(picture).x;
    for (int i = 0; i < 4 * 24; ++i) {
        if (i < 4 * 14) finger.x += 3;
        if (i == 4 * 14) p->pointerUp(finger);
        p->pointerMove(finger);
        wait(picture);
        const float drawn = sprite->drawnPose(picture).x;
        steps.push_back(drawn - last);
        last = drawn;
    }
    EXPECT_FALSE(sprite->followsFinger());
    // From the first frame that read the finger.
    for (std::size_t i = 4; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(steps[i], 0.5f);
        EXPECT_LT(steps[i], 2.5f * steps[i - 1]);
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
    ASSERT_TRUE(view().snapshot().successTimer);
    Vec2 finger = tile(1);
    p->pointerDown(finger);
    while (!view().snapshot().result) {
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
