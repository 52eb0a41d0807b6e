#include "utils/ThreadsUtil.h"

#include "platform/Application.h"
#include "platform/UncaughtErrorEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using utils::ThreadsUtil;

namespace {

// The headless stage with the drain attached to its frames, as the application object attaches it.
class ThreadsUtilThreads : public ::testing::Test {
protected:
    void SetUp() override {
        app = platform::Application::create({.backend = platform::BackendKind::Headless});
        app->stage().addEventListener(platform::Event::ENTER_FRAME, [] { ThreadsUtil::enterFrameHandler(); });
    }
    // Frames until done, with real time between them for the workers' polls.
    void framesUntil(const std::function<bool()>& done) {
        while (!done()) {
            app->runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    static void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    std::shared_ptr<platform::Application> app;
};

} // namespace

TEST_F(ThreadsUtilThreads, RunsAtOnceOnTheMainThread) {
    EXPECT_TRUE(ThreadsUtil::get_isMainThread());
    bool ran = false;
    ThreadsUtil::runInMainThread([&] { ran = true; });
    EXPECT_TRUE(ran);
    bool onWorker = true;
    std::thread([&] { onWorker = ThreadsUtil::get_isMainThread(); }).join();
    EXPECT_FALSE(onWorker);
}

TEST_F(ThreadsUtilThreads, AWorkerReturnsOnlyAfterAFrameRanItsFunction) {
    std::atomic<bool> returned{false};
    std::atomic<bool> ranOnMain{false};
    std::thread worker([&] {
        ThreadsUtil::runInMainThread([&] { ranOnMain = ThreadsUtil::get_isMainThread(); });
        returned = true;
    });
    pause(50);
    app->runUntilIdle(); // timers and posted functions, but no frame
    EXPECT_FALSE(returned);
    EXPECT_FALSE(ranOnMain);
    framesUntil([&] { return returned.load(); });
    worker.join();
    EXPECT_TRUE(ranOnMain);
}

TEST_F(ThreadsUtilThreads, OneFrameServesEveryWorkerInQueueOrder) {
    std::vector<std::string> order; // touched on the main thread only
    std::atomic<int> returned{0};
    // Each worker raises its flag just before it queues; the pauses after a flag leave it ample time to get there,
    // even on a loaded machine.
    std::atomic<bool> firstQueues{false}, secondQueues{false}, lateQueues{false};
    auto waitFor = [](const std::atomic<bool>& flag) {
        while (!flag) pause(1);
        pause(300);
    };
    std::thread late;
    std::thread first([&] {
        firstQueues = true;
        ThreadsUtil::runInMainThread([&] {
            order.push_back("first");
            ThreadsUtil::runInMainThread([&] { order.push_back("nested"); }); // on the main thread: at once
            // A worker that queues while the drain runs is served by this same drain.
            late = std::thread([&] {
                lateQueues = true;
                ThreadsUtil::runInMainThread([&] { order.push_back("late"); });
                ++returned;
            });
            waitFor(lateQueues);
        });
        ++returned;
    });
    std::thread second([&] {
        waitFor(firstQueues);
        secondQueues = true;
        ThreadsUtil::runInMainThread([&] { order.push_back("second"); });
        ++returned;
    });
    waitFor(secondQueues);
    app->runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "nested", "second", "late"}));
    first.join();
    second.join();
    late.join();
    EXPECT_EQ(returned, 3);
}

TEST_F(ThreadsUtilThreads, AThrowingFunctionGoesToTheUncaughtErrorPathAndTheRestRun) {
    std::vector<std::string> errors;
    app->stage().setUncaughtErrorEvents(true);
    app->stage().addEventListener(platform::UncaughtErrorEvent::UNCAUGHT_ERROR, [&](platform::UncaughtErrorEvent& e) {
        errors.push_back(e.error.message);
        e.preventDefault();
    });
    std::atomic<int> ran{0};
    std::atomic<int> returned{0};
    std::thread failing([&] {
        ThreadsUtil::runInMainThread([] { throw std::runtime_error("queued failure"); });
        ++returned;
    });
    pause(30);
    std::thread fine([&] {
        ThreadsUtil::runInMainThread([&] { ++ran; });
        ++returned;
    });
    pause(30);
    app->runFrames(1);
    framesUntil([&] { return returned == 2; });
    failing.join();
    fine.join();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(errors, (std::vector<std::string>{"queued failure"}));
    app->runFrames(3); // nothing runs twice
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(errors.size(), 1u);
}
