/*
 * Runs loaders through a real queue and its two worker threads against the fake service, and
 * checks the order of service, shutdown, repeats and the two ways a result comes back. Workers
 * report to the test through a promise, through frame events or by releasing a blocked load(), and
 * their trace lines are gathered under a mutex. The tests depend on timing steps: they wait until
 * the fake has seen a request or connection before they add more or shut down, so that they know
 * what each worker is doing.
 */
#include "net/BlockingNativeURLLoader.h"
#include "net/NativeURLLoaderQueue.h"
#include "net/SimpleNativeURLLoader.h"
#include "platform/FrameBroadcast.h"
#include "platform/Stage.h"
#include "platform/Trace.h"
#include "platform/net/TransportConfig.h"

#include "support/TransportFixture.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

using platform::net::UrlRequest;

namespace {

// A loader the test adds to a queue by hand; it reports how its exchange ended.
class TestLoader : public net::BaseNativeURLLoader {
public:
    static std::shared_ptr<TestLoader> create(const std::string& url) {
        auto loader = std::shared_ptr<TestLoader>(new TestLoader());
        // An empty URL leaves the loader without a request, which is how a test provokes a failure
        // inside the worker.
        if (!url.empty()) loader->load({url, "POST", std::string("x")});
        return loader;
    }
    // "complete" means that the exchange is over, not that it succeeded: a loader that used up its
    // attempts also ends here, with responseCode 0. A promise takes one value, so ending a loader
    // twice would throw.
    void requestComplete() override { ended.set_value("complete"); }
    void breakRequest() override { ended.set_value("broken"); }
    // Blocks without a time limit until a worker or a shutdown ends the loader. The future is
    // shared, so it may be asked more than once.
    std::string outcome() { return future.get(); }

    // Must stay above the future, whose initializer calls get_future() on it; members are
    // initialized in the order of declaration.
    std::promise<std::string> ended;
    std::shared_future<std::string> future = ended.get_future().share();
};

class NativeURLLoaderQueueThreads : public testsupport::TransportFixture {
protected:
    void SetUp() override {
        TransportFixture::SetUp();
        // Workers call the sink from their own threads, hence the lock here and in traced().
        hooks.push_back(testsupport::scopedTraceSink([this](const std::string& line) {
            std::lock_guard lock(traceMutex);
            traces.push_back(line);
        }));
    }
    // The sink captures this fixture, so it is let go before the members it writes to. The queues
    // are locals of the tests and have already joined their workers by now.
    void TearDown() override { hooks.clear(); }

    // Waits until the fake has recorded `count` requests (the workers are then inside them).
    void waitForRequests(std::size_t count) {
        // Gives up after 2000 rounds of 5 ms, at least 10 seconds. The ASSERT below then leaves
        // only this helper; the calling test goes on with a recorded failure.
        for (int i = 0; i < 2000 && fake().requests().size() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_GE(fake().requests().size(), count);
    }
    // Counts lines that contain the text, so a short text also counts the longer messages that
    // include it.
    std::size_t traced(const std::string& text) {
        std::lock_guard lock(traceMutex);
        return std::count_if(traces.begin(), traces.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // A running total for one front; tests that share a front between steps compare it with an
    // earlier reading.
    int connections(const std::string& front) { return fake().control("GET", "/connections")[front]; }

    std::mutex traceMutex;
    std::vector<std::string> traces;
    std::vector<testsupport::ScopedHook> hooks;
};

TEST_F(NativeURLLoaderQueueThreads, ServesWorkerRequestsFirstMostRecentFirst) {
    net::NativeURLLoaderQueue queue;
    // One worker stays busy throughout, so the other serves the rest one by one in the queue's order.
    fake().addFault({{"action", "delay"}, {"ms", 1500}, {"path", "/busy1"}});
    // The delays differ on purpose: the first worker is free after 1.5 seconds, when a, b and c
    // are already queued, while the second is held for 8.
    fake().addFault({{"action", "delay"}, {"ms", 8000}, {"path", "/busy2"}});
    auto busy1 = TestLoader::create(fake().baseUrl() + "/busy1");
    auto busy2 = TestLoader::create(fake().baseUrl() + "/busy2");
    queue.add(busy1);
    queue.add(busy2);
    // Both workers must be occupied first; a free one would take a before b was even added.
    waitForRequests(2);
    auto a = TestLoader::create(fake().baseUrl() + "/a");
    auto b = TestLoader::create(fake().baseUrl() + "/b");
    auto c = TestLoader::create(fake().baseUrl() + "/c");
    // The flag marks a request that goes before the unflagged ones, and among flagged ones the
    // latest goes first. So b overtakes a, and c comes last.
    queue.add(a, true);
    queue.add(b, true);
    queue.add(c);
    for (auto* l : {busy1.get(), a.get(), b.get(), c.get()}) EXPECT_EQ(l->outcome(), "complete");
    std::vector<std::string> order;
    for (const auto& r : fake().requests()) order.push_back(r["target"]);
    ASSERT_EQ(order.size(), 5u);
    queue.shutdown();  // lets the test end without waiting for busy2
    // The first two entries are skipped because the two busy requests may arrive in either order.
    EXPECT_EQ(std::vector<std::string>(order.begin() + 2, order.end()), (std::vector<std::string>{"/b", "/a", "/c"}));
}

TEST_F(NativeURLLoaderQueueThreads, ShutdownBreaksWhatRunsWaitsAndComesLater) {
    // Held by pointer so that the queue can be destroyed in the middle of the test, before the
    // traces are counted.
    auto queue = std::make_unique<net::NativeURLLoaderQueue>();
    fake().addFault({{"action", "stall"}, {"times", -1}, {"path", "/stall"}});
    auto reading = TestLoader::create(fake().baseUrl() + "/stall");
    auto handshaking = TestLoader::create(fake().baseUrl("silent") + "/x");
    auto waiting1 = TestLoader::create(fake().baseUrl() + "/w1");
    auto waiting2 = TestLoader::create(fake().baseUrl() + "/w2");
    queue->add(reading);
    waitForRequests(1);
    queue->add(handshaking);
    // The connection count is watched here, since a handshake that gets no answer never becomes a
    // recorded request. After this both workers are held, and the next two loaders have to wait.
    for (int i = 0; i < 2000 && connections("silent") == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    queue->add(waiting1);
    queue->add(waiting2);
    queue->shutdown();
    for (auto* l : {reading.get(), handshaking.get(), waiting1.get(), waiting2.get()}) EXPECT_EQ(l->outcome(), "broken");
    // Added after the shutdown, it must still be ended; otherwise outcome() would block for good.
    auto later = TestLoader::create(fake().baseUrl() + "/later");
    queue->add(later);
    EXPECT_EQ(later->outcome(), "broken");
    queue.reset();  // joins both workers
    // Only /stall got through: the handshake never finished, and the other three were broken
    // before they were sent.
    EXPECT_EQ(fake().requests().size(), 1u);
    EXPECT_EQ(traced("Shutdown all Native URL Loader requests"), 1u);
    // Two sockets were in use, one reading and one in its handshake; the waiting loaders had none.
    EXPECT_EQ(traced("Shutdown socket "), 2u);
    EXPECT_EQ(traced("End thread"), 2u);
}

TEST_F(NativeURLLoaderQueueThreads, ShutdownEndsThePauseBetweenAttempts) {
    auto config = platform::net::transportConfig();
    config.timings.ioTimeoutMs = 50;
    // Ten minutes, so the outcome can arrive in reasonable time only if the shutdown interrupts
    // the pause. The short I/O timeout above makes the first attempt fail quickly.
    config.timings.retryPauseMs = 600000;
    // Declared before the queue and so destroyed after it: the workers are joined while these
    // timings are still in force.
    const auto slow = testsupport::ScopedHook::viaAccessors(
        &platform::net::transportConfig, &platform::net::setTransportConfig, config);
    net::NativeURLLoaderQueue queue;
    const int before = connections("silent");
    auto silent = TestLoader::create(fake().baseUrl("silent") + "/x");
    queue.add(silent);
    for (int i = 0; i < 2000 && connections("silent") == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the first attempt has timed out by now
    queue.shutdown();
    EXPECT_EQ(silent->outcome(), "broken");
    EXPECT_EQ(connections("silent") - before, 1);
}

TEST_F(NativeURLLoaderQueueThreads, RetriesAHandshakeThatFailsButNotARequestThatWasSent) {
    auto config = platform::net::transportConfig();
    config.timings.ioTimeoutMs = 100;
    const auto quick = testsupport::ScopedHook::viaAccessors(
        &platform::net::transportConfig, &platform::net::setTransportConfig, config);
    net::NativeURLLoaderQueue queue;
    const int before = connections("silent");
    auto silent = TestLoader::create(fake().baseUrl("silent") + "/x");
    queue.add(silent);
    EXPECT_EQ(silent->outcome(), "complete");
    EXPECT_EQ(silent->responseCode, 0);
    // One attempt and three repeats, as nothing of the request was sent in any of them.
    EXPECT_EQ(connections("silent") - before, 4);

    const int expiredBefore = connections("expired");
    auto expired = TestLoader::create(fake().baseUrl("expired") + "/x");
    queue.add(expired);
    EXPECT_EQ(expired->outcome(), "complete");
    EXPECT_EQ(expired->responseCode, 0);
    EXPECT_TRUE(fake().requests("expired").empty());
    EXPECT_EQ(connections("expired") - expiredBefore, 1);

    fake().addFault({{"action", "stall"}});
    auto stalled = TestLoader::create(fake().baseUrl() + "/post");
    // Bounds the wait for the stalled answer to 100 ms. It is set before the loader is queued,
    // while the workers are already running.
    config.timings.replyTimeoutMs = 100;
    platform::net::setTransportConfig(config);
    stalled->load({fake().baseUrl() + "/post", "POST", std::string("x")});
    queue.add(stalled);
    EXPECT_EQ(stalled->outcome(), "complete");
    EXPECT_EQ(stalled->responseCode, 0);
    EXPECT_EQ(fake().requests().size(), 1u);
    // Each failed attempt leaves its reason once.
    EXPECT_EQ(traced("Attempt failed, trying again: Timed out after 100 ms"), 3u);
    // The fourth attempt of the silent loader and the single one of the stalled loader.
    EXPECT_EQ(traced("Attempt failed: Timed out after 100 ms"), 2u);
    EXPECT_EQ(traced("Attempt failed: Certificate verification failed: "), 1u);
    // The total of the lines above, 3 + 2 + 1, so no attempt left a reason of another kind or a
    // second time.
    EXPECT_EQ(traced("Attempt failed"), 6u);
}

TEST_F(NativeURLLoaderQueueThreads, EachRequestIsOneAttemptOnBothPaths) {
    // Small GETs, every other one to a service whose certificate the client does not trust.
    constexpr int kCount = 16;
    net::NativeURLLoaderQueue queue;
    fake().addFault({{"action", "reply"}, {"status", 200}, {"body", R"({"ok":true})"}, {"times", -1}});
    // Even numbers go to the good service and odd ones to the untrusted one, 8 of each.
    auto url = [&](int i) { return fake().baseUrl(i % 2 ? "unknownca" : "api") + "/api/ping"; };
    // api and unknown are the connection totals read before the run. A rise of exactly 8 on each
    // front rules out hidden repeats, even where the final statuses would look right.
    auto expectOneAttemptEach = [&](const char* path, const std::vector<int>& statuses, int api, int unknown) {
        for (int i = 0; i < kCount; ++i) EXPECT_EQ(statuses[i], i % 2 ? 0 : 200) << path << " " << i;
        EXPECT_EQ(connections("api") - api, kCount / 2) << path;
        EXPECT_EQ(connections("unknownca") - unknown, kCount / 2) << path;
        EXPECT_EQ(fake().requests().size(), std::size_t(kCount / 2)) << path;
        EXPECT_TRUE(fake().requests("unknownca").empty()) << path;
        EXPECT_EQ(traced("Attempt failed: Certificate verification failed: "), std::size_t(kCount / 2)) << path;
        EXPECT_EQ(traced("Attempt failed"), std::size_t(kCount / 2)) << path;
        // Drops the recorded requests but not the standing reply, which the second path still
        // needs for its 200s.
        fake().control("DELETE", "/requests");
        // Taken only after the last call of traced(), which locks the same mutex; it is not
        // recursive.
        std::lock_guard lock(traceMutex);
        traces.clear();
    };

    // Asynchronous: all in flight at once, ended through the frames' poll.
    int api = connections("api"), unknown = connections("unknownca");
    // Not mentioned again below, but it has to stay alive: the loaders poll for their end on the
    // stage's frames.
    auto stage = platform::Stage::create(100, 100);
    std::vector<std::shared_ptr<net::SimpleNativeURLLoader>> loaders;
    int ended = 0;
    for (int i = 0; i < kCount; ++i) {
        auto loader = net::SimpleNativeURLLoader::create();
        loader->setQueue(queue);
        // A loader raises one of these three at its end, so the count reaches kCount when all are
        // done. The listeners run inside the broadcast on this thread, so a plain int will do.
        for (const char* type : {"complete", "ioError", "securityError"}) {
            loader->addEventListener(type, [&ended](platform::Event&) { ++ended; });
        }
        loader->load({url(i), "GET", {}, "application/json", {{"Accept", "application/json"}}});
        loaders.push_back(loader);
    }
    // The bound of 20000 frames, at least 20 seconds, keeps a lost event from hanging the test.
    for (int frame = 0; frame < 20000 && ended < kCount; ++frame) {
        platform::FrameBroadcast::instance().broadcast([](const std::function<void()>& fn) { fn(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::vector<int> statuses;
    for (const auto& loader : loaders) statuses.push_back(loader->responseCode);
    expectOneAttemptEach("asynchronous", statuses, api, unknown);

    // Blocking: from two threads at once.
    api = connections("api");
    // The connection totals were not cleared with the rest, so both are read anew.
    unknown = connections("unknownca");
    // Each thread writes its own half of statuses, 0 to 7 and 8 to 15, and the vector does not
    // grow, so no lock is needed. load() returns when the exchange is over, so responseCode is
    // final on the next line.
    auto blocking = [&](int from) {
        for (int i = from; i < from + kCount / 2; ++i) {
            auto loader = net::BlockingNativeURLLoader::create();
            loader->setQueue(queue);
            loader->load({url(i), "GET", {}, "application/json"});
            statuses[i] = loader->responseCode;
        }
    };
    std::thread first(blocking, 0), second(blocking, kCount / 2);
    first.join();
    second.join();
    expectOneAttemptEach("blocking", statuses, api, unknown);
}

TEST_F(NativeURLLoaderQueueThreads, ALoaderThatCannotRunIsBrokenAndTheWorkerGoesOn) {
    net::NativeURLLoaderQueue queue;
    auto unloaded = TestLoader::create("");
    auto next = TestLoader::create(fake().baseUrl() + "/next");
    queue.add(unloaded);
    // The error raised by request() without a load must not leave the worker: it becomes a trace
    // line and a broken loader.
    EXPECT_EQ(unloaded->outcome(), "broken");
    queue.add(next);
    EXPECT_EQ(next->outcome(), "complete");
    EXPECT_EQ(traced("request(): Unexpected error"), 1u);
}

TEST_F(NativeURLLoaderQueueThreads, BlockingLoadReturnsWithTheResult) {
    net::NativeURLLoaderQueue queue;
    fake().addFault({{"action", "reply"}, {"status", 201}, {"body", "made"}});
    auto loader = net::BlockingNativeURLLoader::create();
    loader->setQueue(queue);
    // launch::async forces a thread of its own; get() waits for it and passes on an exception, so
    // the fields can be read afterwards.
    std::async(std::launch::async, [&] { loader->load({fake().baseUrl() + "/x", "POST", std::string("b")}); }).get();
    EXPECT_EQ(loader->responseCode, 201);
    EXPECT_EQ(loader->data, "made");

    queue.shutdown();
    auto late = net::BlockingNativeURLLoader::create();
    late->setQueue(queue);
    // With the queue shut down the call must return at once with an empty result instead of
    // waiting for a worker.
    late->load({fake().baseUrl() + "/x", "GET", {}});
    EXPECT_EQ(late->responseCode, 0);
    EXPECT_FALSE(late->data);
}

} // namespace
