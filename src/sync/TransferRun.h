#pragma once

#include "platform/AtomicFile.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace utils::transfer {

// One thread that runs the engine worker's work ahead (fetches, file writes), one job at a time in the order given,
// made with the first: a thread made per download costs a good part of the request it hides. Jobs given before it
// ends still run.
template <class Result>
class Ahead {
public:
    Ahead() = default;
    ~Ahead() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_one();
        if (_thread.joinable()) _thread.join();
    }
    Ahead(const Ahead&) = delete;
    Ahead& operator=(const Ahead&) = delete;
    std::future<Result> run(std::function<Result()> job) {
        std::packaged_task<Result()> task(std::move(job));
        auto result = task.get_future();
        {
            std::lock_guard lock(_mutex);
            _jobs.push_back(std::move(task));
            if (!_thread.joinable()) _thread = std::thread([this] { loop(); });
        }
        _wake.notify_one();
        return result;
    }

private:
    void loop() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
            if (_jobs.empty()) return;
            auto job = std::move(_jobs.front());
            _jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::packaged_task<Result()>> _jobs;
    bool _stop = false;
    std::thread _thread;
};

using PreparedFilePtr = std::shared_ptr<platform::PreparedFile>;

// A document fetched ahead of its download's turn: its text (none when the request failed) and the temporary file
// made of it beside the document, flushed, which the store's write in that turn takes instead of writing its own.
struct Fetched {
    std::optional<std::string> text;
    std::future<PreparedFilePtr> file;
};

// What the transfer phase keeps while it runs: the order of its downloads and the fetches of the next ones' documents
// made ahead, the next upload's document made ready ahead, the failed uploads and downloads that make the session a
// failure, and whether the running upload's check said no. The requests, the disk and the journal are the engine's;
// this only keeps and hands out. Worker thread, inside a session.
class Run {
public:
    // Two fetches ahead, so that the next request goes out as soon as one reply is in, without waiting for the worker
    // to ask for it.
    static constexpr std::size_t kFetchesAhead = 2;
    // The thread that makes a fetched document's temporary file.
    using FileAhead = Ahead<PreparedFilePtr>;

    Run() = default;
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // At a session's start: no failure counted, no download order, the fetches ahead waited for and dropped.
    void sessionReset();

    // ---- failures, which make a session that would end well a failure
    void uploadFailed() { ++_uploadErrors; }
    void downloadFailed() { ++_downloadErrors; }
    int uploadErrors() const { return _uploadErrors; }
    int downloadErrors() const { return _downloadErrors; }

    // ---- the running upload
    // Past the turn's own check: nothing said no yet.
    void uploadStarted() { _uploadCheckRefused = false; }
    // A check of the running upload said no: the item went away, and its failure is a quiet skip.
    void uploadCheckSaidNo() { _uploadCheckRefused = true; }
    bool uploadCheckRefused() const { return _uploadCheckRefused; }
    // The next upload's document read, repaired and its picture made on a thread of its own while this one's request
    // is out; one at a time, done before the turn it is for reads its file.
    void prepareUpload(std::function<void()> job);
    void waitForPreparedUpload();

    // ---- downloads and their fetches ahead
    // The phase's plan runs download position `next` right after `index`.
    void planDownloadAfter(int index, int next) { _nextDownload[index] = next; }
    // The download whose turn runs now.
    void downloadTurn(int index) { _downloadIndex = index; }
    // The position whose document is fetched ahead next: the one planned after the last fetched ahead, or after the
    // running turn when none is out. Nothing while kFetchesAhead are out or none is planned.
    std::optional<int> nextToFetch() const;
    // Fetches ahead the document `cloudId` for download position `index`, on the fetch thread after those given
    // before; `fetch` may hand its temporary file to the thread it is given, which ends after the fetches.
    void fetchAhead(int index, std::int64_t cloudId, std::function<Fetched(FileAhead&)> fetch);
    // The fetched document of a download's turn, taken once, with the fetches before it (of turns that took no text)
    // waited for and dropped; none, and every fetch dropped, when none is of that turn and document.
    std::optional<Fetched> takeFetched(int index, std::int64_t cloudId);
    // Every fetch ahead waited for, with its temporary file, and dropped.
    void dropFetches();

private:
    struct Prefetch {
        int index = -1;
        std::int64_t cloudId = -1;
        std::future<Fetched> fetched;
    };
    static void settle(Prefetch& fetch);

    // By download position: the position of the download the phase runs right after it.
    std::map<int, int> _nextDownload;
    int _downloadIndex = -1;
    int _uploadErrors = 0;
    int _downloadErrors = 0;
    bool _uploadCheckRefused = false;
    // Ends after the fetches, which hand it their files.
    FileAhead _prepareAhead;
    Ahead<Fetched> _fetchAhead;
    Ahead<void> _uploadAhead;
    std::future<void> _uploadPrepared;
    // The fetches out, in plan order.
    std::deque<Prefetch> _prefetch;
};

} // namespace utils::transfer
