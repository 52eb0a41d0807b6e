/*
 * Checks that a sync step waiting for a cloud folder listing does not hold up a save made on
 * another thread. Each case arranges one kind of move or removal, then runs the step through
 * std::async while the fake server delays the listing. The test's own thread waits until the
 * listing request has arrived, saves a drill, and looks whether the step is still running. Step
 * and save work on the same store, which is where one could block the other.
 */
#include "SyncFixture.h"
#include "support/FileSystemProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

using utils::FileSystem;
using enum utils::FileSystemCloudAction;

namespace {

// A signed-in account and the drills engine; the fake holds back the next folder listing.
class MovesHangGuard : public sync_test::SyncFixture {
protected:
    void SetUp() override {
        SyncFixture::SetUp();
        login();
        drills = makeEngine("Drills");
        rootId = storeOf(drills).get_cloudParentFolderId();
    }
    std::int64_t cloudDocument(const std::string& name) {
        return deviceB({{"op", "createDocument"}, {"folderId", rootId}, {"name", name}, {"xml", drill(name)}})
            .get<std::int64_t>();
    }
    // Puts the item on disk and a row with its cloud id in the database, so both sides agree
    // before the step runs. ASSERT_TRUE needs a function that returns void.
    void synced(const std::string& path, bool folder, utils::FileSystemCloudAction action, std::int64_t id) {
        if (folder) std::filesystem::create_directories(library() + "/Drills/" + path);
        else put("Drills/" + path, drill(path));
        ASSERT_TRUE(drills->database()->addCloudAction2(path, folder, action, std::nullopt, 5, id));
    }
    std::size_t listings() {
        std::size_t n = 0;
        for (const auto& r : fake().requests())
            if (r["method"] == "GET" && r["target"].get<std::string>().starts_with("/api/fs/" + std::to_string(rootId)))
                ++n;
        return n;
    }

    std::shared_ptr<FileSystem> drills;
    std::int64_t rootId = -1;
};

// Each step looks the cloud up only once it has let go of the store: a save on the main thread goes through while
// the step still waits for the listing.
TEST_F(MovesHangGuard, SavesGoThroughWhileAStepWaitsOnTheCloud) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> step;
    };
    const Case cases[] = {
        {"a local move",
         [&] {
             const auto id = cloudDocument("Cone.drl");
             // The row and the cloud document share the id but not the name: "Old cone.drl" here,
             // "Cone.drl" there. That difference is the move to carry out.
             synced("Old cone.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, id);
             probe(drills).moves.setMoveLocalItems({std::make_shared<utils::LocalMoveCloudItem>(
                 utils::LocalMoveCloudItem{-1, 5, "", false, "Cone.drl", id})});
         },
         [&] { drills->moveLocalQueue(0); }},
        {"a local removal that keeps a folder",
         [&] {
             synced("Club", true, CLOUD_ACTION_CLOUD_DELETED, 40);
             synced("Club/Mine.drl", false, CLOUD_ACTION_LOCAL_UPDATED, 41);
             probe(drills).queue({.localRemovals = {utils::transfer::makeEntry(-1, -1, true, "Club", 40)}});
         },
         [&] { drills->removeLocalQueue(0); }},
        {"a cloud move's completion",
         [&] {
             synced("Rondo.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, cloudDocument("Rondo.drl"));
             ASSERT_TRUE(storeOf(drills).moveItemTo("Rondo.drl", "Rondo 2.drl"));
             probe(drills).moves.setMoveActions(drills->getMovedFromCloudActions());
         },
         [&] { drills->moveQueue(0); }},
        {"a refused move put back",
         [&] {
             synced("Press.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, cloudDocument("Press.drl"));
             ASSERT_TRUE(storeOf(drills).moveItemTo("Press.drl", "High press.drl"));
             probe(drills).moves.setMoveActions(drills->getMovedFromCloudActions());
             fake().addFault({{"action", "reply"}, {"status", 400}, {"body", "{}"}, {"path", "^/api/drills/[0-9]+$"}});
         },
         [&] { drills->moveQueue(0); }},
    };
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        probe(drills).cloudItems.clear();
        probe(drills).loop.clearCancel();
        storeOf(drills).resetCache();
        // Emptying the request log makes listings() count only what the step itself asks for.
        fake().control("DELETE", "/requests");
        // The save has to finish within these two seconds. If it took longer, the step could end
        // first and the check below would fail.
        fake().addFault({{"action", "delay"}, {"ms", 2000}, {"path", "^/api/fs/[0-9]+"}});
        auto step = std::async(std::launch::async, c.step);
        ASSERT_TRUE(waitUntil([&] { return listings() > 0; }));
        EXPECT_TRUE(storeOf(drills).saveXML("Saved " + std::to_string(++saved) + ".drl", drill("saved")));
        // A wait of zero only polls. A save that had been blocked until the step was done would
        // find the future ready here.
        EXPECT_NE(step.wait_for(std::chrono::seconds(0)), std::future_status::ready)
            << "the save waited for the step";
        // Joins the step and rethrows anything it threw, before the faults are dropped, so the
        // delay holds for the whole step.
        step.get();
        fake().control("DELETE", "/faults");
    }
}

} // namespace
