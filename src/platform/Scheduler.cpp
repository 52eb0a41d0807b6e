/*
 * Holds delayed calls and functions posted from other threads until the owner of the loop runs
 * them. Delayed calls wait in calls_ until fireDue takes out those whose time has come; calls_ has
 * no lock, so its users must share one thread. Posted functions cross threads through posts_ under
 * postMutex_, and runPosted drains them.
 */
#include "platform/Scheduler.h"

#include "platform/Clock.h"

#include <algorithm>
#include <vector>

namespace platform {

Scheduler& Scheduler::instance() {
    // Never destroyed: worker threads may still post while the program exits.
    static Scheduler* scheduler = new Scheduler();
    return *scheduler;
}

Scheduler::Id Scheduler::schedule(int64_t dueMs, std::function<void()> fn) {
    const Id id = nextId_++;
    calls_.emplace(id, Call{dueMs, std::move(fn)});
    return id;
}

void Scheduler::cancel(Id id) { calls_.erase(id); }

std::optional<int64_t> Scheduler::nextDue() const {
    std::optional<int64_t> best;
    for (const auto& [id, c] : calls_)
        if (!best || c.due < *best) best = c.due;
    return best;
}

void Scheduler::fireDue(int64_t now, const EntryPoint& entry) {
    // Collected before anything runs, because a call may schedule or cancel others and so change
    // calls_. Calls added meanwhile wait for the next fireDue.
    std::vector<std::pair<int64_t, Id>> due;
    for (const auto& [id, c] : calls_)
        if (c.due <= now) due.emplace_back(c.due, id);
    // Equal times fire in scheduling order: (50, 3) precedes (50, 7).
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        auto it = calls_.find(id);
        if (it == calls_.end()) continue; // cancelled by an earlier call
        auto fn = std::move(it->second.fn);
        // Erased before running, so a call cancelling its own id changes nothing.
        calls_.erase(it);
        entry(fn);
    }
}

void Scheduler::post(std::function<void()> fn) {
    std::function<void()> waker;
    {
        std::lock_guard lock(postMutex_);
        posts_.push_back(std::move(fn));
        // Copied so it runs outside the lock and can call hasPosted without deadlock.
        waker = waker_;
    }
    posted_.notify_all();
    if (waker) waker();
}

bool Scheduler::hasPosted() const {
    std::lock_guard lock(postMutex_);
    return !posts_.empty();
}

void Scheduler::runPosted(const EntryPoint& entry) {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(postMutex_);
        // Functions posted while this batch runs go to the next one.
        batch.swap(posts_);
    }
    for (auto& fn : batch) entry(fn);
}

void Scheduler::setWaker(std::function<void()> waker) {
    std::lock_guard lock(postMutex_);
    waker_ = std::move(waker);
}

void Scheduler::waitForPost(int timeoutMs) {
    std::unique_lock lock(postMutex_);
    // Returns at once if posts are already queued.
    posted_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !posts_.empty(); });
}

void Scheduler::clear() {
    calls_.clear();
    std::lock_guard lock(postMutex_);
    posts_.clear();
}

void CallLaterHandle::cancel() {
    if (id_) Scheduler::instance().cancel(id_);
}

bool CallLaterHandle::pending() const { return id_ && Scheduler::instance().pending(id_); }

CallLaterHandle callLater(int64_t ms, std::function<void()> fn) {
    return CallLaterHandle(Scheduler::instance().schedule(Clock::msSinceStart() + std::max<int64_t>(ms, 0), std::move(fn)));
}

void postToMainThread(std::function<void()> fn) { Scheduler::instance().post(std::move(fn)); }

} // namespace platform
