#include "SyncFetchFixture.h"
#include "support/FileSystemProbe.h"

#include <gtest/gtest.h>

#include <future>

using utils::FileSystem;
using Json = nlohmann::json;

namespace {

using SyncFetchThreads = sync_test::SyncFetchFixture;

// The sessions root replays the folders its drills neighbour kept for it on a thread of its own while its sessions
// list hands on changes: every change of both arrives and is decided.
TEST_F(SyncFetchThreads, ReplayAndSessionsListHandOnTogether) {
    const auto drills = makeEngine("Drills");
    const auto sessions = makeEngine("Sessions");
    Json folders = Json::array(), changes = Json::array();
    for (int i = 0; i < 40; ++i) {
        folders.push_back(change("/Sessions/Week " + std::to_string(i), 100 + i, "Added", 1'790'000'000));
        changes.push_back(change("/Sessions/Plan " + std::to_string(i) + ".ses", 200 + i, "Added", 1'790'000'000));
    }
    replyOnce("fs/GetAllAfterTime", {{"Success", true}, {"Data", folders}});
    replyOnce("session/GetAllAfterTime", {{"Success", true}, {"Data", changes}});
    fetch(drills);
    fetch(sessions);
    EXPECT_TRUE(probe(sessions).fetch.allChangesDecided());
    EXPECT_EQ(sessions->database()->getFiles().size(), 80u);
}

// A stop while the fake holds the drills list back ends the fetch once the reply is in: nothing is decided and
// the next session fetches again.
TEST_F(SyncFetchThreads, StopDuringTheFetchDecidesNothing) {
    const auto drills = makeEngine("Drills");
    replyOnce("fs/GetAllAfterTime",
              {{"Success", true}, {"Data", Json::array({change("/Drills/Warm-ups", 5, "Added", 1'790'000'000)})}});
    fake().addFault({{"action", "delay"}, {"path", "drills/GetAllAfterTime"}, {"ms", 300}});
    storeOf(drills).set_needsResync(false);
    auto running = std::async(std::launch::async, [&] {
        drills->listFileSystem();
        drills->getIncrementalCloudUpdates();
    });
    waitUntil([&] {
        for (const auto& r : fake().requests()) {
            if (std::string(r["target"]).find("drills/GetAllAfterTime") != std::string::npos) return true;
        }
        return false;
    });
    drills->set_stopRequested(true);
    running.get();
    EXPECT_FALSE(probe(drills).fetch.allChangesDecided());
    EXPECT_TRUE(drills->database()->getFiles().empty());
    EXPECT_FALSE(utils::fetch::Bookkeeping::fetchRecord("Drills")) << "the next session fetches at once";
}

} // namespace
