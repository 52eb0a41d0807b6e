#include "sync/SessionBackoff.h"

#include "utils/SyncClock.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace utils::session {

std::uint64_t journalState(std::vector<CloudFileRecord> rows, bool followUp) {
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return std::tie(a.filePath, a.folder) < std::tie(b.filePath, b.folder);
    });
    std::uint64_t hash = 1469598103934665603ull;   // FNV-1a over every field, each field closed by a 0 byte
    const auto mix = [&hash](const std::string& field) {
        for (const unsigned char c : field) hash = (hash ^ c) * 1099511628211ull;
        hash = (hash ^ 0u) * 1099511628211ull;
    };
    for (const auto& r : rows) {
        mix(r.filePath);
        mix(r.folder ? "1" : "0");
        mix(std::to_string(r.cloudId));
        mix(std::to_string(int(r.action)));
        mix(r.cloudTimestamp ? std::to_string(*r.cloudTimestamp) : "-");
        mix(r.filePathMovedFromOrigin.value_or("\x01"));
    }
    mix(followUp ? "follow-up" : "");
    return hash;
}

void Backoff::started(std::uint64_t state) {
    _statesSeen.insert(state);
    _stateWatched = true;
    _quiet = _offline || (_steps > 0 && _retryDelay >= _longestWait);
    _dropQuietLines = false;
    _quietLines.clear();
}

Backoff::Verdict Backoff::ended(const End& end, const std::function<std::uint64_t()>& state) {
    Verdict verdict;
    // Only a session that failed or left work can loop; the journal is read for no other.
    if (_stateWatched && (end.failure || end.workLeft)) {
        verdict.stuck = !_statesSeen.insert(state()).second;
        // A loop through more states than this is no loop the engine makes; the set stays small.
        if (_statesSeen.size() > 512) _statesSeen.clear();
    }
    if (end.failure && end.offline) {
        // A failure in the row, but no step of the schedule: the wait stays the offline one, and the schedule goes
        // on from where it was once the service answers. Its lines go when it got nowhere, as every such session's
        // while the service stays away.
        verdict.retried = true;
        _dropQuietLines = _quiet && verdict.stuck;
        _offline = true;
        ++_failedSessions;
        armAfter(_offlineWait);
        return verdict;
    }
    _offline = false;
    if (end.failure || verdict.stuck) {
        verdict.retried = true;
        verdict.grew = armRetry();
        // At the longest wait a session that changed nothing again leaves no lines.
        _dropQuietLines = _quiet && verdict.stuck && !verdict.grew;
    } else if (end.success) {
        _failedSessions = _steps = 0;
        _retryArmed = false;
    } else {
        // A phase that got on: the back-off starts from its first step again.
        _failedSessions = _steps = 0;
    }
    if (end.success && !end.workLeft) _statesSeen.clear();
    return verdict;
}

std::vector<std::string> Backoff::passEnded() {
    std::vector<std::string> lines;
    if (!_dropQuietLines) lines = std::move(_quietLines);
    _quietLines.clear();
    _quiet = _dropQuietLines = _stateWatched = false;
    return lines;
}

bool Backoff::takeDue(bool reachable) {
    if (!_retryArmed || (SyncClock::get().steady() < _retryAt && !(reachable && _offline))) return false;
    _retryArmed = false;
    return true;
}

bool Backoff::armRetry() {
    ++_failedSessions;
    const int steps = ++_steps;
    const double delay = std::min(_longestWait, _firstWait * std::pow(2.0, std::min(steps - 1, 30)));
    const bool grew = steps == 1 || delay > _retryDelay;
    _retryDelay = delay;
    armAfter(delay);
    return grew;
}

void Backoff::armAfter(double delay) {
    std::lock_guard lock(_dueGuard);
    _retryAt = SyncClock::get().steady() + delay;
    _retryArmed = true;
}

} // namespace utils::session
