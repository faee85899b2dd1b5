// What one frame of a puzzle costs while its ten tiles fall, against a bare
// Box2D step of the same world with nothing around it.
//
// The puzzle's frame is its `update` alone, called directly: the solve
// test, the finger, the step and the sprites following their bodies. The
// scheduler is not advanced, so no timer, stopwatch or slide is counted.
// Both sides time each frame on its own (manual time) and start afresh
// after the first 60 frames of an activation, so every measured frame is
// one in which tiles are still falling or bouncing; a frame with every
// tile at rest ends the benchmark with an error.

#include "MedianReporter.h"
#include "support/TestProgram.h"
#include "views/PuzzleView.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace plonkaro::bench {
namespace {

using Clock = std::chrono::steady_clock;
using test_support::TestProgram;

// Ten letters, two of them the same: both e tiles start at one point.
constexpr std::string_view kWord = "fledermaus";
constexpr int kFallingFrames = 60;

// The puzzle's own step, spelled out for the bare world.
constexpr float kStepSeconds = 1.0f / 30.0f;
constexpr int kVelocityIterations = 6;
constexpr int kPositionIterations = 2;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

const Category& animals() { return category(1); }

// A world with the same settings and gravity as `source` and the same
// bodies and fixtures, made in the same order (Box2D lists the newest
// first), so that it steps exactly as the source would. Only what a puzzle
// has at activation is copied: bodies and fixtures, no joints or contacts.
std::unique_ptr<b2World> copyWorld(const b2World& source) {
    auto copy = std::make_unique<b2World>(source.GetGravity());
    copy->SetAllowSleeping(source.GetAllowSleeping());
    copy->SetWarmStarting(source.GetWarmStarting());
    copy->SetContinuousPhysics(source.GetContinuousPhysics());
    copy->SetSubStepping(source.GetSubStepping());

    std::vector<const b2Body*> bodies;
    for (const b2Body* b = source.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
        const b2Body& from = **it;
        b2BodyDef def;
        def.type = from.GetType();
        def.position = from.GetPosition();
        def.angle = from.GetAngle();
        def.linearVelocity = from.GetLinearVelocity();
        def.angularVelocity = from.GetAngularVelocity();
        def.linearDamping = from.GetLinearDamping();
        def.angularDamping = from.GetAngularDamping();
        def.allowSleep = from.IsSleepingAllowed();
        def.awake = from.IsAwake();
        def.fixedRotation = from.IsFixedRotation();
        def.bullet = from.IsBullet();
        def.gravityScale = from.GetGravityScale();
        b2Body* body = copy->CreateBody(&def);

        std::vector<const b2Fixture*> fixtures;
        for (const b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
        for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) {
            b2FixtureDef fixture;
            fixture.shape = (*f)->GetShape();
            fixture.density = (*f)->GetDensity();
            fixture.friction = (*f)->GetFriction();
            fixture.restitution = (*f)->GetRestitution();
            fixture.restitutionThreshold = (*f)->GetRestitutionThreshold();
            fixture.isSensor = (*f)->IsSensor();
            fixture.filter = (*f)->GetFilterData();
            body->CreateFixture(&fixture);
        }
    }
    return copy;
}

void step(b2World& world) {
    world.Step(kStepSeconds, kVelocityIterations, kPositionIterations);
    world.ClearForces();
}

bool anyDynamicBodyAwake(const b2World& world) {
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_dynamicBody && b->IsAwake()) return true;
    }
    return false;
}

// Where every dynamic body is, newest first, bit for bit.
std::vector<b2Transform> dynamicPlaces(const b2World& world) {
    std::vector<b2Transform> places;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_dynamicBody) places.push_back(b->GetTransform());
    }
    return places;
}

bool samePlaces(const std::vector<b2Transform>& a, const std::vector<b2Transform>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].p.x != b[i].p.x || a[i].p.y != b[i].p.y || a[i].q.s != b[i].q.s || a[i].q.c != b[i].q.c) {
            return false;
        }
    }
    return true;
}

void BM_PuzzleUpdateWhileFalling(benchmark::State& state) {
    TestProgram bench;
    bench.leaveOnly(animals(), kWord);
    PuzzleView* puzzle = nullptr;
    int frame = kFallingFrames;
    for (auto _ : state) {
        if (frame == kFallingFrames) {
            puzzle = &bench.openPuzzle(animals());
            if (puzzle->snapshot().word != kWord || puzzle->playfield().tileCount() != kWord.size()) {
                state.SkipWithError("the puzzle did not take the chosen word");
                break;
            }
            frame = 0;
        }
        const auto start = Clock::now();
        puzzle->update();
        state.SetIterationTime(seconds(Clock::now() - start));
        ++frame;
        if (!puzzle->playfield().world() || !anyDynamicBodyAwake(*puzzle->playfield().world())) {
            state.SkipWithError("every tile came to rest within the measured frames");
            break;
        }
    }
}
BENCHMARK(BM_PuzzleUpdateWhileFalling)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BareStepWhileFalling(benchmark::State& state) {
    TestProgram bench;
    bench.leaveOnly(animals(), kWord);
    PuzzleView& puzzle = bench.openPuzzle(animals());
    const std::unique_ptr<b2World> atActivation = copyWorld(*puzzle.playfield().world());

    // The copy must move exactly as the puzzle does, or it is not the
    // puzzle's world that is measured here.
    {
        const auto replay = copyWorld(*atActivation);
        for (int i = 0; i < kFallingFrames; ++i) {
            puzzle.update();
            step(*replay);
        }
        if (!samePlaces(dynamicPlaces(*puzzle.playfield().world()), dynamicPlaces(*replay))) {
            state.SkipWithError("the bare world does not move as the puzzle's does");
            return;
        }
    }

    std::unique_ptr<b2World> world;
    int frame = kFallingFrames;
    for (auto _ : state) {
        if (frame == kFallingFrames) {
            world = copyWorld(*atActivation);
            frame = 0;
        }
        const auto start = Clock::now();
        step(*world);
        state.SetIterationTime(seconds(Clock::now() - start));
        ++frame;
        if (!anyDynamicBodyAwake(*world)) {
            state.SkipWithError("every tile came to rest within the measured frames");
            break;
        }
    }
}
BENCHMARK(BM_BareStepWhileFalling)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace plonkaro::bench

int main(int argc, char** argv) {
    using namespace plonkaro::bench;
    MedianReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;

    const auto ours = reporter.microseconds("BM_PuzzleUpdateWhileFalling");
    const auto bare = reporter.microseconds("BM_BareStepWhileFalling");
    if (!ours || !bare) {
        printBar("frame", false, "a frame benchmark did not run");
        return 0;
    }
    const double allowed = 1.2 * *bare + 5;
    char figures[200];
    std::snprintf(figures, sizeof figures,
                  "puzzle update %.1f us, bare step %.1f us, ratio %.2f (at most 1.2 x bare + 5 us = %.1f us)", *ours,
                  *bare, *ours / *bare, allowed);
    printBar("frame", *ours <= allowed, figures);
    return 0;
}
