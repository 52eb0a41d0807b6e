#pragma once

#include "platform/EventDispatcher.h"
#include "platform/Scheduler.h"

namespace platform {

// "timer" at each tick, then "timerComplete" after the last one when repeatCount > 0. A stopped or destroyed
// timer never fires again.
class Timer : public EventDispatcher {
public:
    // repeatCount 0 = endless; the delay is at least 1 ms.
    explicit Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;

    void start();
    void stop();
    // Stops and sets the count back to 0.
    void reset();
    bool running() const { return running_; }
    int currentCount() const { return count_; }
    double delay() const { return delay_; }
    // Restarts the interval when running.
    void setDelay(double ms);
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int n) { repeatCount_ = n; }

private:
    void arm(int64_t due);
    void tick();

    double delay_;
    int repeatCount_;
    int count_ = 0;
    bool running_ = false;
    int64_t due_ = 0;
    Scheduler::Id call_ = 0;
};

} // namespace platform
