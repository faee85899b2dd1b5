/*
 * Runs sequences of touch events through FirstFinger and compares the action returned for each
 * one. The tracker follows the finger that went down while none was held, and answers None for the
 * others until that one lifts. Its answer therefore depends on the events before, so each sequence
 * gets its own tracker. A second test watches down() between events.
 */
#include "platform/runtime/FirstFinger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plonkaro {
namespace {

// Sets just the type and the finger id and leaves the rest zero, position included, as these tests
// look at nothing but the order of fingers.
SDL_TouchFingerEvent finger(Uint32 type, SDL_FingerID id) {
    SDL_TouchFingerEvent e{};
    e.type = type;
    e.fingerId = id;
    return e;
}

// A touch sequence written as "down 1", "move 2", "up 1", ... and what the
// one finger made of each event.
struct Case {
    std::string name;
    std::vector<std::pair<Uint32, SDL_FingerID>> events;
    // One entry per event, in the same order. The whole vectors are compared, so a missing or
    // extra entry fails the case as well.
    std::vector<FirstFinger::Action> expected;
};

using A = FirstFinger::Action;

TEST(FirstFinger, OnlyTheFirstFingerDownCountsUntilItLifts) {
    // The third case is the subtle one: finger 2 is still touching when finger 1 lifts, yet it is
    // not promoted. A finger has to go down while none is followed to become the finger, as 7 does
    // in the fourth case.
    const std::vector<Case> cases = {
        {"one finger: down, moves, up",
         {{SDL_FINGERDOWN, 1}, {SDL_FINGERMOTION, 1}, {SDL_FINGERMOTION, 1}, {SDL_FINGERUP, 1}},
         {A::Down, A::Move, A::Move, A::Up}},
        {"a second finger while the first is down is ignored throughout",
         {{SDL_FINGERDOWN, 1},
          {SDL_FINGERDOWN, 2},
          {SDL_FINGERMOTION, 2},
          {SDL_FINGERMOTION, 1},
          {SDL_FINGERUP, 2},
          {SDL_FINGERUP, 1}},
         {A::Down, A::None, A::None, A::Move, A::None, A::Up}},
        {"the first lifts before the second: the second stays ignored",
         {{SDL_FINGERDOWN, 1}, {SDL_FINGERDOWN, 2}, {SDL_FINGERUP, 1}, {SDL_FINGERMOTION, 2}, {SDL_FINGERUP, 2}},
         {A::Down, A::None, A::Up, A::None, A::None}},
        {"after the first lifts, the next finger down is the finger",
         {{SDL_FINGERDOWN, 1}, {SDL_FINGERUP, 1}, {SDL_FINGERDOWN, 7}, {SDL_FINGERMOTION, 7}, {SDL_FINGERUP, 7}},
         {A::Down, A::Up, A::Down, A::Move, A::Up}},
        {"moves and lifts of a finger never seen down mean nothing",
         {{SDL_FINGERMOTION, 3}, {SDL_FINGERUP, 3}, {SDL_FINGERDOWN, 4}},
         {A::None, A::None, A::Down}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be made inside the loop: a finger left down by one case, like 4 in the last one,
        // would make the tracker ignore the first finger of the next.
        FirstFinger tracker;
        std::vector<A> got;
        for (const auto& [type, id] : c.events) got.push_back(tracker.take(finger(type, id)));
        EXPECT_EQ(got, c.expected);
    }
}

TEST(FirstFinger, TellsWhetherTheFingerIsDown) {
    FirstFinger tracker;
    EXPECT_FALSE(tracker.down());
    tracker.take(finger(SDL_FINGERDOWN, 5));
    EXPECT_TRUE(tracker.down());
    // Finger 6 never went down, so its lift must not release finger 5. The state changes only when
    // the id that is being followed lifts.
    tracker.take(finger(SDL_FINGERUP, 6));
    EXPECT_TRUE(tracker.down());
    tracker.take(finger(SDL_FINGERUP, 5));
    EXPECT_FALSE(tracker.down());
}

} // namespace
} // namespace plonkaro
