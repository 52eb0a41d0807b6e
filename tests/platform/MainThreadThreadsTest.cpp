/*
 * Checks that work posted from other threads runs on the thread that owns the application, and
 * that a worker can both end the run and have its exception reported. Workers hand callbacks over
 * with postToMainThread, and runUntilIdle or run carries them out. Results are collected in plain
 * locals that the callbacks alone write, so they need no lock.
 */
#include "platform/Application.h"
#include "platform/Scheduler.h"
#include "platform/Thread.h"
#include "platform/UncaughtErrorEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace platform;

TEST(MainThreadThreads, PostsFromWorkersRunOnTheMainThreadInPostingOrder) {
    auto app = Application::create({.width = 10, .height = 10, .backend = BackendKind::Headless});
    const auto mainId = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(4);
    bool allOnMain = true;
    {
        std::vector<std::unique_ptr<Thread>> workers;
        for (int w = 0; w < 4; ++w)
            workers.push_back(std::make_unique<Thread>("poster", [&, w] {
                // Order is promised per worker, not between workers, hence one list for each. The
                // posted callback copies w and i because it may run after the loop has moved on.
                for (int i = 0; i < 100; ++i)
                    postToMainThread([&, w, i] {
                        allOnMain &= std::this_thread::get_id() == mainId;
                        seen[size_t(w)].push_back(i);
                    });
            }));
    }
    app->runUntilIdle();
    EXPECT_TRUE(allOnMain);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), 100u);
        EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
    }
}

TEST(MainThreadThreads, AWorkerCanEndTheRunAndItsErrorsReachTheStage) {
    auto app = Application::create({.width = 10, .height = 10, .backend = BackendKind::Headless});
    app->stage().setUncaughtErrorEvents(true);
    std::string message;
    app->stage().addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR, [&](UncaughtErrorEvent& e) {
        message = e.error.message;
        e.preventDefault();
    });
    Thread failing("failing", [] { throw std::runtime_error("disk gone"); });
    Thread closer("closer", [&app] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        postToMainThread([&app] { app->exit(7); });
    });
    // The join returns normally although the thread's body threw; the exception surfaces as an
    // event on the stage. The message is read after run has returned with the worker's exit code.
    failing.join();
    EXPECT_EQ(app->run(), 7);
    EXPECT_EQ(message, "disk gone");
}
