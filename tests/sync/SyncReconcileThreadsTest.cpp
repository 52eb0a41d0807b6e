#include "SyncFixture.h"
#include "support/FileSystemProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using utils::FileSystem;

namespace {

class SyncReconcileThreads : public sync_test::SyncFixture {
protected:
    bool listingArrived() {
        for (const auto& r : fake().requests())
            if (r["raw"].get<std::string>().starts_with("GET /api/fs/")) return true;
        return false;
    }
};

// The journal row of a document deleted outside the store makes the engine look its cloud item up: a listing the
// service is slow to answer must not hold the lock every save of the root needs.
TEST_F(SyncReconcileThreads, ASaveReturnsWhileTheLookUpWaitsForTheService) {
    login();
    auto engine = makeEngine();
    probe(engine).loop.enableCloud();
    onWorker([&] { engine->listFileSystem(); }); // the root as it stands: empty
    ASSERT_TRUE(engine->database()->addCloudAction3(
        "vanished.drl", false, utils::FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, 10,
        31));
    fake().control("DELETE", "/requests");
    fake().addFault({{"action", "delay"}, {"path", "^/api/fs/\\d+$"}, {"ms", 2500}});

    auto worker = std::async(std::launch::async, [&] { engine->updateCloudActionsByDatabase(); });
    ASSERT_TRUE(waitUntil([&] { return listingArrived(); }));
    // On the main thread, as the editor saves.
    EXPECT_TRUE(storeOf(engine).saveXML("saved.drl", drill("saved")));
    EXPECT_EQ(worker.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
        << "the save waited for the listing";
    worker.get();
    EXPECT_EQ(engine->failedSessionsInARow(), 0); // the slow listing was answered
    EXPECT_TRUE(engine->database()->getCloudActions2("vanished.drl").empty()); // gone on both sides
    EXPECT_FALSE(engine->database()->getCloudActions2("saved.drl").empty());
}

} // namespace
