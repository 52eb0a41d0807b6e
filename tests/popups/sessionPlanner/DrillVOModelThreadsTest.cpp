/*
 * Loads a drill from a worker thread while the main thread keeps running frames, since the picture
 * is drawn and saved there. The worker's callback follows, on the worker itself.
 */
#include "SessionLibrary.h"
#include "common/UiStage.h"
#include "drill/DrillData.h"
#include "platform/Event.h"
#include "popups/sessionPlanner/DrillVOModel.h"
#include "utils/ThreadsUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace {

using popups::sessionPlanner::DrillVOModel;

class DrillVOModelThreadsTest : public uitest::UiStage {
protected:
    session_test::SessionLibrary lib;
};

// A drill loaded from a worker is read there, and drawn and saved on the main thread before its callback runs.
TEST_F(DrillVOModelThreadsTest, ALoadFromAWorkerDrawsOnTheMainThread) {
    // Each frame passes control to the handler that runs work handed over by other threads, so it
    // is registered before the worker starts.
    stage.addEventListener(platform::Event::ENTER_FRAME, [] { utils::ThreadsUtil::enterFrameHandler(); });
    lib.putDrill("a.drl");
    const auto entry = DrillVOModel::create("a.drl");
    const std::string preview = DrillVOModel::getFullPath("a.drl");
    // Atomic because the main loop reads it while the worker is running. The plain flags are read
    // only after join(), which makes the worker's writes visible.
    std::atomic<bool> done = false;
    bool loaded = false;
    bool savedBeforeCallback = false;
    bool onWorker = false;
    std::thread worker([&] {
        entry->loadDrillData([&](const auto& drill) {
            loaded = drill != nullptr;
            onWorker = !utils::ThreadsUtil::get_isMainThread();
            savedBeforeCallback = std::filesystem::exists(preview);
        });
        done = true;
    });
    // Joining straight away would stop the frames the worker's load depends on.
    for (int i = 0; i < 2000 && !done; ++i) {
        app->runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    worker.join();
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(onWorker);
    EXPECT_TRUE(savedBeforeCallback);
    EXPECT_TRUE(lib.cache->hasBitmapData(preview));
}

} // namespace
