#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

// Runs one piece of application code as a main-loop entry point (errors are caught and reported).
using EntryPoint = std::function<void(const std::function<void()>&)>;

// Due calls (timers, callLater) and functions posted from any thread. Main thread except post().
class Scheduler {
public:
    using Id = uint64_t;
    static Scheduler& instance();

    // A one-shot call due at the given program time.
    Id schedule(int64_t dueMs, std::function<void()> fn);
    void cancel(Id id);
    bool pending(Id id) const { return calls_.contains(id); }
    std::optional<int64_t> nextDue() const;
    // Runs calls due at `now` that existed when this began, in due order, each once.
    void fireDue(int64_t now, const EntryPoint& entry);

    // Any thread: runs fn on the main thread at the next pass and wakes the loop.
    void post(std::function<void()> fn);
    bool hasPosted() const;
    // Runs the functions posted so far, in posting order.
    void runPosted(const EntryPoint& entry);
    // Any thread: how to wake the main loop's wait.
    void setWaker(std::function<void()> waker);
    // Blocks until something is posted or the timeout passes (headless waits).
    void waitForPost(int timeoutMs);

    // Drops every pending call (an application is going away).
    void clear();

private:
    struct Call {
        int64_t due;
        std::function<void()> fn;
    };
    std::map<Id, Call> calls_;
    Id nextId_ = 1;
    mutable std::mutex postMutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> posts_;
    std::function<void()> waker_;
};

// A cancellable one-shot delay (0 ms = the next pass). Destroying the handle does not cancel it.
class CallLaterHandle {
public:
    CallLaterHandle() = default;
    explicit CallLaterHandle(Scheduler::Id id) : id_(id) {}
    // A no-op after it fired.
    void cancel();
    bool pending() const;

private:
    Scheduler::Id id_ = 0;
};

CallLaterHandle callLater(int64_t ms, std::function<void()> fn);
// Any thread.
void postToMainThread(std::function<void()> fn);

} // namespace platform
