/*
 * Drives one loader by broadcasting frames on the test's thread while the queue's workers carry
 * out the exchange, and checks which events it raises and in what order. Each event becomes a line
 * of text in a shared list, and a test sets a fault, calls load() and then runFrames(), which goes
 * on until the loader has taken its frame listener off the stage. Events are raised only while
 * frames run, so the list needs no lock.
 */
#include "net/NativeURLLoaderQueue.h"
#include "net/SimpleNativeURLLoader.h"
#include "platform/FrameBroadcast.h"
#include "platform/HttpStatusEvent.h"
#include "platform/IoErrorEvent.h"
#include "platform/ProgressEvent.h"
#include "platform/Stage.h"
#include "platform/Trace.h"

#include "support/TransportFixture.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using platform::net::UrlRequest;

namespace {

class SimpleNativeURLLoaderThreads : public testsupport::TransportFixture {
protected:
    void SetUp() override {
        TransportFixture::SetUp();
        stage = platform::Stage::create(100, 100);
        loader = net::SimpleNativeURLLoader::create();
        loader->setQueue(queue);
        for (const char* type : {"progress", "httpStatus", "complete", "securityError", "ioError"}) {
            loader->addEventListener(type, [this](platform::Event& e) { record(e); });
        }
    }

    // Gives lines such as "progress 120/1000", "httpStatus 404 " with the URL, or "ioError Http
    // Error #404". An event of another class leaves just its type, as "complete" does. A
    // securityError is expected with its text too, so it has to arrive as an IoErrorEvent.
    void record(platform::Event& e) {
        std::string line = e.type();
        if (auto* p = dynamic_cast<platform::ProgressEvent*>(&e)) {
            line += " " + std::to_string(p->bytesLoaded) + "/" + std::to_string(p->bytesTotal);
        } else if (auto* s = dynamic_cast<platform::HttpStatusEvent*>(&e)) {
            line += " " + std::to_string(s->status) + " " + s->responseUrl;
        } else if (auto* io = dynamic_cast<platform::IoErrorEvent*>(&e)) {
            line += " " + io->text;
        }
        events.push_back(line);
    }

    // Runs frames until the loader's poll is gone (or a bound is reached); returns the events after "progress".
    std::vector<std::string> runFrames() {
        // The listener's removal is the sign that the loader is done. The bound is 4000 frames of
        // 2 ms, at least 8 seconds.
        for (int frame = 0; frame < 4000 && stage->hasEventListener(platform::Event::ENTER_FRAME); ++frame) {
            platform::FrameBroadcast::instance().broadcast([](const std::function<void()>& fn) { fn(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::vector<std::string> ends;
        for (const auto& e : events) {
            if (e.rfind("progress", 0) != 0) ends.push_back(e);
        }
        return ends;
    }

    // Declared before the loader that is given this queue, so on destruction the fixture lets go
    // of the loader first.
    net::NativeURLLoaderQueue queue;
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<net::SimpleNativeURLLoader> loader;
    std::vector<std::string> events;
};

TEST_F(SimpleNativeURLLoaderThreads, RaisesTheEndEventsByStatus) {
    const std::string url = fake().baseUrl() + "/x";
    struct Case {
        nlohmann::json fault;
        std::vector<std::string> events;
    };
    // httpStatus comes before the end event in each case, even with status 0 when no status line
    // arrived. Redirects are not followed: 302 simply completes. 403 is set apart as a
    // securityError that carries the bare number.
    const Case cases[] = {
        {{{"action", "reply"}, {"status", 200}}, {"httpStatus 200 " + url, "complete"}},
        {{{"action", "reply"}, {"status", 302}}, {"httpStatus 302 " + url, "complete"}},
        {{{"action", "reply"}, {"status", 304}}, {"httpStatus 304 " + url, "complete"}},
        {{{"action", "reply"}, {"status", 403}}, {"httpStatus 403 " + url, "securityError 403"}},
        {{{"action", "reply"}, {"status", 404}}, {"httpStatus 404 " + url, "ioError Http Error #404"}},
        {{{"action", "dropBeforeStatus"}}, {"httpStatus 0 " + url, "ioError Response status error"}},
    };
    for (const auto& c : cases) {
        fake().addFault(c.fault);
        // The loader and the list serve all cases, so the lines of the previous one must go first.
        events.clear();
        loader->load({url, "GET", {}});
        EXPECT_EQ(runFrames(), c.events) << c.fault.dump();
    }
}

TEST_F(SimpleNativeURLLoaderThreads, ProgressOnlyShowsTheRequestIsAlive) {
    // Long enough for many frames to pass while the request is pending. The fault only delays, and
    // the fake then answers 404.
    fake().addFault({{"action", "delay"}, {"ms", 400}});
    loader->load({fake().baseUrl() + "/slow", "GET", {}});
    runFrames();
    // Nine progress lines, so that index 8 exists, and the two end events make 11.
    ASSERT_GE(events.size(), 11u);
    EXPECT_EQ(events[0], "progress 120/1000");
    // Lower than the first value, so the figure does not count bytes: it fits steps of 120 that
    // wrap at 1000, as 9 * 120 = 1080 leaves 80.
    EXPECT_EQ(events[8], "progress 80/1000");
    EXPECT_EQ(events.back(), "ioError Http Error #404");
}

TEST_F(SimpleNativeURLLoaderThreads, ASecondLoadWhilePendingIsRefused) {
    std::vector<std::string> traces;
    {
        const auto sink = testsupport::scopedTraceSink([&](const std::string& line) { traces.push_back(line); });
        // Keeps the first request pending while the second load() is called.
        fake().addFault({{"action", "delay"}, {"ms", 200}});
        loader->load({fake().baseUrl() + "/first", "GET", {}});
        loader->load({fake().baseUrl() + "/second", "GET", {}});
    }
    // The refused load leaves the first one untouched: its events carry the first URL and come
    // once.
    EXPECT_EQ(runFrames(), (std::vector<std::string>{"httpStatus 404 " + fake().baseUrl() + "/first",
                                                     "ioError Http Error #404"}));
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("load(): a request is already pending: " + fake().baseUrl() + "/second"),
              std::string::npos);
    EXPECT_EQ(fake().requests().size(), 1u);
}

TEST_F(SimpleNativeURLLoaderThreads, ABrokenRequestRaisesNothing) {
    fake().addFault({{"action", "stall"}});
    loader->load({fake().baseUrl() + "/stall", "GET", {}});
    // The request must be running when the shutdown comes, not still waiting in the queue.
    for (int i = 0; i < 2000 && fake().requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    queue.shutdown();
    EXPECT_TRUE(runFrames().empty());
    // Shows that runFrames() ended because the poll was removed and not because it reached its
    // bound.
    EXPECT_FALSE(stage->hasEventListener(platform::Event::ENTER_FRAME));
}

} // namespace
