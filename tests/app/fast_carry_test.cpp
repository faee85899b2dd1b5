// Fast carries: the finger sweeps a held tile across the box, in every
// direction, into the walls and the floor and out beyond the stage's edges,
// with several moves a frame as a real mouse or finger gives them. The tile
// must stay on the finger all the way: held every frame, and back under the
// finger soon after the finger comes to a stop.

#include "support/TestProgram.h"

#include "views/Category.h"
#include "views/PuzzleView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace plonkaro {
namespace {

using test_support::TestProgram;

// A point as fractions of the box: (0, 0) the inner top left corner,
// (1, 1) the inner bottom right one (on the floor); beyond 0 and 1 lies
// outside the box, and beyond -1 and 2 outside the stage.
struct BoxPoint {
    float u;
    float v;
};

struct Carry {
    const char* name;
    std::vector<BoxPoint> path; // from the grip onwards; ends where the held tile hangs free
    int framesPerLeg;           // how long the finger takes from one point to the next
};

// What one carry did.
struct Trail {
    bool heldAllTheWay = true;
    double worstLag = 0;   // tile widths between the finger and the grip point, at any frame
    double settledLag = 0; // the same, half a second after the finger stopped
};

constexpr int kMovesPerFrame = 4; // a 120 Hz mouse against 30 frames a second
constexpr int kStillFrames = 15;  // half a second with the finger still

class FastCarry : public ::testing::Test {
protected:
    FastCarry() {
        test_support::leaveOnly(*p, category(1), "hund");
        p.open("Game");
        // The tiles side by side on the floor, at rest, in the wrong order.
        const PuzzleSnapshot shot = view().snapshot();
        const PlayfieldGeometry& box = shot.geometry;
        side_ = box.tileSide;
        Playfield& field = view().playfield();
        for (std::size_t i = 0; i < field.tileCount(); ++i) {
            const float x = side_ * (5.3f - 1.5f * static_cast<float>(i)), y = box.floor - side_ / 2;
            field.tileBody(i)->SetTransform({x / Playfield::worldScale, y / Playfield::worldScale}, 0);
            field.tileBody(i)->SetAwake(false);
        }
        p->scheduler().advanceFrames(1);
        left_ = shot.layerOrigin.x + box.left;
        right_ = shot.layerOrigin.x + box.right;
        top_ = shot.layerOrigin.y + box.ceiling;
        bottom_ = shot.layerOrigin.y + box.floor;
    }

    PuzzleView& view() { return *dynamic_cast<PuzzleView*>(p->navigator().activeView()); }
    Vec2 stagePoint(BoxPoint b) const { return {left_ + b.u * (right_ - left_), top_ + b.v * (bottom_ - top_)}; }

    // Where the grip point of the held tile is now, on the stage.
    Vec2 gripPoint() { return view().snapshot().grip.value(); }
    double lag(Vec2 finger) {
        const Vec2 grip = gripPoint();
        return std::hypot(grip.x - finger.x, grip.y - finger.y) / side_;
    }

    Trail carry(const Carry& c, std::size_t tile) {
        Trail trail;
        Vec2 finger = view().snapshot().tiles.at(tile).centre;
        p->pointerDown(finger);
        p->scheduler().advanceFrames(1);
        if (view().snapshot().held != tile) {
            trail.heldAllTheWay = false;
            return trail;
        }
        for (const BoxPoint point : c.path) {
            const Vec2 from = finger, to = stagePoint(point);
            const int moves = c.framesPerLeg * kMovesPerFrame;
            for (int k = 1; k <= moves; ++k) {
                const float f = static_cast<float>(k) / static_cast<float>(moves);
                finger = {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
                p->pointerMove(finger);
                if (k % kMovesPerFrame != 0) continue;
                p->scheduler().advanceFrames(1);
                if (view().snapshot().held != tile) {
                    trail.heldAllTheWay = false;
                    return trail;
                }
                // Beyond the walls the tile cannot follow; only what lies inside counts.
                if (to.x >= left_ && to.x <= right_ && to.y >= top_ && to.y <= bottom_ && from.x >= left_ &&
                    from.x <= right_ && from.y >= top_ && from.y <= bottom_) {
                    trail.worstLag = std::max(trail.worstLag, lag(finger));
                }
            }
        }
        for (int k = 0; k < kStillFrames; ++k) {
            p->scheduler().advanceFrames(1);
            if (view().snapshot().held != tile) {
                trail.heldAllTheWay = false;
                return trail;
            }
        }
        trail.settledLag = lag(finger);
        p->pointerUp(finger);
        p->scheduler().advanceFrames(1);
        return trail;
    }

    TestProgram p;
    float side_ = 0;
    float left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
};

TEST_F(FastCarry, TheTileStaysOnTheFingerAlongEveryPath) {
    // Ten frames a leg across the whole box is about 3500 pixels a second.
    const std::vector<Carry> carries = {
        {"up, then right across the box", {{0.6f, 0.2f}, {0.95f, 0.2f}}, 10},
        {"right to left under the ceiling", {{0.9f, 0.15f}, {0.1f, 0.15f}, {0.3f, 0.35f}}, 6},
        {"left to right just over the floor", {{0.05f, 0.75f}, {0.95f, 0.75f}, {0.5f, 0.3f}}, 6},
        {"diagonals corner to corner", {{0.05f, 0.1f}, {0.95f, 0.8f}, {0.95f, 0.1f}, {0.05f, 0.8f}, {0.5f, 0.4f}}, 5},
        {"down into the floor and up", {{0.5f, 0.2f}, {0.5f, 1.6f}, {0.5f, 0.3f}}, 4},
        {"through the left wall, off the stage", {{0.5f, 0.3f}, {-1.5f, 0.3f}, {0.3f, 0.3f}}, 8},
        {"through the right wall, off the stage", {{0.5f, 0.3f}, {2.5f, 0.4f}, {0.7f, 0.3f}}, 8},
        {"up through the ceiling, off the stage", {{0.4f, 0.3f}, {0.4f, -1.8f}, {0.4f, 0.4f}}, 6},
        {"a zigzag along the walls", {{0.02f, 0.1f}, {0.02f, 0.7f}, {0.98f, 0.7f}, {0.98f, 0.1f}, {0.5f, 0.3f}}, 3},
        {"small fast circles", {{0.55f, 0.3f}, {0.6f, 0.2f}, {0.65f, 0.3f}, {0.6f, 0.4f}, {0.55f, 0.3f}}, 1},
        {"a fling and a stop", {{0.1f, 0.3f}, {0.9f, 0.3f}}, 2},
    };
    for (std::size_t tile : {std::size_t{0}, std::size_t{2}}) {
        for (const Carry& c : carries) {
            SCOPED_TRACE(std::string(c.name) + ", tile " + std::to_string(tile));
            const Trail trail = carry(c, tile);
            std::cout << c.name << ", tile " << tile << ": worst lag " << trail.worstLag << " tile widths, "
                      << trail.settledLag << " after half a second still\n";
            EXPECT_TRUE(trail.heldAllTheWay);
            EXPECT_LT(trail.settledLag, 0.25);
            // The tiles fall back to the floor before the next carry.
            p->scheduler().advanceFrames(60);
        }
    }
}

} // namespace
} // namespace plonkaro
