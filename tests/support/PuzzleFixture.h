#pragma once

#include "Taps.h"
#include "TestProgram.h"

#include "views/StoreKeys.h"
#include "platform/store/Store.h"
#include "views/PuzzleView.h"

#include <gtest/gtest.h>

namespace plonkaro::test_support {

// Lays the tiles side by side on the floor in word order, at rest.
inline void layWordOnFloor(PuzzleView& v) {
    const PlayfieldGeometry box = v.snapshot().geometry;
    const float side = box.tileSide / Playfield::worldScale, groundTop = box.floor / Playfield::worldScale;
    Playfield& field = v.playfield();
    for (std::size_t i = 0; i < field.tileCount(); ++i) {
        b2Body* tile = field.tileBody(i);
        tile->SetTransform({side * (0.55f + 1.05f * static_cast<float>(i)), groundTop - side / 2}, 0);
        tile->SetLinearVelocity({0, 0});
        tile->SetAngularVelocity(0);
        tile->SetAwake(false);
    }
}

// A program whose next puzzle of a category picks a chosen word, and the
// means to lay that word's tiles in order on the floor at once (tests may
// move bodies; the autoplayer may not).
class PuzzleFixture : public ::testing::Test {
protected:
    PuzzleView& view() {
        auto* puzzle = dynamic_cast<PuzzleView*>(p->navigator().activeView());
        if (!puzzle) throw std::runtime_error("no puzzle on top");
        return *puzzle;
    }

    void openPuzzle(const Category& c, std::string_view word) {
        p.leaveOnly(c, word);
        p.open(c.puzzleView);
    }

    void spellWord() { layWordOnFloor(view()); }

    // Swaps two tiles' places (a broken order).
    void swapTiles(std::size_t a, std::size_t b) {
        Playfield& field = view().playfield();
        const b2Vec2 pa = field.tileBody(a)->GetPosition(), pb = field.tileBody(b)->GetPosition();
        field.tileBody(a)->SetTransform(pb, 0);
        field.tileBody(b)->SetTransform(pa, 0);
    }

    PuzzleSnapshot shot() { return view().snapshot(); }
    b2Body* body(std::size_t position) { return view().playfield().tileBody(position); }

    void frames(int n) { p->scheduler().advanceFrames(n); }
    void wait(double ms) { p.wait(ms); }
    void tapOn(const Node& node) { test_support::tapOn(p.program(), node); }

    TestProgram p;
};

} // namespace plonkaro::test_support
