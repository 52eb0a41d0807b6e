#include "platform/Application.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Stage.h"
#include "platform/Tween.h"
#include "platform/UncaughtErrorEvent.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Ease;
using platform::Tween;

namespace {

// A headless application at 10 frames per second on the fake clock: a frame every 100 ms. SetUp runs the frame
// at 0 ms, so a tween made in a test body takes its first step at 100 ms.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { frame(); }
    void TearDown() override { Tween::stopAll(); }
    void frame(int n = 1) { app->runFrames(n); }
    static std::shared_ptr<platform::DisplayObjectContainer> object() {
        return platform::DisplayObjectContainer::create();
    }
    std::shared_ptr<platform::Application> app =
        platform::Application::create({.frameRate = 10, .backend = platform::BackendKind::Headless});
};

// A plain object with one tweenable property.
struct Meter : platform::Tweenable {
    double level = 0;
    std::optional<double> tweenProperty(std::string_view n) const override {
        return n == "level" ? std::optional(level) : std::nullopt;
    }
    void setTweenProperty(std::string_view, double v) override { level = v; }
};

} // namespace

TEST_F(TweenTest, DefaultEaseAtFixedFrameTimes) {
    auto o = object();
    int updates = 0, completes = 0;
    Tween::to(o, 1.0, {{"x", 100}, {"alpha", 0.5}}).onUpdate([&] { ++updates; }).onComplete([&] { ++completes; });
    EXPECT_EQ(o->x(), 0) << "never runs in the call that created it";
    for (int i = 1; i <= 11; ++i) {
        frame();
        const double k = (i - 1) / 10.0; // the first step starts the clock
        const double expected = k >= 1 ? 100 : 100 * (1 - std::pow(2, -10 * k));
        EXPECT_NEAR(o->x(), expected, 1e-9) << "frame " << i;
        EXPECT_EQ(completes, i == 11 ? 1 : 0) << "frame " << i;
    }
    EXPECT_EQ(o->x(), 100);
    EXPECT_EQ(o->alpha(), 0.5);
    EXPECT_EQ(updates, 11);
    frame(3);
    EXPECT_EQ(updates, 11);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, OtherEasesAndDelay) {
    auto o = object();
    int updates = 0;
    Tween::to(o, 1.0, {{"y", 10}}).ease(Ease::linear).delay(0.5).onUpdate([&] { ++updates; });
    frame(4);
    EXPECT_EQ(updates, 0);
    frame(); // 500 ms: the delay is over, start values are read and time starts
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(o->y(), 0);
    frame(3);
    EXPECT_NEAR(o->y(), 3, 1e-9);
    EXPECT_NEAR(Ease::quadOut(0.5), 0.75, 1e-12);
    EXPECT_NEAR(Ease::quadInOut(0.75), 0.875, 1e-12);
    EXPECT_NEAR(Ease::cubicIn(0.5), 0.125, 1e-12);
    EXPECT_NEAR(Ease::cubicInOut(0.25), 0.0625, 1e-12);
}

TEST_F(TweenTest, StartValuesAreReadAtTheFirstStep) {
    auto o = object();
    Tween::to(o, 0.2, {{"scaleX", 2}, {"x", 40}});
    o->setScaleX(2); // the final value at once, as pan and zoom do
    o->setX(20);
    frame();
    EXPECT_EQ(o->scaleX(), 2);
    EXPECT_EQ(o->x(), 20);
    frame();
    EXPECT_EQ(o->scaleX(), 2);
    EXPECT_NEAR(o->x(), 20 + 20 * (1 - std::pow(2, -5)), 1e-9);
}

TEST_F(TweenTest, ZeroSecondTweensCompleteOnTheNextFrameAndChainedOnesWait) {
    auto o = object();
    std::vector<std::string> calls;
    auto handle = Tween::to(o, 0, {{"rotation", 90}});
    handle
        .onUpdate([&] { calls.push_back("update " + std::to_string(int(o->rotation()))); })
        .onComplete([&] {
            calls.push_back("complete");
            Tween::to(o, 0, {{"rotation", 45}}).onUpdate([&] { calls.push_back("second"); });
        });
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(handle.running());
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"update 90", "complete"}));
    EXPECT_FALSE(handle.running());
    frame();
    EXPECT_EQ(o->rotation(), 45);
    EXPECT_EQ(calls.back(), "second");
}

TEST_F(TweenTest, OverwriteRemovesPropertiesWithoutCompleting) {
    auto o = object();
    int done = 0;
    Tween::to(o, 1, {{"x", 100}, {"y", 100}}).ease(Ease::linear).onComplete([&] { ++done; });
    frame(6); // k = 0.5
    Tween::to(o, 1, {{"x", 0}}).ease(Ease::linear);
    frame(6); // the new tween read x = 50 and is half-way; the first ran on with y and completed
    EXPECT_NEAR(o->x(), 25, 1e-9);
    EXPECT_EQ(o->y(), 100);
    EXPECT_EQ(done, 1);

    Tween::to(o, 1, {{"alpha", 0}}).autoVisible(false).onComplete([&] { ++done; });
    frame();
    Tween::to(o, 1, {{"alpha", 1}}); // takes its only property: dropped without completing
    frame(20);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o->alpha(), 1);
    EXPECT_TRUE(o->visible());

    Tween::to(o, 1, {{"x", 10}}).ease(Ease::linear);
    Tween::to(o, 1, {{"x", 30}}, false).ease(Ease::linear);
    frame(6);
    EXPECT_NEAR(o->x(), 15, 1e-9) << "from 0 (the x tween ended meanwhile): without overwrite both run and the later one wins each step";
}

TEST_F(TweenTest, StopWithAndWithoutCompletion) {
    auto o = object();
    int updates = 0, completes = 0;
    auto start = [&] {
        updates = completes = 0;
        Tween::to(o, 1, {{"x", 100}, {"y", 50}})
            .ease(Ease::linear)
            .onUpdate([&] { ++updates; })
            .onComplete([&] { ++completes; });
        frame(6);
    };
    start();
    Tween::stop(o);
    frame(10);
    EXPECT_EQ(o->x(), 50);
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(completes, 0);

    o->setX(0);
    o->setY(0);
    start();
    Tween::stop(o, {"x"}, true); // y still runs
    EXPECT_EQ(o->x(), 100);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(Tween::isTweening(o));
    Tween::stop(o.get(), {}, true);
    EXPECT_EQ(o->y(), 50);
    EXPECT_EQ(updates, 7);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(Tween::isTweening(o));
}

TEST_F(TweenTest, AutoVisibleForAlpha) {
    auto o = object();
    o->setVisible(false);
    o->setAlpha(0);
    Tween::to(o, 0.1, {{"alpha", 1}});
    EXPECT_FALSE(o->visible());
    frame();
    EXPECT_TRUE(o->visible());
    Tween::to(o, 0.1, {{"alpha", 0}});
    frame(2);
    EXPECT_FALSE(o->visible());
    EXPECT_EQ(o->alpha(), 0);

    o->setVisible(true);
    Tween::to(o, 0.1, {{"alpha", 0}}).autoVisible(false);
    frame(2);
    EXPECT_TRUE(o->visible());
    o->setVisible(false);
    Tween::to(o, 0.1, {{"alpha", 1}}).autoVisible(false);
    frame(2);
    EXPECT_FALSE(o->visible());
    EXPECT_EQ(o->alpha(), 1);
}

TEST_F(TweenTest, PauseFreezesTime) {
    auto o = object();
    Tween::to(o, 1, {{"x", 100}}).ease(Ease::linear);
    frame(4);
    Tween::pause(o);
    frame(5);
    EXPECT_NEAR(o->x(), 30, 1e-9);
    Tween::resume(o);
    frame(2);
    EXPECT_NEAR(o->x(), 50, 1e-9);
}

TEST_F(TweenTest, DisposedTargetIsDroppedSilently) {
    auto o = object();
    int calls = 0;
    Tween::to(o, 1, {{"x", 100}}).onUpdate([&] { ++calls; }).onComplete([&] { ++calls; });
    frame(2);
    o.reset();
    frame(20);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, AThrowingCallbackIsReportedAndOthersRunOn) {
    int errors = 0;
    app->stage().setUncaughtErrorEvents(true);
    app->stage().addEventListener(platform::UncaughtErrorEvent::UNCAUGHT_ERROR,
                                  [&](platform::UncaughtErrorEvent& e) {
                                      ++errors;
                                      e.preventDefault();
                                  });
    auto a = object(), b = object();
    Tween::to(a, 1, {{"x", 10}}).onUpdate([] { throw std::runtime_error("tween update failed"); });
    Tween::to(b, 0.2, {{"x", 10}});
    frame(3);
    EXPECT_EQ(errors, 1) << "the failed tween is dropped";
    EXPECT_EQ(b->x(), 10);
}

TEST_F(TweenTest, TweenableTargetsTimersAndErrors) {
    auto meter = std::make_shared<Meter>();
    Tween::to(meter, 0.2, {{"level", 8}}).ease(Ease::linear);
    frame(2);
    EXPECT_NEAR(meter->level, 4, 1e-9);
    EXPECT_THROW(Tween::to(meter, 1, {{"x", 1}}), std::invalid_argument);

    int fired = 0;
    Tween::timer(0).onComplete([&] { ++fired; });
    Tween::timer(0).onComplete([&] { fired += 100; }).stop();
    Tween::timer(0.2).onComplete([&] { fired += 10; });
    EXPECT_EQ(fired, 0);
    frame();
    EXPECT_EQ(fired, 1);
    frame();
    EXPECT_EQ(fired, 11);
}
