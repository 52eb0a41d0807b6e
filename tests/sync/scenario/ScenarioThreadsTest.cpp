#include "sync/scenario/Harness.h"
#include "sync/FileSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>

using scenario::documentMark;
using scenario::documentText;
using scenario::Harness;
using scenario::markAt;
using scenario::Tree;

namespace {

// Cases where the user works on A while the engine waits on the service.
class WhileHeld : public Harness {
protected:
    void baseline() { syncedLibrary(); }
    // Runs a store call off the main thread and tells whether it returned while the service still held a reply.
    // Should it not, the holds are let go so the call can end (hang guard; nothing about time is asserted).
    bool returnsWhileHeld(const std::function<bool()>& call) {
        auto result = std::async(std::launch::async, call);
        const bool returned = waitFor([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30);
        if (!returned) clearFaults();
        EXPECT_TRUE(result.get());
        return returned;
    }
};

TEST_F(WhileHeld, ADrillSavedWhileTheDownloadOfANewCloudDrillOfThatNameIsHeldIsKept) {
    baseline();
    createDocumentB("Drills/Cone.drl", documentText("Cone.drl", "cone-from-b", 1));
    hold("download", "/getXml", false);
    kick();
    ASSERT_TRUE(waitHeld("download"));
    EXPECT_TRUE(returnsWhileHeld([&] { return saveA("Drills/Cone.drl", documentText("Cone.drl", "cone-from-a", 1)); }));
    release("download");
    settle();
    EXPECT_EQ(markAt(localTree(), "Drills/Cone.drl"), std::make_pair(std::string("cone-from-a"), 1));
    expectConverged();
}

TEST_F(WhileHeld, ADrillDeletedWhileItsUploadReplyIsHeldDoesNotComeBack) {
    baseline();
    hold("upload", "^/api/drills\\?", true);
    ASSERT_TRUE(saveA("Drills/Gone.drl", documentText("Gone.drl", "gone", 1)));
    kick();
    ASSERT_TRUE(waitHeld("upload"));
    EXPECT_TRUE(returnsWhileHeld([&] { return deleteA("Drills/Gone.drl"); }));
    release("upload");
    settle();
    EXPECT_FALSE(localTree().contains("Drills/Gone.drl"));
    EXPECT_FALSE(cloudTree().contains("Drills/Gone.drl"));
    expectConverged();
}

// A step of the engine that waits on the service with the lock discipline at stake, and what starts it.
struct HeldStep {
    const char* name;
    const char* target;
    bool after;
    std::function<void(Harness&)> start;
};

void PrintTo(const HeldStep& s, std::ostream* os) { *os << s.name; }

class SaveDuringStep : public WhileHeld, public ::testing::WithParamInterface<HeldStep> {
protected:
    bool enginesAtRest() { return utils::FileSystem::enginesIdle(); }
};

const HeldStep kSteps[] = {
    {"CloudRename", "^/api/drills/\\d+", true, [](Harness& h) { ASSERT_TRUE(h.renameA("Drills/Finishing.drl", "Shooting.drl")); }},
    {"CloudFolderMove", "^/api/fs/+Move", true, [](Harness& h) { ASSERT_TRUE(h.moveA("Drills/Warm-ups", "Drills/Cones")); }},
    {"CloudRemoval", "^/api/drills/\\d+$", true, [](Harness& h) { ASSERT_TRUE(h.deleteA("Drills/Finishing.drl")); }},
    {"Upload", "^/api/drills\\?", true, [](Harness& h) { ASSERT_TRUE(h.saveA("Drills/Cone.drl", documentText("Cone.drl", "cone", 1))); }},
    {"Download", "/getXml", false, [](Harness& h) { h.editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2)); }},
    {"LocalMove", "^/api/fs/\\d+$", false, [](Harness& h) { h.renameB("Drills/Warm-ups/Rondo.drl", "Rondo 2.drl"); }},
    // A drill deleted in the cloud comes with the change fetch: nothing else is asked before it goes here.
    {"LocalRemoval", "^/api/drills/GetAllAfterTime", true, [](Harness& h) { h.deleteB("Drills/Warm-ups/Rondo.drl"); }},
    // The folder cannot go while it holds an edit: what is kept is looked up in the cloud.
    {"LocalRemovalKeepingAnEdit", "^/api/fs/\\d+$", false, [](Harness& h) {
         h.writeBehind("Drills/Warm-ups/Rondo.drl", documentText("Rondo.drl", "rondo", 2));
         h.deleteB("Drills/Warm-ups");
     }},
};

TEST_P(SaveDuringStep, FinishesBeforeTheServiceAnswers) {
    baseline();
    ASSERT_TRUE(createFolderA("Drills/Cones"));
    settle();
    hold("step", GetParam().target, GetParam().after);
    GetParam().start(*this);
    kick();
    // Held, or the session ended without that request.
    const auto held = [&] { return fake().control("GET", "/faults/held").contains("step"); };
    ASSERT_TRUE(waitFor([&] { return held() || enginesAtRest(); }));
    if (!held()) {
        // Not every step needs that request; the case then says nothing about locks.
        clearFaults();
        GTEST_SKIP() << "the engine sent no request matching " << GetParam().target;
    }
    EXPECT_TRUE(returnsWhileHeld([&] { return saveA("Sessions/Monday.ses", documentText("Monday.ses", "monday", 2)); }))
        << "a save waited on the service";
    release("step");
    settle();
    expectConverged();
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveDuringStep, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WhileHeld, ARenameMadeWhileTheServiceIsUnreachableSurvivesAndReachesTheCloud) {
    baseline();
    const auto id = cloudIdOf("Drills/Finishing.drl");
    fault({{"action", "dropBeforeStatus"}, {"path", "^/api/"}, {"times", -1}});
    const std::string before = fssp();
    ASSERT_TRUE(renameA("Drills/Finishing.drl", "Shooting.drl"));
    kick();
    ASSERT_TRUE(waitFor([&] { return sessionEnded(fssp().substr(before.size()), "Drills", false); }));
    const Tree local = localTree();
    EXPECT_TRUE(local.contains("Drills/Shooting.drl")) << scenario::describe(local);
    for (const auto& [path, item] : local) EXPECT_EQ(path.find("MOVED_"), std::string::npos) << path;
    clearFaults();
    settle();
    expectConverged();
    EXPECT_EQ(cloudIdOf("Drills/Shooting.drl"), id);
}

} // namespace
