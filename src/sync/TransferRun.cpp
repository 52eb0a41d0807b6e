/*
 * Runs work ahead of its turn on the Ahead threads and keeps the resulting futures. nextToFetch
 * picks a position from the plan, fetchAhead queues its request, and takeFetched later hands the
 * result to the matching turn. Fetches not taken are waited for before they are dropped.
 */
#include "sync/TransferRun.h"

#include <algorithm>
#include <iterator>

namespace utils::transfer {

void Run::sessionReset() {
    _uploadErrors = _downloadErrors = 0;
    _uploadCheckRefused = false;
    _nextDownload.clear();
    _downloadIndex = -1;
    dropFetches();
}

void Run::prepareUpload(std::function<void()> job) { _uploadPrepared = _uploadAhead.run(std::move(job)); }

void Run::waitForPreparedUpload() {
    if (_uploadPrepared.valid()) _uploadPrepared.wait();
}

std::optional<int> Run::nextToFetch() const {
    if (_prefetch.size() >= kFetchesAhead) return std::nullopt;
    // With plan 4, 7, 9 and turn 4 running, this gives 7, then 9 once 7 is out, then nothing while
    // both are.
    const int from = _prefetch.empty() ? _downloadIndex : _prefetch.back().index;
    const auto next = _nextDownload.find(from);
    if (next == _nextDownload.end()) return std::nullopt;
    return next->second;
}

void Run::fetchAhead(int index, std::int64_t cloudId, std::function<Fetched(FileAhead&)> fetch) {
    Prefetch& out = _prefetch.emplace_back();
    out.index = index;
    out.cloudId = cloudId;
    out.fetched = _fetchAhead.run([fetch = std::move(fetch), prepare = &_prepareAhead] { return fetch(*prepare); });
}

std::optional<Fetched> Run::takeFetched(int index, std::int64_t cloudId) {
    const auto wanted = std::find_if(_prefetch.begin(), _prefetch.end(),
                                     [&](const Prefetch& fetch) { return fetch.index == index && fetch.cloudId == cloudId; });
    if (wanted == _prefetch.end()) {
        dropFetches();
        return std::nullopt;
    }
    for (auto it = _prefetch.begin(); it != wanted; ++it) settle(*it);
    // Moved out before the erase destroys its entry; get then blocks until the fetch is done.
    auto fetched = std::move(wanted->fetched);
    _prefetch.erase(_prefetch.begin(), std::next(wanted));
    return fetched.get();
}

// Waited for and dropped, with its temporary file.
void Run::settle(Prefetch& fetch) {
    if (!fetch.fetched.valid()) return;
    auto fetched = fetch.fetched.get();
    // The file's future arrives inside the fetch result, hence a second wait after the first.
    if (fetched.file.valid()) fetched.file.wait();
}

void Run::dropFetches() {
    for (auto& fetch : _prefetch) settle(fetch);
    _prefetch.clear();
}

} // namespace utils::transfer
