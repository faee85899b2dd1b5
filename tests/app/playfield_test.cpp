/*
 * Checks an open puzzle's walls and letter tiles against written-out formulas, and that a foreign
 * joint ends the program. The tests start a TestProgram, open the "Game" view and compare the
 * snapshot, in pixels, with the Box2D bodies, in world units of 30 pixels, hence the factors of
 * 30. Design lengths are multiplied by s, the stage width over 1100, and y grows downwards. Where
 * the word matters, leaveOnly picks it before the view opens.
 */
#include "support/TestProgram.h"

#include "views/StoreKeys.h"
#include "platform/store/Readings.h"
#include "platform/store/Store.h"
#include "views/PuzzleView.h"
#include "views/userData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plonkaro {
namespace {

using test_support::TestProgram;

PuzzleView& puzzleOf(TestProgram& p) {
    auto* view = dynamic_cast<PuzzleView*>(p->navigator().activeView());
    if (!view) throw std::runtime_error("no puzzle on top");
    return *view;
}

struct Size {
    int w, h;
};

class BoundaryTable : public ::testing::TestWithParam<Size> {};

TEST_P(BoundaryTable, BoxesAndSpawnPointsFollowTheTables) {
    const Size size = GetParam();
    TestProgram p(size.w, size.h);
    p.open("Game");
    PuzzleView& view = puzzleOf(p);
    // The width is halved as an integer first. At 1280x720 this gives W = 640, H = 670 and s of
    // about 1.164.
    const double W = size.w / 2, H = size.h - 50, s = size.w / 1100.0;
    EXPECT_EQ(view.snapshot().geometry.halfWidth, size.w / 2);
    EXPECT_EQ(view.snapshot().geometry.height, size.h - 50);
    EXPECT_DOUBLE_EQ(view.snapshot().geometry.scale, s);

    // Centre and half extents of each wall in world units; the inner faces follow from them. The
    // right wall's left side, for one, is 2 * (W - 5 * s) - 20 * s = 2 * W - 30 * s pixels, about
    // 1245 at 1280x720.
    struct Expected {
        double cx, cy, hw, hh;
    } expected[] = {
        {1, H / 30, 2 * (W / 30) + 20 * s, 115 * s / 30},
        {W / 30, 1.0 / 30, 2 * (W / 30) + 20 * s, 2.0 / 30},
        {-20 * s / 30, 1.0 / 30, 20 * s / 30, 2 * H / 30},
        {2 * (W - 5 * s) / 30, 1.0 / 30, 20 * s / 30, 2 * H / 30},
    };
    // The box as the program reports it (to the dump, the autoplayer and
    // the tests): the walls' inner faces, in tile layer pixels.
    const PlayfieldGeometry box = view.snapshot().geometry;
    // Floor, ceiling, left, right: the same order as in expected, statics and face, so that one
    // index means one wall.
    const double innerFace[] = {box.floor, box.ceiling, box.left, box.right};
    EXPECT_NEAR(box.left, 0, 1e-3);
    EXPECT_NEAR(box.right, 2 * W - 30 * s, 1e-3);
    EXPECT_NEAR(box.ceiling, 3, 1e-3);
    EXPECT_NEAR(box.floor, H - 115 * s, 1e-3);
    EXPECT_NEAR(box.tileSide, 100 * s, 1e-3);
    std::vector<b2Body*> statics;
    // Box2D puts a new body at the head of its list, so inserting at the front restores the order
    // of creation, on which the indices below rely.
    for (b2Body* b = view.playfield().world()->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody && b->GetFixtureList()) statics.insert(statics.begin(), b);
    }
    ASSERT_EQ(statics.size(), 4u); // the joint anchor has no fixture
    for (std::size_t i = 0; i < 4; ++i) {
        const auto* shape = static_cast<const b2PolygonShape*>(statics[i]->GetFixtureList()->GetShape());
        ASSERT_EQ(shape->m_count, 4);
        float l = 1e9f, r = -1e9f, t = 1e9f, b = -1e9f;
        for (int k = 0; k < 4; ++k) {
            const b2Vec2 v = statics[i]->GetWorldPoint(shape->m_vertices[k]);
            l = std::min(l, v.x), r = std::max(r, v.x), t = std::min(t, v.y), b = std::max(b, v.y);
        }
        EXPECT_NEAR((l + r) / 2, expected[i].cx, 1e-3) << i;
        EXPECT_NEAR((t + b) / 2, expected[i].cy, 1e-3) << i;
        EXPECT_NEAR((r - l) / 2, expected[i].hw, 1e-3) << i;
        EXPECT_NEAR((b - t) / 2, expected[i].hh, 1e-3) << i;
        EXPECT_FLOAT_EQ(statics[i]->GetFixtureList()->GetFriction(), 1);
        const float face[] = {t, b, r, l}; // the side of each body that faces into the box
        EXPECT_NEAR(face[i] * 30, innerFace[i], 1e-2) << i;
    }
}

// One scale lies above 1 (about 1.16) and one below (about 0.93), so a length that misses its
// factor s shows up.
INSTANTIATE_TEST_SUITE_P(TwoScales, BoundaryTable, ::testing::Values(Size{1280, 720}, Size{1024, 768}));

TEST(Playfield, TilesSpawnAtTheirLettersPointsAndSettleAsleepInsideTheBox) {
    for (const Size size : {Size{1280, 720}, Size{1024, 768}}) {
        TestProgram p(size.w, size.h);
        // A ten-letter word with two copies of a letter.
        test_support::leaveOnly(*p, category(1), "nachtigall");
        p.open("Game");
        PuzzleView& view = puzzleOf(p);
        const double s = view.snapshot().geometry.scale;
        ASSERT_EQ(view.snapshot().word, "nachtigall");
        ASSERT_EQ(view.playfield().tileCount(), 10u);
        // Both copies of a letter start at that letter's one spawn point, in design units.
        const b2Vec2 firstA = view.playfield().tileBody(1)->GetPosition(),
                     secondA = view.playfield().tileBody(7)->GetPosition();
        EXPECT_EQ(firstA.x, secondA.x);
        EXPECT_NEAR(firstA.x * 30, 350 * s, 1e-3);
        EXPECT_NEAR(firstA.y * 30, 60 * s, 1e-3);
        // Box2D's mass is density times area: 10 for a square of 100 * s pixels, about 150 at
        // 1280x720.
        EXPECT_NEAR(view.playfield().tileBody(0)->GetMass(), 10 * std::pow(100 * s / 30, 2), 1e-3);
        for (std::size_t i = 0; i < view.playfield().tileCount(); ++i) {
            EXPECT_EQ(view.snapshot().tiles[i].letter, std::string(1, view.snapshot().word[i]));
            const auto* sprite = static_cast<const userData*>(view.snapshot().tiles.at(i).sprite);
            EXPECT_EQ(sprite->id, static_cast<int>(i));
            // The texture's side is cut to whole pixels: 116.36 becomes 116 at width 1280, and
            // 93.09 becomes 93 at 1024.
            EXPECT_EQ(sprite->texture->width(), static_cast<int>(std::floor(100 * s)));
        }
        p.wait(15000);
        // The inner faces of the right wall and the floor, as in BoundaryTable; the tiles' centres
        // must lie within them.
        const double right = 2 * view.snapshot().geometry.halfWidth - 30 * s,
                     bottom = view.snapshot().geometry.height - 115 * s;
        for (b2Body* tile : view.playfield().bodies()) {
            EXPECT_FALSE(tile->IsAwake());
            const b2Vec2 c = tile->GetPosition();
            EXPECT_GT(c.x * 30, 0);
            EXPECT_LT(c.x * 30, right);
            EXPECT_LT(c.y * 30, bottom);
            EXPECT_GT(c.y * 30, 3);
        }
    }
}

// The playfield checks its joints every frame: a joint it did not make
// (here one tying two tiles together) stops the program at the next frame
// instead of being dragged along unnoticed.
TEST(PlayfieldDeathTest, AJointItDidNotMakeStopsTheProgramAtTheNextFrame) {
    // This style runs the test binary anew for the child process instead of going on from a bare
    // fork, which threads in the parent could upset.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child only, and its stderr must match the pattern. The parentheses are
    // escaped because the pattern is a regular expression.
    EXPECT_DEATH(
        {
            TestProgram p;
            test_support::leaveOnly(*p, category(1), "hund");
            p.open("Game");
            Playfield& field = puzzleOf(p).playfield();
            b2WeldJointDef weld;
            weld.Initialize(field.tileBody(0), field.tileBody(1), field.tileBody(0)->GetPosition());
            field.world()->CreateJoint(&weld);
            p->scheduler().advanceFrames(1);
        },
        "check failed: world_->GetJointCount\\(\\)");
}

} // namespace
} // namespace plonkaro
