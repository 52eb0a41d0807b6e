#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace utils::session {

// The state of a root's worker loop and of the session it runs: whether the worker started, was asked to stop and
// has ended, whether it syncs with the cloud, holds the session flag or has work under way, the session's cancel,
// its queued steps and how it ended. The atomics are read by other threads (isIdle, the stopping thread), the
// session flag and the busy mark change under the flag's mutex; the rest is the worker's.
class Loop {
public:
    using Step = std::function<void()>;

    Loop() = default;
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    // ---- the worker
    // Its start, before its thread is made: with the cloud, or local only.
    void start(bool cloud) {
        _stopped = false;
        _started = true;
        _cloudEnabled = cloud;
    }
    bool started() const { return _started; }
    // A local-only worker whose store found its cloud folder syncs with the cloud from then on.
    void enableCloud() { _cloudEnabled = true; }
    bool cloudEnabled() const { return _cloudEnabled; }
    // Any thread. First the request, then the cancel: a pass starting in between clears the cancel but sees the
    // request.
    void requestStop(bool stop) {
        _stopRequested = stop;
        if (stop) _cancelled = true;
    }
    bool stopRequested() const { return _stopRequested; }
    // Its loop is over: the thread may be joined.
    void workerEnded() { _stopped = true; }
    bool stopped() const { return _stopped; }

    // ---- work under way (what isIdle reads)
    // A pass took the session flag (the flag's mutex held): only this worker clears it again.
    void tookSessionFlag() {
        _holdsSessionFlag = true;
        _busy = true;
    }
    bool holdsSessionFlag() const { return _holdsSessionFlag; }
    // A cloud start under way outside a pass.
    void setBusy(bool busy) { _busy = busy; }
    bool busy() const { return _busy; }
    // The pass let go of the flag (the flag's mutex held): nothing under way.
    void flagReleased() {
        _holdsSessionFlag = false;
        _busy = false;
    }

    // ---- the cancel: a session cancelled (it failed, or the worker stops) runs no further step
    void cancel() { _cancelled = true; }
    void clearCancel() { _cancelled = false; }
    bool cancelled() const { return _cancelled; }

    // ---- the session
    // Before each pass: no step queued, no end.
    void sessionReset() {
        _steps.clear();
        _sessionEnded = false;
        _phaseEnded = false;
    }
    // At its start: the journal's error count, a rise over which ends it as failure.
    void sessionStarted(std::uint64_t journalErrors) { _journalErrorsAtStart = journalErrors; }
    bool journalErrorsRose(std::uint64_t journalErrors) const { return journalErrors > _journalErrorsAtStart; }
    void enqueue(Step step) { _steps.push_back(std::move(step)); }
    // The next step, taken off the queue; none once the session is cancelled or has no step left (the rest is
    // dropped: the next session plans afresh).
    Step nextStep() {
        if (_cancelled || _steps.empty()) {
            _steps.clear();
            return {};
        }
        Step step = std::move(_steps.front());
        _steps.pop_front();
        return step;
    }
    std::size_t queuedSteps() const { return _steps.size(); }
    // It ends as its phase planned (the next phase is another session's), not by a failure.
    void endingAsPlanned() { _phaseEnded = true; }
    bool endsAsPlanned() const { return _phaseEnded; }
    void endSession() { _sessionEnded = true; }
    bool sessionEnded() const { return _sessionEnded; }

    // ---- a journal that is read-only skips every pass; said once
    bool firstReadOnlySkip() { return !std::exchange(_readOnlyLogged, true); }

    // ---- a local-only worker's retry of the store's cloud start, on SyncClock's steady reading
    void nextCloudTryAt(double time) { _nextCloudTry = time; }
    bool cloudTryDue(double now) const { return now >= _nextCloudTry; }

private:
    std::atomic<bool> _started{false};
    std::atomic<bool> _stopRequested{false};
    std::atomic<bool> _stopped{true};
    bool _cloudEnabled = false;
    std::atomic<bool> _busy{false};     // a pass or a cloud start under way
    bool _holdsSessionFlag = false;     // this worker set the session flag
    std::atomic<bool> _cancelled{false};
    std::deque<Step> _steps;
    bool _sessionEnded = false;
    bool _phaseEnded = false;
    std::uint64_t _journalErrorsAtStart = 0;
    bool _readOnlyLogged = false;
    double _nextCloudTry = 0;
};

} // namespace utils::session
