/*
 * Checks that the store can be written from worker threads while its listeners and its file are
 * served by the main thread. Each test joins its workers first and only then runs the application
 * until idle, so what was posted is handled at a known point.
 */
#include "store/Store.h"

#include "platform/Application.h"
#include "store/StoreEvent.h"
#include "support/TempHome.h"
#include "utils/ThreadsUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using platform::Json;
using store::Store;
using store::StoreEvent;

namespace {

class StoreThreads : public ::testing::Test {
protected:
    testsupport::TempHome home;
    std::shared_ptr<platform::Application> app =
        platform::Application::create({.backend = platform::BackendKind::Headless});
    // Created after app, and so destroyed before it, since members go in reverse order.
    std::shared_ptr<Store> store = std::make_shared<Store>();
};

TEST_F(StoreThreads, AWorkersPutReachesListenersOnTheMainThreadInOrder) {
    std::vector<std::string> seen;
    bool allOnMain = true;
    store->addEventListener(StoreEvent::MUTATION, [&](platform::Event& e) {
        allOnMain = allOnMain && utils::ThreadsUtil::get_isMainThread();
        seen.push_back(static_cast<StoreEvent&>(e).mutation["key"].get<std::string>());
    });
    std::thread worker([&] {
        store->put("isLoggedIn", false);
        store->put("api.userName", nullptr);
        store->put("second", 2);
    });
    worker.join(); // the worker never waited for the main thread
    // Joining does not run the main loop, so no listener has been called yet. That also lets seen
    // go without a lock.
    EXPECT_TRUE(seen.empty());
    app->runUntilIdle();
    // The null put of api.userName is expected to raise no event, while the two around it keep
    // their order.
    EXPECT_EQ(seen, (std::vector<std::string>{"isLoggedIn", "second"}));
    EXPECT_TRUE(allOnMain);
}

TEST_F(StoreThreads, PutsFromManyThreadsAllReachTheFile) {
    constexpr int kThreads = 8, kKeys = 20;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([this, t] {
            for (int k = 0; k < kKeys; ++k) store->put("t" + std::to_string(t) + "." + std::to_string(k), k);
        });
    }
    for (auto& w : workers) w.join();
    app->runUntilIdle();
    std::ifstream in(home.library() + "/store.json");
    std::ostringstream text;
    text << in.rdbuf();
    const Json written = platform::parseJson(text.str());
    // 8 threads with 20 distinct keys each make 160 entries; t7.19 is the last key of the last
    // worker.
    EXPECT_EQ(written.size(), static_cast<std::size_t>(kThreads * kKeys));
    EXPECT_EQ(written["t7.19"], 19);
}

} // namespace
