/*
 * Checks how long a managed listener lives once its display object leaves the stage: it is removed
 * 125 ms after the departure. The tests move time forward with app->advance, which lets them stop
 * one millisecond short of the limit. Each departure that starts a delay writes a trace line, so
 * the number of lines tells how many delays were started.
 */
#include "utils/EventUtils.h"

#include "platform/Application.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Trace.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using utils::EventUtils;

namespace {

class EventUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = platform::Application::create({.backend = platform::BackendKind::Headless});
        hooks.push_back(testsupport::scopedTraceSink([this](const std::string& l) { lines.push_back(l); }));
        object = platform::DisplayObjectContainer::create();
    }
    void TearDown() override { hooks.clear(); }

    void on() { app->stage().addChild(object); }
    void off() { app->stage().removeChild(object); }
    // Dispatches one "ping" and tells whether the managed listener heard it.
    bool hears() {
        // heard keeps counting through a test, so only the change across this one dispatch
        // matters.
        const int before = heard;
        object->dispatchEvent(platform::Event("ping"));
        return heard > before;
    }
    void manage() { EventUtils::addManagedDisplayObjectEventListener(*object, "ping", [this] { ++heard; }); }

    std::shared_ptr<platform::Application> app;
    std::shared_ptr<platform::DisplayObjectContainer> object;
    std::vector<std::string> lines;
    int heard = 0;
    std::vector<testsupport::ScopedHook> hooks;
};

} // namespace

TEST_F(EventUtilsTest, AnObjectNeverOnTheStageKeepsItsListener) {
    manage();
    // The object never leaves a stage, so no delay was started and even a long wait removes
    // nothing.
    app->advance(1000);
    EXPECT_TRUE(hears());
}

TEST_F(EventUtilsTest, TheListenerGoes125MsAfterTheObjectLeaves) {
    on();
    manage();
    off();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(": displayObject.removeEventListener: [object DisplayObjectContainer]"),
              std::string::npos);
    // 124 ms is still too early; the one extra millisecond below reaches 125.
    app->advance(124);
    EXPECT_TRUE(hears());
    app->advance(1);
    EXPECT_FALSE(hears());
    // The hook that watches for the departure must go together with the listener.
    EXPECT_FALSE(object->hasEventListener(platform::Event::REMOVED_FROM_STAGE));
}

TEST_F(EventUtilsTest, ComingBackInTimeDoesNotSaveIt) {
    on();
    manage();
    off();
    app->advance(50);
    on();
    // 50 + 75 = 125, counted from the departure. The return at 50 ms does not cancel the delay.
    app->advance(75);
    EXPECT_FALSE(hears());
    off(); // the hook is gone: no second trace line
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(EventUtilsTest, LeavingTwiceMakesTwoDelays) {
    on();
    manage();
    off();
    app->advance(50);
    on();
    off();
    EXPECT_EQ(lines.size(), 2u);
    // The first delay started at 0 and ends here at 50 + 75 = 125. The second started at 50 and
    // ends at 175, after the next advance.
    app->advance(75);
    EXPECT_FALSE(hears());
    app->advance(50); // the second delay finds nothing left
    EXPECT_FALSE(hears());
}

TEST_F(EventUtilsTest, TheSameListenerTwiceGoesAsWell) {
    // One listener value is passed twice, because two separate lambdas would not count as the same
    // listener.
    const auto listener = platform::listener(this, "ping", [this] { ++heard; });
    EventUtils::addManagedDisplayObjectEventListener(*object, "ping", listener);
    EventUtils::addManagedDisplayObjectEventListener(*object, "ping", listener);
    on();
    off();
    // Each call watches the departure on its own, which gives two lines although the listener is
    // held once.
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_TRUE(hears());
    EXPECT_EQ(heard, 1); // registered once
    app->advance(125);
    EXPECT_FALSE(hears());
}
