/*
 * Tests the clock that runs frames and timers, and the random numbers and rounding beside it. Time
 * moves only when a test calls advance() or advanceFrames(), so due times and counts are exact and
 * no test waits. Recorder writes each callback with the clock's time into a log shared by
 * reference, which shows both when and in what order things ran.
 */
#include "platform/runtime/Random.h"
#include "platform/runtime/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plonkaro {
namespace {

struct Recorder : Receiver {
    Recorder(Scheduler& clock, std::vector<std::string>& lines, std::string label)
        : s(clock), log(lines), name(std::move(label)) {}
    void onTick() { log.push_back(name + "@" + std::to_string(static_cast<int>(s.now()))); }
    void onFrame() { log.push_back("frame@" + std::to_string(s.now())); }
    Scheduler& s;
    std::vector<std::string>& log;
    std::string name;
};

TEST(Scheduler, FramesFireThirtyTimesASecondOfClockTime) {
    Scheduler s;
    std::vector<std::string> log;
    Recorder r(s, log, "r");
    s.frame.bind(&r, &Recorder::onFrame);
    s.advance(1000);
    EXPECT_EQ(log.size(), 30u);
    EXPECT_EQ(s.framesRun(), 30);
    s.advanceFrames(3);
    EXPECT_EQ(s.framesRun(), 33);
    // 33 frames at 30 a second are 1100 ms, so advanceFrames() moves the clock as well as the
    // count.
    EXPECT_DOUBLE_EQ(s.now(), 1100.0);
}

// How far the clock is from the last frame to the next, now or for a
// moment ahead: 0 when a frame has just run, growing with the clock, and 1
// from the moment the next frame is due.
TEST(Scheduler, FramePhaseRunsFromOneFrameToTheNext) {
    struct Case {
        double afterFrameMs; // clock time since the last frame
        double aheadMs;
        double phase;
    };
    const double f = Scheduler::kFrameMs;
    const Case cases[] = {
        {0, 0, 0},       {f / 4, 0, 0.25},    {f / 2, 0, 0.5}, {f * 0.99, 0, 0.99},
        {0, f / 2, 0.5}, {f / 4, f / 4, 0.5}, {f / 2, f, 1},   {f * 0.9, f / 5, 1},
    };
    for (const Case& c : cases) {
        Scheduler s;
        s.advanceFrames(7);
        ASSERT_EQ(s.now(), 7 * f);
        s.advance(c.afterFrameMs);
        // Each offset must stay short of a whole frame, or an eighth frame would run and the phase
        // would start again.
        ASSERT_EQ(s.framesRun(), 7) << c.afterFrameMs;
        // The time ahead adds to the time already passed, and the sum stops at 1: 0.9 and 0.2 of a
        // frame give 1, not 1.1.
        EXPECT_NEAR(s.framePhase(c.aheadMs), c.phase, 1e-9) << c.afterFrameMs << " + " << c.aheadMs;
    }
    // A frame that falls due starts the count again.
    Scheduler s;
    s.advance(f * 1.5);
    EXPECT_EQ(s.framesRun(), 1);
    EXPECT_NEAR(s.framePhase(), 0.5, 1e-9);
}

TEST(Scheduler, TimersRepeatStopAndReset) {
    Scheduler s;
    std::vector<std::string> log;
    Recorder r(s, log, "t");
    Timer once(s, 2000, 1);
    Timer forever(s, 1000);
    once.tick.bind(&r, &Recorder::onTick);
    once.start();
    forever.start();
    // The repeating timer fires at 1000, 2000 and 3000; the single one fires at 2000 and stops by
    // itself.
    s.advance(3500);
    EXPECT_EQ(once.currentCount(), 1);
    EXPECT_FALSE(once.running());
    EXPECT_EQ(forever.currentCount(), 3);
    EXPECT_TRUE(forever.running());
    forever.stop();
    s.advance(5000);
    EXPECT_EQ(forever.currentCount(), 3);
    forever.reset();
    EXPECT_EQ(forever.currentCount(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"t@2000"}));
}

TEST(Scheduler, StartingARunningTimerChangesNothing) {
    Scheduler s;
    Timer t(s, 2000, 1);
    t.start();
    s.advance(1500);
    t.start();
    // The clock reaches 2100, past the first due time of 2000. Had the second start() begun the
    // wait anew, the tick would be due at 3500 and the count still 0.
    s.advance(600);
    EXPECT_EQ(t.currentCount(), 1);
}

TEST(Scheduler, EqualDueTimesRunInTheOrderTheyWereScheduled) {
    Scheduler s;
    std::vector<std::string> log;
    Recorder a(s, log, "a"), b(s, log, "b");
    Timer ta(s, 1000, 1), tb(s, 1000, 1);
    tb.tick.bind(&b, &Recorder::onTick);
    ta.tick.bind(&a, &Recorder::onTick);
    // Started in the reverse of the order they were constructed in, so the log can only match if
    // the start decides.
    tb.start();
    ta.start();
    s.advance(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"b@1000", "a@1000"}));
}

TEST(Scheduler, ADestroyedTimerNeverFires) {
    Scheduler s;
    std::vector<std::string> log;
    Recorder r(s, log, "t");
    {
        Timer t(s, 100, 1);
        t.tick.bind(&r, &Recorder::onTick);
        t.start();
    }
    // The scheduler outlives the timer, whose tick was still pending at 100, so destruction has to
    // withdraw it.
    s.advance(1000);
    EXPECT_TRUE(log.empty());
}

TEST(Scheduler, AfterEventHookRunsAfterEveryTickAndFrame) {
    Scheduler s;
    int hooks = 0;
    s.setAfterEvent([&] { ++hooks; });
    Timer t(s, 500, 1);
    t.start();
    s.advance(1000);
    // 30 frames and one tick at 500. The tick has no handler bound and still counts as an event.
    EXPECT_EQ(hooks, 30 + 1);
}

TEST(Random, SameSeedSameNumbersInUnitInterval) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const double x = a.uniform();
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
        EXPECT_EQ(x, b.uniform());
        // Once a difference is found, c is no longer drawn from; a single one is enough.
        differs = differs || x != c.uniform();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, RoundHalfUp) {
    struct Case {
        double in;
        long long out;
    } cases[] = {{0.49, 0}, {0.5, 1}, {1.5, 2}, {2.5, 3}, {-0.5, 0}, {-1.5, -1}, {49.5, 50}, {49.499, 49}};
    // Halves go towards positive infinity, not away from zero: -1.5 gives -1, where std::round
    // would give -2.
    for (const Case& c : cases) EXPECT_EQ(roundHalfUp(c.in), c.out) << c.in;
}

} // namespace
} // namespace plonkaro
