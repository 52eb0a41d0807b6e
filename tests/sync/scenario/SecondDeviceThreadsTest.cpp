/*
 * Drives the cloud through the second device's helpers and the fault controls, then checks what
 * the service reports back. One test runs a chain of edits and compares the resulting tree and
 * change log. The other parks a download on a worker thread while the main thread edits the same
 * drill, and the version in the reply tells on which side of the service the request was held.
 * Both go through the API directly and start no session of A.
 */
#include "api/API.h"

#include "sync/scenario/Harness.h"

#include <gtest/gtest.h>

#include <future>

using api::API;

namespace {

// The second device and the service controls the scenarios script, checked on their own.
class SecondDevice : public scenario::Harness {
protected:
    // Keep the returned future while a request is held: the destructor of a future from std::async
    // waits for its task, so dropping it would block before release() is reached.
    template <typename F> auto onWorker(F f) { return std::async(std::launch::async, f); }
};

TEST_F(SecondDevice, EditsRenamesMovesAndWritesTheChangeLogAsAClientWould) {
    const auto folder = createFolderB("Drills/Warm-ups");
    const auto drill = createDocumentB("Drills/Warm-ups/Rondo.drl", scenario::documentText("Rondo.drl", "r", 1));
    createFolderB("Drills/Later");
    createDocumentB("Sessions/Monday.ses", scenario::documentText("Monday.ses", "m", 1));
    editB("Drills/Warm-ups/Rondo.drl", scenario::documentText("Rondo.drl", "r", 2));
    renameB("Sessions/Monday.ses", "Tuesday.ses");
    moveB("Drills/Warm-ups", "Drills/Later");
    // This entry has no document behind it; it must come back with its path unchanged, the ".."
    // included.
    logChangeB("drill", 9999, "/Drills/../escape.drl", "Added");

    const scenario::Tree cloud = cloudTree();
    ASSERT_TRUE(cloud.contains("Drills/Later/Warm-ups/Rondo.drl")) << scenario::describe(cloud);
    EXPECT_EQ(cloud.at("Drills/Later/Warm-ups/Rondo.drl").cloudId, drill);
    EXPECT_EQ(cloud.at("Drills/Later/Warm-ups").cloudId, folder);
    EXPECT_EQ(scenario::documentMark(cloud.at("Drills/Later/Warm-ups/Rondo.drl").bytes),
              std::make_pair(std::string("r"), 2));
    EXPECT_TRUE(cloud.contains("Sessions/Tuesday.ses"));

    // Asking from 1970 returns the log from its start.
    const auto changes = onWorker([] {
        return API::drills.getAllAfterTime.get(std::nullopt, nullptr, platform::Json{{"timestamp", "1970-01-01T00:00:00Z"}});
    }).get()->result["Data"];
    std::vector<std::string> seen;
    for (const auto& c : changes) seen.push_back(c["Action"].get<std::string>() + " " + c["ItemFullPath"].get<std::string>());
    // Moving the folder logs the drill inside it as Modified at its new path. The folders and the
    // session leave no entry in this list.
    EXPECT_EQ(seen, (std::vector<std::string>{"Added /Drills/Warm-ups/Rondo.drl", "Modified /Drills/Warm-ups/Rondo.drl",
                                              "Modified /Drills/Later/Warm-ups/Rondo.drl", "Added /Drills/../escape.drl"}));
}

TEST_F(SecondDevice, AHeldRequestWaitsUntilReleasedBeforeOrAfterTheServiceHandledIt) {
    const auto drill = createDocumentB("Drills/Rondo.drl", scenario::documentText("Rondo.drl", "r", 1));
    const std::string id = std::to_string(drill);
    // Held before the service: the edit made meanwhile is what the reply carries.
    hold("before", "/getXml", false);
    auto before = onWorker([&] { return API::drills.getDrillXML.getBlocked(id); });
    ASSERT_TRUE(waitHeld("before"));
    editB("Drills/Rondo.drl", scenario::documentText("Rondo.drl", "r", 2));
    release("before");
    EXPECT_EQ(scenario::documentMark(before.get()->result.get<std::string>())->second, 2);

    // Held after the service: the reply still carries the text read before the edit.
    hold("after", "/getXml", true);
    // waitHeld() must come before the edit to version 3; otherwise the service might read the
    // drill after that edit and the reply would carry 3.
    auto after = onWorker([&] { return API::drills.getDrillXML.getBlocked(id); });
    ASSERT_TRUE(waitHeld("after"));
    editB("Drills/Rondo.drl", scenario::documentText("Rondo.drl", "r", 3));
    release("after");
    EXPECT_EQ(scenario::documentMark(after.get()->result.get<std::string>())->second, 2);

    // Clearing the faults lets every held request go.
    hold("forgotten", "/getXml", false);
    auto forgotten = onWorker([&] { return API::drills.getDrillXML.getBlocked(id); });
    ASSERT_TRUE(waitHeld("forgotten"));
    clearFaults();
    // Held ahead of the service, this request reads the drill only once let go, so it sees version
    // 3 from the last edit.
    EXPECT_EQ(scenario::documentMark(forgotten.get()->result.get<std::string>())->second, 3);
}

} // namespace
