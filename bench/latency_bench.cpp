// How long the picture of a held tile takes to answer a move of the finger,
// on a display of 60 and of 120 pictures a second: with every tile drawn
// where the last frame left it, and drawn between its last two frames by
// how far the clock has come (what the desktop and the browser do).
//
// The clock is the program's own, advanced a display interval at a time as
// the shells do before each picture, so the figures are the game's and not
// the machine's: each iteration's "time" is a delay in that clock. The
// finger, holding a tile still in mid-air, jumps 60 pixels sideways at a
// moment that moves through the time between two frames from one iteration
// to the next; the delay runs from that moment to the first picture in which
// the tile has moved by a pixel, and to the first in which it has covered
// half the jump. A picture drawn between frames is drawn for the moment it
// is seen, the next vertical blank, as the renderer does.

#include "MedianReporter.h"
#include "support/PuzzleFixture.h"
#include "views/userData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace plonkaro::bench {
namespace {

using test_support::TestProgram;

constexpr float kJump = 60;     // pixels
constexpr int kCalmFrames = 45; // between two jumps, for the swing to die down
constexpr int kMoments = 17;    // moments of the jump through the display interval
constexpr double kGiveUpMs = 1000;

enum Drawing { kWhereTheFrameLeftIt = 0, kBetweenFrames = 1 };

class HeldInMidAir {
public:
    HeldInMidAir() {
        test_support::leaveOnly(*p_, category(1), "hund");
        p_.open("Game");
        test_support::layWordOnFloor(view());
        // Out of order, or the puzzle would be solved.
        const b2Vec2 first = view().playfield().tileBody(0)->GetPosition();
        view().playfield().tileBody(0)->SetTransform(view().playfield().tileBody(3)->GetPosition(), 0);
        view().playfield().tileBody(3)->SetTransform(first, 0);
        frames(1);
        finger_ = view().snapshot().tiles.at(1).centre;
        p_->pointerDown(finger_);
        frames(1);
        for (int k = 0; k < 20; ++k) {
            finger_.y -= 12;
            p_->pointerMove(finger_);
            frames(1);
        }
        frames(kCalmFrames);
    }

    bool holding() { return view().snapshot().held == 1u; }

    // One jump of the finger at a moment `part` of the way through a
    // display interval; the delays to the first picture that shows the
    // tile moved by a pixel and by half the jump, ms (negative: never).
    struct Delays {
        double firstPixel = -1;
        double halfWay = -1;
    };
    Delays jump(double displayMs, double part, Drawing drawing) {
        displayMs_ = displayMs;
        Scheduler& clock = p_->scheduler();
        // The tile hangs still; the finger jumps `part` of the way from one
        // frame to the next, between two pictures of the display's grid.
        const float before = drawnX(drawing);
        clock.advance(part * Scheduler::kFrameMs);
        const double movedAt = clock.now();
        direction_ = -direction_;
        finger_.x += direction_ * kJump;
        p_->pointerMove(finger_);
        Delays d;
        double picture = std::floor(movedAt / displayMs) * displayMs + displayMs;
        while (picture - movedAt < kGiveUpMs) {
            clock.advance(picture - clock.now());
            const float moved = (drawnX(drawing) - before) * direction_;
            if (d.firstPixel < 0 && moved >= 1) d.firstPixel = picture - movedAt;
            if (moved >= kJump / 2) {
                d.halfWay = picture - movedAt;
                break;
            }
            picture += displayMs;
        }
        frames(kCalmFrames);
        return d;
    }

private:
    PuzzleView& view() { return *dynamic_cast<PuzzleView*>(p_->navigator().activeView()); }
    void frames(int n) { p_->scheduler().advanceFrames(n); }
    float drawnX(Drawing drawing) {
        const Node* sprite = view().snapshot().tiles.at(1).sprite;
        // Drawn for the moment the picture is seen, as the renderer does
        // with vsync: a display interval from now.
        const Affine t = drawing == kBetweenFrames ? sprite->drawnTransform(displayMs_) : sprite->localTransform();
        return t.apply({0, 0}).x;
    }

    TestProgram p_;
    double displayMs_ = 1000.0 / 60;
    Vec2 finger_{};
    float direction_ = -1;
};

void fingerToPicture(benchmark::State& state, int hz, Drawing drawing) {
    HeldInMidAir held;
    if (!held.holding()) {
        state.SkipWithError("no tile held");
        return;
    }
    double firstSum = 0, halfSum = 0;
    int n = 0;
    for (auto _ : state) {
        const double part = static_cast<double>(n % kMoments) / kMoments;
        const HeldInMidAir::Delays d = held.jump(1000.0 / hz, part, drawing);
        if (d.firstPixel < 0 || d.halfWay < 0) {
            state.SkipWithError("the picture never answered the finger");
            return;
        }
        state.SetIterationTime(d.halfWay / 1000.0);
        firstSum += d.firstPixel;
        halfSum += d.halfWay;
        ++n;
    }
    state.counters["first_pixel_ms"] = firstSum / n;
    state.counters["half_way_ms"] = halfSum / n;
}

std::string benchmarkName(int hz, Drawing drawing) {
    return "FingerToPicture" + std::to_string(hz) + "Hz" + (drawing == kBetweenFrames ? "BetweenFrames" : "AsLeft");
}

} // namespace
} // namespace plonkaro::bench

int main(int argc, char** argv) {
    using namespace plonkaro::bench;
    for (const int hz : {60, 120}) {
        for (const Drawing drawing : {kWhereTheFrameLeftIt, kBetweenFrames}) {
            benchmark::RegisterBenchmark(
                benchmarkName(hz, drawing).c_str(),
                [hz, drawing](benchmark::State& state) { fingerToPicture(state, hz, drawing); })
                ->Iterations(3 * kMoments)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    MedianReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    // Drawing between frames may cost at most one display interval of delay.
    for (const int hz : {60, 120}) {
        const std::string asLeft = benchmarkName(hz, kWhereTheFrameLeftIt), between = benchmarkName(hz, kBetweenFrames);
        const auto before = reporter.counter(asLeft, "half_way_ms");
        const auto after = reporter.counter(between, "half_way_ms");
        const auto firstBefore = reporter.counter(asLeft, "first_pixel_ms");
        const auto firstAfter = reporter.counter(between, "first_pixel_ms");
        const double interval = 1000.0 / hz;
        const std::string name = "finger to picture at " + std::to_string(hz) + " Hz";
        if (!before || !after || !firstBefore || !firstAfter) {
            printBar(name.c_str(), false, "not measured");
            continue;
        }
        char figures[320];
        std::snprintf(figures, sizeof figures,
                      "half the jump shown after %.1f ms drawn between frames, %.1f ms drawn where the frame left it; "
                      "first pixel %.1f ms against %.1f ms (at most one display interval, %.1f ms, more)",
                      *after, *before, *firstAfter, *firstBefore, interval);
        printBar(name.c_str(), *after <= *before + interval && *firstAfter <= *firstBefore + interval, figures);
    }
    return 0;
}
