/*
 * Builds a repeating or counted timer out of one-shot scheduler calls: start() arms one call, and
 * tick() counts it, arms the next and then dispatches. call_ holds the id of the pending call, or
 * 0 when there is none, so that stop(), setDelay() and the destructor can cancel it.
 */
#include "platform/Timer.h"

#include "platform/Clock.h"
#include "platform/TimerEvent.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
double clampDelay(double ms) { return std::isfinite(ms) ? std::max(ms, 1.0) : 1.0; }
// Rounds up, so a delay of 16.2 ms is scheduled as 17 ms, not cut short.
int64_t wholeMs(double ms) { return static_cast<int64_t>(std::ceil(ms)); }
} // namespace

Timer::Timer(double delayMs, int repeatCount) : delay_(clampDelay(delayMs)), repeatCount_(repeatCount) {}

Timer::~Timer() { Scheduler::instance().cancel(call_); }

void Timer::start() {
    if (running_) return;
    running_ = true;
    arm(Clock::msSinceStart() + wholeMs(delay_));
}

void Timer::stop() {
    running_ = false;
    Scheduler::instance().cancel(call_);
    call_ = 0;
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::setDelay(double ms) {
    delay_ = clampDelay(ms);
    if (!running_) return;
    Scheduler::instance().cancel(call_);
    arm(Clock::msSinceStart() + wholeMs(delay_));
}

void Timer::arm(int64_t due) {
    due_ = due;
    call_ = Scheduler::instance().schedule(due, [this] { tick(); });
}

void Timer::tick() {
    call_ = 0;
    if (!running_) return;
    ++count_;
    const bool last = repeatCount_ > 0 && count_ >= repeatCount_;
    if (last) {
        running_ = false;
    } else {
        // The next tick is one delay after this due time; a late timer continues from now.
        const int64_t now = Clock::msSinceStart();
        // With due_ at 1000 and a 100 ms delay, a tick at 1030 arms 1100, but one at 1250 arms
        // 1350.
        int64_t next = due_ + wholeMs(delay_);
        if (next <= now) next = now + wholeMs(delay_);
        arm(next);
    }
    // A listener may destroy the timer.
    const auto life = lifetime();
    // The next call is already armed here, so a listener that calls stop() cancels it.
    dispatchEvent(TimerEvent(TimerEvent::TIMER));
    if (last && !life.expired()) dispatchEvent(TimerEvent(TimerEvent::TIMER_COMPLETE));
}

} // namespace platform
