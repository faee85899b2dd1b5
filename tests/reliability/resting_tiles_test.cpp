// A puzzle is solved only once every tile is asleep, so a tile that comes
// to rest on the floor must fall asleep, from whatever small height it was
// let go. With 30 steps a second, a bounce slower than what a tile gains
// in a couple of steps of fall can repeat itself exactly, step for step,
// and the tile then never sleeps: the word stands spelled and nothing
// happens.

#include "support/PuzzleFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace plonkaro {
namespace {

using test_support::PuzzleFixture;

class RestingTiles : public PuzzleFixture {};

TEST_F(RestingTiles, ATileLetGoJustAboveTheFloorFallsAsleep) {
    for (const bool tilted : {false, true}) {
        // Heights in pixels above the rest position, a pixel apart: the
        // bounces that repeat themselves hide between whole heights.
        for (int height = 0; height <= 40; ++height) {
            SCOPED_TRACE(std::string(tilted ? "tilted" : "flat") + ", let go " + std::to_string(height) + " px up");
            openPuzzle(category(1), "kuh");
            frames(1);
            PuzzleView& v = view();
            const PlayfieldGeometry box = v.snapshot().geometry;
            const float side = box.tileSide / Playfield::worldScale, groundTop = box.floor / Playfield::worldScale;
            // The other tiles lie asleep at the left; the one under test
            // stands alone in the middle of the box.
            for (std::size_t i = 0; i < v.playfield().tileCount(); ++i) {
                b2Body* tile = v.playfield().tileBody(i);
                const bool dropped = i == 1;
                const float x = dropped ? 20.0f : side * (0.55f + 1.05f * static_cast<float>(i));
                const float y = groundTop - side / 2 - (dropped ? static_cast<float>(height) / 30 : 0);
                tile->SetTransform({x, y}, dropped && tilted ? 0.05f : 0);
                tile->SetLinearVelocity({0, 0});
                tile->SetAngularVelocity(0);
                tile->SetAwake(dropped);
            }
            wait(20000);
            EXPECT_FALSE(view().playfield().tileBody(1)->IsAwake())
                << "still moving at " << view().playfield().tileBody(1)->GetLinearVelocity().y << " m/s";
            p->backKey();
            wait(1000);
        }
    }
}

} // namespace
} // namespace plonkaro
