#pragma once

#include "TestProgram.h"

#include "views/StoreKeys.h"
#include "platform/store/Store.h"
#include "views/PuzzleView.h"

#include <gtest/gtest.h>

namespace plonkaro::test_support {

// Lays the tiles side by side on the floor in word order, at rest.
inline void layWordOnFloor(PuzzleView& v) {
    const float s = static_cast<float>(v._scaleFactor);
    const float side = 100 * s / 30, groundTop = (v.SWF_HEIGHT - 115 * s) / 30;
    for (std::size_t i = 0; i < v.my_array2.size(); ++i) {
        b2Body* tile = v.my_array2[i];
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
        PuzzleView& v = view();
        const b2Vec2 pa = v.my_array2[a]->GetPosition(), pb = v.my_array2[b]->GetPosition();
        v.my_array2[a]->SetTransform(pb, 0);
        v.my_array2[b]->SetTransform(pa, 0);
    }

    void frames(int n) { p->scheduler().advanceFrames(n); }
    void wait(double ms) { p.wait(ms); }
    void tapOn(const Node& node) {
        const Rect r = node.stageBounds();
        const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        p->pointerDown(c);
        p->pointerUp(c);
    }

    TestProgram p;
};

} // namespace plonkaro::test_support
