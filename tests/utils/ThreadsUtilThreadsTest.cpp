#include "utils/ThreadsUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using utils::ThreadsUtil;

namespace {

// Drains once every few milliseconds, as the frame loop would, until told to stop.
class FrameDriver {
public:
    void runUntil(const std::function<bool()>& done) {
        while (!done()) {
            ThreadsUtil::enterFrameHandler();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    int frames = 0;
};

} // namespace

TEST(ThreadsUtilThreads, RunsAtOnceOnTheMainThread) {
    EXPECT_TRUE(ThreadsUtil::get_isMainThread());
    bool ran = false;
    ThreadsUtil::runInMainThread([&] { ran = true; });
    EXPECT_TRUE(ran);
    bool onWorker = true;
    std::thread([&] { onWorker = ThreadsUtil::get_isMainThread(); }).join();
    EXPECT_FALSE(onWorker);
}

TEST(ThreadsUtilThreads, AWorkerReturnsOnlyAfterTheDrainRanItsFunction) {
    std::atomic<bool> returned{false};
    std::atomic<bool> ranOnMain{false};
    std::thread worker([&] {
        ThreadsUtil::runInMainThread([&] { ranOnMain = ThreadsUtil::get_isMainThread(); });
        returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned); // no frame yet
    FrameDriver frames;
    frames.runUntil([&] { return returned.load(); });
    worker.join();
    EXPECT_TRUE(ranOnMain);
}

TEST(ThreadsUtilThreads, OneDrainServesEveryWorkerInQueueOrder) {
    std::vector<std::string> order; // touched on the main thread only
    std::atomic<int> returned{0};
    std::thread late;
    std::thread first([&] {
        ThreadsUtil::runInMainThread([&] {
            order.push_back("first");
            ThreadsUtil::runInMainThread([&] { order.push_back("nested"); }); // on the main thread: at once
            // A worker that queues while the drain runs is served by this same drain.
            late = std::thread([&] {
                ThreadsUtil::runInMainThread([&] { order.push_back("late"); });
                ++returned;
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        });
        ++returned;
    });
    std::thread second([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ThreadsUtil::runInMainThread([&] { order.push_back("second"); });
        ++returned;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ThreadsUtil::enterFrameHandler(); // one frame
    EXPECT_EQ(order, (std::vector<std::string>{"first", "nested", "second", "late"}));
    first.join();
    second.join();
    late.join();
    EXPECT_EQ(returned, 3);
}

TEST(ThreadsUtilThreads, AThrowingFunctionDoesNotStopTheDrain) {
    std::atomic<int> ran{0};
    std::atomic<int> returned{0};
    std::vector<std::thread> workers;
    workers.emplace_back([&] {
        ThreadsUtil::runInMainThread([] { throw std::runtime_error("queued failure"); });
        ++returned;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    workers.emplace_back([&] {
        ThreadsUtil::runInMainThread([&] { ++ran; });
        ++returned;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    FrameDriver frames;
    frames.runUntil([&] { return returned == 2; });
    for (auto& w : workers) w.join();
    EXPECT_EQ(ran, 1);
    ThreadsUtil::enterFrameHandler(); // nothing runs twice
    EXPECT_EQ(ran, 1);
}
