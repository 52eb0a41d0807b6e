/*
 * Exercises the application loop on the headless backend, where a fake clock makes frame, timer
 * and callback times exact. Tests register listeners, timers or posted functions, drive the loop
 * by frames, by milliseconds or until idle, and compare the recorded order and times. Input is
 * either injected through app->input() or queued for the next pass. They pin down the ordering
 * rules of a pass, how errors and exit requests travel, and what stops at once when it is
 * cancelled or removed.
 */
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FullScreenEvent.h"
#include "platform/Scheduler.h"
#include "platform/SystemInfo.h"
#include "platform/Thread.h"
#include "platform/Timer.h"
#include "platform/TimerEvent.h"
#include "support/Box.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::Box;

namespace {
// googletest builds a new fixture for each test, so each one gets its own application.
struct AppTest : ::testing::Test {
    std::shared_ptr<Application> app = Application::create({.width = 200, .height = 100, .backend = BackendKind::Headless});
};
} // namespace

TEST_F(AppTest, FramesFollowTheFakeClockGrid) {
    std::vector<int64_t> times;
    auto o = Box::create("o");
    o->addEventListener(Event::ENTER_FRAME, [&] { times.push_back(Clock::msSinceStart()); });
    app->runFrames(4);
    // Frames fall on multiples of 100/3 ms, rounded up to whole milliseconds: 33.3 gives 34 and
    // 66.7 gives 67.
    EXPECT_EQ(times, (std::vector<int64_t>{0, 34, 67, 100}));
    app->stage().setFrameRate(1);
    times.clear();
    app->advance(2500);
    // The new rate counts from the last frame at 100 ms. Advancing 2500 ms ends at 2600, before
    // the frame due at 3100.
    EXPECT_EQ(times, (std::vector<int64_t>{1100, 2100}));
}

TEST_F(AppTest, EnterFrameReachesOffStageListenersInRegistrationOrder) {
    std::string order;
    auto a = Box::create("a"), b = Box::create("b");
    b->addEventListener(Event::ENTER_FRAME, [&] {
        order += "b";
        // Added now: runs from the next frame. Removed now: stops at once.
        a->addEventListener(Event::ENTER_FRAME, [&] { order += "a"; });
    });
    app->stage().addChild(a);
    app->runFrames(2);
    // Frame one gives "b", because the listener it adds to a must wait. Frame two gives "b" and
    // then "a" from that first added listener; the second one added is waiting in turn. Being on
    // the stage makes no difference, as b never is.
    EXPECT_EQ(order, "bba");
}

TEST_F(AppTest, FrameTickersRunBeforeEnterFrame) {
    std::string order;
    auto o = Box::create("o");
    o->addEventListener(Event::ENTER_FRAME, [&] { order += "E"; });
    auto id = app->addFrameTicker([&] { order += "T"; });
    app->runFrames(1);
    app->removeFrameTicker(id);
    app->runFrames(1);
    // The ticker was added after the listener and still runs first: "TE" in the first frame, then
    // "E" alone once it is removed.
    EXPECT_EQ(order, "TEE");
}

TEST_F(AppTest, TimersTickOnTheirGridAndCountedTimersDeliverEveryTick) {
    Timer t(100, 3);
    std::vector<std::string> log;
    t.addEventListener(TimerEvent::TIMER, [&] { log.push_back("timer@" + std::to_string(Clock::msSinceStart())); });
    t.addEventListener(TimerEvent::TIMER_COMPLETE, [&] { log.push_back("complete"); });
    t.start();
    app->advance(1000);
    // One call to advance covers all ticks, yet each handler sees the time of its own tick, so the
    // clock steps through due times and does not jump to the end.
    EXPECT_EQ(log, (std::vector<std::string>{"timer@100", "timer@200", "timer@300", "complete"}));
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.currentCount(), 3);
}

TEST_F(AppTest, StoppedOrDestroyedTimerNeverFiresEvenWhenDueInThePass) {
    auto first = std::make_unique<Timer>(50);
    auto second = std::make_unique<Timer>(50);
    int secondTicks = 0;
    // Both timers are due at 50 ms, so the second is destroyed while the pass that would have
    // fired it is already under way.
    first->addEventListener(TimerEvent::TIMER, [&] { second.reset(); });
    second->addEventListener(TimerEvent::TIMER, [&] { ++secondTicks; });
    first->start();
    second->start();
    app->advance(60);
    EXPECT_EQ(secondTicks, 0);
    Timer t(10);
    int ticks = 0;
    t.addEventListener(TimerEvent::TIMER, [&] { ++ticks; t.stop(); });
    t.start();
    app->advance(100);
    EXPECT_EQ(ticks, 1);
}

TEST_F(AppTest, CallLaterCancelledBeforeAndAfterItFired) {
    int fired = 0;
    auto before = callLater(10, [&] { ++fired; });
    before.cancel();
    auto after = callLater(0, [&] { ++fired; });
    EXPECT_TRUE(after.pending());
    app->runUntilIdle();
    EXPECT_EQ(fired, 1);
    after.cancel(); // no-op
    EXPECT_FALSE(after.pending());
    // Moves past the 10 ms at which the cancelled call was due, to show that it stays cancelled
    // and that the fired one does not repeat.
    app->advance(50);
    EXPECT_EQ(fired, 1);
}

TEST_F(AppTest, ZeroDelayCallLaterScheduledInsideAPassRunsInTheNextOne) {
    std::vector<int> order;
    callLater(0, [&] {
        order.push_back(1);
        callLater(0, [&] { order.push_back(3); });
    });
    callLater(0, [&] { order.push_back(2); });
    app->runUntilIdle();
    // The nested call has no delay either, but it queues behind 2, which was already waiting, and
    // does not run inside the current pass.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(AppTest, UncaughtErrorsReachTheStageEventOrStderrAndTheLoopContinues) {
    app->stage().setUncaughtErrorEvents(true);
    std::vector<std::string> messages;
    app->stage().addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR, [&](UncaughtErrorEvent& e) {
        messages.push_back(e.error.message);
        EXPECT_NE(e.error.stack.find("Called from"), std::string::npos);
        e.preventDefault();
    });
    callLater(0, [] { throw Error("from a timer"); });
    callLater(0, [] { throw std::runtime_error("plain"); });
    auto o = Box::create("o");
    o->addEventListener(Event::ENTER_FRAME, [] { throw std::runtime_error("from a frame"); });
    int later = 0;
    // The lower priority puts this listener after the throwing one on the same object and event.
    o->addEventListener(Event::ENTER_FRAME, [&] { ++later; }, false, -1);
    app->runFrames(1);
    EXPECT_EQ(messages, (std::vector<std::string>{"from a timer", "plain", "from a frame"}));
    EXPECT_EQ(later, 0); // the rest of the failed delivery is abandoned
    app->runFrames(1);
    // The timers were one-shot, so only the frame listener throws again: 3 + 1 = 4. Throwing does
    // not unregister it.
    EXPECT_EQ(messages.size(), 4u);
}

TEST_F(AppTest, ExceptionEscapingAThreadReachesTheUncaughtErrorPath) {
    app->stage().setUncaughtErrorEvents(true);
    std::string message;
    app->stage().addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR, [&](UncaughtErrorEvent& e) {
        message = e.error.message;
        e.preventDefault();
    });
    {
        // The Thread object is gone before the loop runs, so its error has to outlive it to be
        // reported on the main thread.
        Thread worker("worker", [] { throw std::runtime_error("worker failed"); });
    }
    app->runUntilIdle();
    EXPECT_EQ(message, "worker failed");
}

TEST_F(AppTest, CloseRequestCanBeCancelledAndExitDispatchesExitingOnce) {
    bool cancel = true;
    app->addEventListener(Event::CLOSING, [&](Event& e) {
        if (cancel) e.preventDefault();
    });
    int exiting = 0, code = -1;
    app->addEventListener(Event::EXITING, [&](ExitEvent& e) {
        ++exiting;
        code = e.code;
    });
    app->input().closeRequest();
    EXPECT_FALSE(app->exitRequested());
    cancel = false;
    app->input().closeRequest();
    EXPECT_TRUE(app->exitRequested());
    app->exit(3); // the first request wins
    // Exit was already requested, so run() returns with the code of the first request, 0 and not
    // 3, and EXITING is dispatched once on the way.
    EXPECT_EQ(app->run(), 0);
    EXPECT_EQ(exiting, 1);
    EXPECT_EQ(code, 0);
}

TEST_F(AppTest, ResizeIsDispatchedOncePerPassAfterTheSizeChanged) {
    int resizes = 0;
    int width = 0;
    app->stage().addEventListener(Event::RESIZE, [&] {
        ++resizes;
        width = app->stage().stageWidth();
    });
    // Both sizes are queued so that one pass takes them together; listeners then get a single
    // event and already read the last width, 320.
    app->queueInput({.kind = InputEvent::Kind::Resize, .width = 300, .height = 100});
    app->queueInput({.kind = InputEvent::Kind::Resize, .width = 320, .height = 120});
    app->runUntilIdle();
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(width, 320);
}

TEST_F(AppTest, MetaValuesAndUnknownKey) {
    EXPECT_EQ(Application::meta("name"), "Vellora");
    EXPECT_EQ(Application::meta("version"), "4.4.1");
    EXPECT_FALSE(Application::meta("colour").has_value());
}

TEST_F(AppTest, PostedFunctionsRunInOrderAndFileDropsReachListeners) {
    std::string order;
    postToMainThread([&] { order += "1"; });
    postToMainThread([&] { order += "2"; });
    std::vector<std::string> dropped;
    app->addFileDropListener([&](const std::string& p) { dropped.push_back(p); });
    app->input().dropFile("/tmp/a.drl");
    // There is no explicit loop call here: the posted functions and the drop have both been
    // delivered by the time dropFile returns.
    EXPECT_EQ(order, "12");
    EXPECT_EQ(dropped, std::vector<std::string>{"/tmp/a.drl"});
}

TEST_F(AppTest, FullScreenChangesAreAnnouncedOnTheStage) {
    std::vector<bool> seen;
    app->stage().addEventListener(FullScreenEvent::FULL_SCREEN, [&](FullScreenEvent& e) { seen.push_back(e.fullScreen); });
    app->window().setFullScreen(true);
    app->window().setFullScreen(true);
    app->window().setFullScreen(false);
    // The repeated request for full screen changes nothing, so it sends no event.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(AppTest, PassPumpsRunEveryPassUntilRemoved) {
    int pumped = 0;
    auto id = app->addPassPump([&] { ++pumped; });
    app->runFrames(2);
    const int afterTwo = pumped;
    // Only a lower bound, since a pass need not draw a frame and two frames may take more than two
    // passes. The later check compares with the count reached here for the same reason.
    EXPECT_GE(afterTwo, 2);
    app->removePassPump(id);
    app->runFrames(2);
    EXPECT_EQ(pumped, afterTwo);
}

TEST_F(AppTest, SystemInfoOnTheHeadlessBackend) {
    EXPECT_EQ(SystemInfo::screenDpi(), 96);
    EXPECT_EQ(SystemInfo::screenResolution(), (Rectangle{0, 0, 1920, 1080}));
    // rfind with position 0 is a prefix test, so this expectation holds on Linux only.
    EXPECT_EQ(SystemInfo::osVersionText().rfind("Linux ", 0), 0u);
    EXPECT_EQ(SystemInfo::videoText(), "headless");
    EXPECT_NE(SystemInfo::memoryText().find("GiB total"), std::string::npos);
}

TEST_F(AppTest, ALateLoopSkipsMissedFramesAndTheGridStaysExactAfterLongRuns) {
    std::vector<int64_t> times;
    auto o = Box::create("o");
    o->addEventListener(Event::ENTER_FRAME, [&] { times.push_back(Clock::msSinceStart()); });
    app->runFrames(1);
    Clock::advanceFake(864'000'000); // ten days without a pass
    app->runFrames(3);
    ASSERT_EQ(times.size(), 4u);
    // Starts at 2 because times[1] is the first frame after the jump and its gap is the ten days
    // themselves. From there on the frames must be at most 34 ms apart and never share a time,
    // which rules out a burst of catch-up frames.
    for (size_t i = 2; i < times.size(); ++i) {
        EXPECT_GT(times[i], times[i - 1]);
        EXPECT_LE(times[i] - times[i - 1], 34);
    }
}

TEST_F(AppTest, WindowFocusActivatesStageAndApplication) {
    std::vector<std::string> seen;
    app->stage().addEventListener(Event::DEACTIVATE, [&] { seen.push_back("stage deactivate"); });
    app->addEventListener(Event::DEACTIVATE, [&] { seen.push_back("app deactivate"); });
    app->stage().addEventListener(Event::ACTIVATE, [&] { seen.push_back("stage activate"); });
    app->input().windowFocus(false);
    app->input().windowFocus(true);
    // The stage hears of the lost focus before the application does. Only the stage listens for
    // ACTIVATE here, hence three entries and not four.
    EXPECT_EQ(seen, (std::vector<std::string>{"stage deactivate", "app deactivate", "stage activate"}));
}
