#include "platform/DisplayObjectContainer.h"
#include "platform/Tween.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Tween;

namespace {

// Steps the facility on its own frame clock; times only grow, as the real clock's do.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { frame(0); }
    void TearDown() override { Tween::stopAll(); }
    static void frame(double ms) {
        clock_ += ms;
        Tween::step(clock_);
    }
    static std::shared_ptr<platform::DisplayObjectContainer> object() {
        return platform::DisplayObjectContainer::create();
    }
    static double clock_;
};
double TweenTest::clock_ = 1000;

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
    const struct {
        double dt;
        double x;
    } steps[] = {{0, 0}, {250, 100 * (1 - std::pow(2, -2.5))}, {250, 96.875}, {400, 100 * (1 - std::pow(2, -9))},
                 {99, 100 * (1 - std::pow(2, -9.99))}, {1, 100}};
    for (const auto& s : steps) {
        frame(s.dt);
        EXPECT_NEAR(o->x(), s.x, 1e-9) << "after " << s.dt;
    }
    EXPECT_EQ(o->x(), 100);
    EXPECT_EQ(o->alpha(), 0.5);
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(completes, 1);
    frame(100);
    EXPECT_EQ(updates, 6);
}

TEST_F(TweenTest, OtherEasesAndDelay) {
    auto o = object();
    Tween::to(o, 1.0, {{"y", 10}}).ease(platform::Ease::linear).delay(0.5);
    frame(400);
    frame(99);
    EXPECT_EQ(o->y(), 0);
    frame(1); // the delay is over: start values are read, time starts now
    EXPECT_EQ(o->y(), 0);
    frame(300);
    EXPECT_NEAR(o->y(), 3, 1e-9);
    EXPECT_NEAR(platform::Ease::quadOut(0.5), 0.75, 1e-12);
    EXPECT_NEAR(platform::Ease::cubicInOut(0.25), 0.0625, 1e-12);
    EXPECT_NEAR(platform::Ease::quadInOut(0.75), 0.875, 1e-12);
}

TEST_F(TweenTest, StartValuesAreReadAtTheFirstTick) {
    auto o = object();
    Tween::to(o, 0.2, {{"scaleX", 2}, {"x", 40}});
    o->setScaleX(2); // the final value at once, as pan and zoom do
    o->setX(20);
    frame(0);
    EXPECT_EQ(o->scaleX(), 2);
    EXPECT_EQ(o->x(), 20);
    frame(100);
    EXPECT_EQ(o->scaleX(), 2);
    EXPECT_NEAR(o->x(), 20 + 20 * (1 - std::pow(2, -5)), 1e-9);
}

TEST_F(TweenTest, ZeroSecondTweenCompletesOnTheNextTick) {
    auto o = object();
    std::vector<std::string> calls;
    Tween::to(o, 0, {{"rotation", 90}})
        .onUpdate([&] { calls.push_back("update " + std::to_string(int(o->rotation()))); })
        .onComplete([&] { calls.push_back("complete"); });
    EXPECT_TRUE(calls.empty());
    frame(33);
    EXPECT_EQ(calls, (std::vector<std::string>{"update 90", "complete"}));
}

TEST_F(TweenTest, CompletionStartsTweensThatWaitForTheNextTick) {
    auto o = object();
    int secondUpdates = 0;
    Tween::to(o, 0, {{"x", 10}}).onComplete([&] {
        Tween::to(o, 0, {{"x", 20}}).onUpdate([&] { ++secondUpdates; });
    });
    frame(33);
    EXPECT_EQ(o->x(), 10);
    EXPECT_EQ(secondUpdates, 0);
    frame(33);
    EXPECT_EQ(o->x(), 20);
    EXPECT_EQ(secondUpdates, 1);
}

TEST_F(TweenTest, OverwriteRemovesPropertiesWithoutCompleting) {
    auto o = object();
    int firstDone = 0;
    Tween::to(o, 1, {{"x", 100}, {"y", 100}}).ease(platform::Ease::linear).onComplete([&] { ++firstDone; });
    frame(0);
    frame(500);
    Tween::to(o, 1, {{"x", 0}}).ease(platform::Ease::linear);
    frame(0); // the new tween reads x = 50 here
    frame(500);
    EXPECT_NEAR(o->x(), 25, 1e-9);
    EXPECT_EQ(o->y(), 100);
    EXPECT_EQ(firstDone, 1) << "the first tween ran on with y and completed";

    Tween::to(o, 1, {{"alpha", 0}}).autoVisible(false).onComplete([&] { ++firstDone; });
    frame(0);
    Tween::to(o, 1, {{"alpha", 1}}); // takes the only property: the earlier tween is dropped silently
    frame(2000);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(o->alpha(), 1);

    Tween::to(o, 1, {{"x", 10}}).ease(platform::Ease::linear);
    Tween::to(o, 1, {{"x", 30}}, false).ease(platform::Ease::linear);
    frame(0);
    frame(500);
    EXPECT_NEAR(o->x(), 30 - 15, 1e-9) << "without overwrite both run; the later one wins each step";
}

TEST_F(TweenTest, StopWithAndWithoutCompletion) {
    auto o = object();
    int updates = 0, completes = 0;
    auto start = [&] {
        updates = completes = 0;
        Tween::to(o, 1, {{"x", 100}, {"y", 50}})
            .ease(platform::Ease::linear)
            .onUpdate([&] { ++updates; })
            .onComplete([&] { ++completes; });
        frame(0);
        frame(500);
    };
    start();
    Tween::stop(o);
    frame(1000);
    EXPECT_EQ(o->x(), 50);
    EXPECT_EQ(updates, 2);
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
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(Tween::isTweening(o));
}

TEST_F(TweenTest, AutoVisibleForAlpha) {
    auto o = object();
    o->setVisible(false);
    o->setAlpha(0);
    Tween::to(o, 0.1, {{"alpha", 1}});
    EXPECT_FALSE(o->visible());
    frame(0);
    EXPECT_TRUE(o->visible());
    Tween::to(o, 0.1, {{"alpha", 0}});
    frame(0);
    frame(100);
    EXPECT_FALSE(o->visible());
    EXPECT_EQ(o->alpha(), 0);

    o->setVisible(true);
    Tween::to(o, 0.1, {{"alpha", 0}}).autoVisible(false);
    frame(0);
    frame(100);
    EXPECT_TRUE(o->visible());
    o->setVisible(false);
    Tween::to(o, 0.1, {{"alpha", 1}}).autoVisible(false);
    frame(0);
    frame(100);
    EXPECT_FALSE(o->visible());
}

TEST_F(TweenTest, PauseFreezesTime) {
    auto o = object();
    Tween::to(o, 1, {{"x", 100}}).ease(platform::Ease::linear);
    frame(0);
    frame(250);
    Tween::pause(o);
    frame(500);
    EXPECT_NEAR(o->x(), 25, 1e-9);
    Tween::resume(o);
    frame(250);
    EXPECT_NEAR(o->x(), 50, 1e-9);
}

TEST_F(TweenTest, DisposedTargetIsDroppedSilently) {
    auto o = object();
    int calls = 0;
    Tween::to(o, 1, {{"x", 100}}).onUpdate([&] { ++calls; }).onComplete([&] { ++calls; });
    frame(0);
    const int before = calls;
    o.reset();
    frame(2000);
    EXPECT_EQ(calls, before);
}

TEST_F(TweenTest, TweenableTargetsTimersAndErrors) {
    auto meter = std::make_shared<Meter>();
    Tween::to(meter, 0.1, {{"level", 8}}).ease(platform::Ease::linear);
    frame(0);
    frame(50);
    EXPECT_NEAR(meter->level, 4, 1e-9);
    EXPECT_THROW(Tween::to(meter, 1, {{"x", 1}}), std::invalid_argument);

    int fired = 0;
    Tween::timer(0).onComplete([&] { ++fired; });
    auto cancelled = Tween::timer(0).onComplete([&] { fired += 100; });
    cancelled.stop();
    Tween::timer(0.2).onComplete([&] { fired += 10; });
    EXPECT_EQ(fired, 0);
    frame(1);
    EXPECT_EQ(fired, 1);
    frame(150);
    EXPECT_EQ(fired, 1);
    frame(50);
    EXPECT_EQ(fired, 11);
}
