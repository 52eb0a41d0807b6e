/*
 * Queues preview jobs for one worker thread, which takes them from the front, runs each without
 * the lock and signals when it has ended. The waits sleep on the same condition variable until
 * neither the queue nor the running target concerns them. Apart from the queue, one callback for
 * owed jobs is kept with the thread that set it, and both waits run it before they look at the
 * queue.
 */
#include "drill/PreviewWriter.h"

#include "platform/AtomicFile.h"
#include "platform/BitmapData.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace drill {

namespace {

struct Job {
    std::string target;
    PreviewWriter::Picture picture;
    PreviewWriter::Encode encode;
    PreviewWriter::Failure failed;
};

// A std::exception from making, encoding or writing goes to the job's failure callback as text;
// leaving the thread function with it would end the process.
void run(const Job& job) {
    try {
        auto picture = job.picture ? job.picture() : nullptr;
        if (!picture) return;
        const std::string bytes = job.encode(*picture);
        // Drops this reference before the disk write, so the job does not hold the pixels during
        // it.
        picture.reset();
        if (const auto written = platform::writeFileAtomic(job.target, bytes); !written)
            throw std::runtime_error("savePNGToFile: " + written.error);
    } catch (const std::exception& e) {
        if (job.failed) job.failed(e.what());
    }
}

// The queue and its worker, made on first use. At the end of the process whatever was handed over is still
// written before the worker goes.
class Worker {
public:
    static Worker& get() {
        static Worker worker;
        return worker;
    }

    void add(Job job) {
        std::lock_guard lock(mutex_);
        // A running job is no longer in the queue, so a new one for its file is queued and written
        // after it.
        const auto waiting = std::find_if(queue_.begin(), queue_.end(),
                                          [&job](const Job& queued) { return queued.target == job.target; });
        if (waiting != queue_.end()) *waiting = std::move(job);
        else queue_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
        changed_.notify_all();
    }

    void waitFor(const std::string* target) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] {
            // No target means every job.
            if (!target) return queue_.empty() && !running_;
            // An empty running_ is unequal to any target, so an idle worker passes this test.
            return running_ != *target && std::none_of(queue_.begin(), queue_.end(),
                                                       [target](const Job& job) { return job.target == *target; });
        });
    }

    ~Worker() {
        {
            std::unique_lock lock(mutex_);
            // The queue drains before stop_ is set, and the thread is joined because destroying a
            // joinable one ends the process.
            changed_.wait(lock, [this] { return queue_.empty() && !running_; });
            stop_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

private:
    Worker() = default;

    void loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            // The wait ends with an empty queue only when stop_ is set.
            if (queue_.empty()) return;
            Job job = std::move(queue_.front());
            queue_.pop_front();
            // Set under the same lock as the removal, so that a waiter finds the job either queued
            // or running.
            running_ = job.target;
            lock.unlock();
            run(job);
            // What the callbacks captured is released outside the lock and before waiters are told
            // that the job has ended.
            job = {};
            lock.lock();
            running_.reset();
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::optional<std::string> running_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace

void PreviewWriter::write(const std::string& target, Picture picture, Encode encode, Failure failed) {
    Worker::get().add({target, std::move(picture), std::move(encode), std::move(failed)});
}

namespace {

struct Owed {
    std::mutex mutex;
    std::function<void()> handOver;
    std::thread::id thread;
};

Owed& owed() {
    static Owed o;
    return o;
}

void handOverOwed() {
    std::function<void()> handOver;
    {
        auto& o = owed();
        std::lock_guard lock(o.mutex);
        if (o.thread != std::this_thread::get_id()) return;
        // Copied out and called after the unlock: the callback may itself call setOwedJobs, which
        // takes this mutex.
        handOver = o.handOver;
    }
    if (handOver) handOver();
}

} // namespace

void PreviewWriter::waitFor(const std::string& target) {
    handOverOwed();
    Worker::get().waitFor(&target);
}

void PreviewWriter::waitIdle() {
    handOverOwed();
    Worker::get().waitFor(nullptr);
}

void PreviewWriter::setOwedJobs(std::function<void()> handOver) {
    auto& o = owed();
    std::lock_guard lock(o.mutex);
    o.handOver = std::move(handOver);
    o.thread = std::this_thread::get_id();
}

} // namespace drill
