#pragma once

#include "journal/CloudDatabase.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace utils::session {

// A digest of a journal's rows (in path order), and of whether the session after them is a follow-up, which decides
// afresh. A session that ends in a state seen before changed nothing that the next one would decide differently.
std::uint64_t journalState(std::vector<CloudFileRecord> rows, bool followUp);

// The worker's retry after sessions that fail or get nowhere: each one more in a row waits twice as long as the one
// before, from the first wait up to the longest. Whether a session got nowhere goes by the journal states seen
// since the last clean session. In a run without progress at the longest wait, a session's log lines are held
// until its end and dropped when it got nowhere again, so the log says each step of the back-off once.
// A session that failed because the service could not be reached is no failure to back off from: its retry comes
// after the offline wait, however many came before (a save made meanwhile among them), it counts as a failure in
// the row but leaves the back-off's schedule where it was, and while the service stays unreachable the lines of sessions that got nowhere are dropped.
class Backoff {
public:
    // How a session ended.
    struct End {
        bool failure = false;    // it failed, not as its phase planned
        bool success = false;
        bool workLeft = false;   // its phase left work for a follow-up session
        bool offline = false;    // it failed because the service could not be reached
    };
    // What its end tells: it got nowhere, it armed a retry, and that retry waits longer than the one before.
    struct Verdict {
        bool stuck = false;
        bool retried = false;
        bool grew = false;
    };

    // The waits (seconds) are read when used: tests change them while engines run. `dueGuard` is held over the
    // retry's arming and every read of its due time.
    Backoff(std::mutex& dueGuard, const double& firstWait, const double& longestWait, const double& offlineWait)
        : _dueGuard(dueGuard), _firstWait(firstWait), _longestWait(longestWait), _offlineWait(offlineWait) {}
    // The offline wait is the first wait.
    Backoff(std::mutex& dueGuard, const double& firstWait, const double& longestWait)
        : Backoff(dueGuard, firstWait, longestWait, firstWait) {}
    Backoff(const Backoff&) = delete;
    Backoff& operator=(const Backoff&) = delete;

    // ---- a session the worker began (worker thread)
    // At its start: the journal's state joins those seen, and its lines are held when it may get nowhere again at
    // the longest wait.
    void started(std::uint64_t state);
    // At its end; `state` gives the journal's state then, read only when the verdict needs it.
    Verdict ended(const End& end, const std::function<std::uint64_t()>& state);
    // After its end: the held lines to write, none when it got nowhere again without the wait growing.
    std::vector<std::string> passEnded();
    bool holdsLines() const { return _quiet; }
    void hold(std::string line) { _quietLines.push_back(std::move(line)); }

    // ---- the retry
    int failures() const { return _failedSessions.load(); }   // sessions in a row that armed it (any thread)
    double delay() const { return _retryDelay; }   // the wait it was last armed with
    bool armed() const { return _retryArmed.load(); }
    double due() const { return _retryAt; }   // on SyncClock's steady reading; dueGuard held
    // With dueGuard held: an armed retry whose time has come is taken (armed no more); true when it was. `reachable`:
    // the service answered a request since, and a retry armed because it could not be reached is taken at once.
    bool takeDue(bool reachable = false);
    // The last session failed because the service could not be reached (any thread).
    bool offline() const { return _offline.load(); }

private:
    // One more failure in a row: the retry is armed after its step's wait; true when the wait grew.
    bool armRetry();
    void armAfter(double delay);

    std::mutex& _dueGuard;
    const double& _firstWait;
    const double& _longestWait;
    const double& _offlineWait;
    std::atomic<bool> _offline{false};
    std::atomic<int> _failedSessions{0};
    int _steps = 0;   // of those, the ones the schedule counts: not the sessions that could not reach the service
    std::atomic<bool> _retryArmed{false};
    double _retryAt = 0;
    double _retryDelay = 0;
    std::set<std::uint64_t> _statesSeen;
    bool _stateWatched = false;   // this session's start state was taken
    bool _quiet = false;          // its lines are held
    bool _dropQuietLines = false;
    std::vector<std::string> _quietLines;
};

} // namespace utils::session
