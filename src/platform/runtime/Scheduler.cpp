/*
 * Runs timers and the frame event from one queue, ordered by due time and then by sequence number.
 * The advance methods drive runNext, which moves the clock to the first entry, fires it and ends
 * with the after-event hook. Each frame queues the next one, and a repeating timer queues itself
 * again from fire.
 */
#include "Scheduler.h"

#include <algorithm>
#include "platform/base/Assert.h"
#include <cmath>

namespace plonkaro {

Scheduler::Scheduler() { scheduleFrame(); }

Scheduler::~Scheduler() = default;

// The sequence number settles ties: a 100 ms timer started at 0 ticks before frame 3, also due at
// 100, because that frame is queued only when frame 2 runs.
void Scheduler::scheduleFrame() {
    queue_.insert({static_cast<double>(frameIndex_ + 1) * 1000.0 / kFramesPerSecond, nextSeq_++, nullptr});
}

void Scheduler::schedule(Timer* timer, double at) {
    // Nothing falls due in the past: the clock only moves forward.
    PLONKARO_ASSERT(at >= now_);
    queue_.insert({at, nextSeq_++, timer});
}

void Scheduler::cancel(Timer* timer) {
    std::erase_if(queue_, [timer](const Due& d) { return d.timer == timer; });
}

bool Scheduler::runNext(double limit) {
    if (queue_.empty() || queue_.begin()->at > limit) return false;
    const Due due = *queue_.begin();
    queue_.erase(queue_.begin());
    // Events run in the order of their due times, so the clock never goes back.
    PLONKARO_ASSERT(due.at >= now_);
    now_ = due.at;
    if (due.timer) {
        due.timer->fire();
    } else {
        ++frameIndex_;
        scheduleFrame();
        frame.emit();
    }
    eventDone();
    return true;
}

double Scheduler::framePhase(double aheadMs) const {
    const double lastFrameAt = static_cast<double>(frameIndex_) * kFrameMs;
    return std::clamp((now_ + aheadMs - lastFrameAt) / kFrameMs, 0.0, 1.0);
}

void Scheduler::eventDone() {
    if (afterEvent_) afterEvent_();
}

void Scheduler::advance(double ms) {
    const double until = now_ + std::max(0.0, ms);
    while (runNext(until)) {}
    now_ = until;
}

void Scheduler::advanceFrames(int n) {
    const std::int64_t target = frameIndex_ + std::max(0, n);
    while (frameIndex_ < target) {
        // This must be the same expression as in scheduleFrame: a limit rounded just below the
        // frame's due time would leave it queued and this loop would never end.
        const double nextFrameAt = static_cast<double>(frameIndex_ + 1) * 1000.0 / kFramesPerSecond;
        while (runNext(nextFrameAt)) {
            if (frameIndex_ >= target) break;
        }
    }
}

Timer::Timer(Scheduler& scheduler, double delayMs, int repeatCount)
    : scheduler_(scheduler), delay_(delayMs), repeatCount_(repeatCount) {}

Timer::~Timer() {
    if (running_) scheduler_.cancel(this);
}

void Timer::start() {
    if (running_) return;
    running_ = true;
    scheduler_.schedule(this, scheduler_.now() + delay_);
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    scheduler_.cancel(this);
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::fire() {
    ++count_;
    const bool last = repeatCount_ > 0 && count_ >= repeatCount_;
    if (last) {
        running_ = false;
    } else {
        // Queued before the tick is emitted, so a handler that stops or destroys the timer also
        // cancels this entry; a delay set in the handler counts from the following tick.
        scheduler_.schedule(this, scheduler_.now() + delay_);
    }
    tick.emit();
}

} // namespace plonkaro
