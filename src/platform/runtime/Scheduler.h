#pragma once

#include "Signal.h"

#include <cstdint>
#include <functional>
#include <set>

namespace plonkaro {

class Timer;

// The program's one clock. Time moves only through advance(): the desktop
// loop feeds it real elapsed time, the headless runner script time.
//
// Two kinds of things fall due: timers and the frame event, which fires 30
// times per second of clock time (frame k at k * 1000 / 30 ms). Whatever is
// due runs in order of due time; at equal due times the one scheduled first
// runs first (a frame counts as scheduled when the previous frame ran, a
// timer when it was started or last ticked). After every timer tick and
// every frame the after-event hook runs, which is where the navigator
// carries out the requests that the handlers made.
class Scheduler {
public:
    static constexpr int kFramesPerSecond = 30;
    static constexpr double kFrameMs = 1000.0 / kFramesPerSecond;

    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    double now() const { return now_; }
    std::int64_t framesRun() const { return frameIndex_; }
    // How far the clock will have come aheadMs from now, from the last frame
    // towards the next: 0 at the moment a frame ran, 1 when the next is due
    // (and later).
    double framePhase(double aheadMs = 0) const;

    // Lets ms of clock time pass, running everything that falls due.
    void advance(double ms);
    // Lets exactly n frames pass: the clock stops at the n-th frame.
    void advanceFrames(int n);

    Signal<> frame;

    void setAfterEvent(std::function<void()> hook) { afterEvent_ = std::move(hook); }
    // Runs the after-event hook; input handlers call this after dispatching.
    void eventDone();

private:
    friend class Timer;
    struct Due {
        double at;
        std::uint64_t seq;
        Timer* timer; // null for the frame event
        bool operator<(const Due& o) const { return at != o.at ? at < o.at : seq < o.seq; }
    };

    void schedule(Timer* timer, double at);
    void cancel(Timer* timer);
    void scheduleFrame();
    // Runs the first event due no later than limit; false when there is none.
    bool runNext(double limit);

    double now_ = 0;
    std::int64_t frameIndex_ = 0;
    std::uint64_t nextSeq_ = 0;
    std::set<Due> queue_;
    std::function<void()> afterEvent_;
};

// A timer with a delay and a repeat count, like a stopwatch: after start()
// it ticks every delay ms until it has ticked repeatCount times (0 means
// for ever) or is stopped. Destroying the timer cancels it, so a timer owned
// by a view never fires after the view is gone.
class Timer {
public:
    Timer(Scheduler& scheduler, double delayMs, int repeatCount = 0);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    void start(); // does nothing while running
    void stop();  // keeps the tick count
    void reset(); // stops and sets the tick count to 0
    bool running() const { return running_; }
    int currentCount() const { return count_; }
    double delay() const { return delay_; }
    int repeatCount() const { return repeatCount_; }
    void setDelay(double ms) { delay_ = ms; }
    void setRepeatCount(int count) { repeatCount_ = count; }

    Signal<> tick;

private:
    friend class Scheduler;
    void fire();

    Scheduler& scheduler_;
    double delay_;
    int repeatCount_;
    int count_ = 0;
    bool running_ = false;
};

} // namespace plonkaro
