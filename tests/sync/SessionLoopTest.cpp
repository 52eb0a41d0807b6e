#include "sync/SessionLoop.h"

#include <gtest/gtest.h>

#include <string>

using utils::session::Loop;

namespace {

// Runs the session's steps as the worker drains them: until none is given.
void drain(Loop& loop) {
    while (const auto step = loop.nextStep()) step();
}

// A step that ends the session as a failure cancels it: the steps planned after it never run, not even once the
// next pass has cleared the cancel.
TEST(SessionLoop, ACancellingStepStopsTheStepsAfterItForGood) {
    Loop loop;
    std::string ran;
    loop.enqueue([&] { ran += "a"; });
    loop.enqueue([&] {
        ran += "b";
        loop.cancel();
    });
    loop.enqueue([&] { ran += "c"; });
    drain(loop);
    EXPECT_EQ(ran, "ab");
    EXPECT_EQ(loop.queuedSteps(), 0u);
    loop.clearCancel();
    drain(loop);
    EXPECT_EQ(ran, "ab");
}

// A stop cancels the session under way; a pass that starts meanwhile clears the cancel but still sees the stop.
TEST(SessionLoop, AStopCancelsAndOutlivesTheNextPassesClearedCancel) {
    Loop loop;
    loop.enqueue([] {});
    loop.requestStop(true);
    EXPECT_TRUE(loop.cancelled());
    EXPECT_FALSE(loop.nextStep());
    loop.clearCancel();
    EXPECT_TRUE(loop.stopRequested());
}

} // namespace
