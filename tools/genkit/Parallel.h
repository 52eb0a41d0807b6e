#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace genkit {

// Runs job(i) for i in [0, count) on up to maxThreads threads (0: one per core); rethrows the first failure.
template <typename Job>
void parallelFor(int count, Job&& job, unsigned maxThreads = 0) {
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    if (maxThreads != 0) threads = std::min(threads, maxThreads);
    threads = std::min<unsigned>(threads, static_cast<unsigned>(std::max(count, 1)));
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto worker = [&] {
        for (int i = next++; i < count; i = next++) {
            try {
                job(i);
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
                next = count;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
}

// Prints "<what> in <seconds> s" when it goes out of scope: every generator reports its time in the build log.
class Stopwatch {
public:
    explicit Stopwatch(const char* what) : what_(what), start_(std::chrono::steady_clock::now()) {}
    ~Stopwatch() {
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start_;
        std::printf("%s in %.2f s\n", what_, d.count());
    }
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;

private:
    const char* what_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace genkit
