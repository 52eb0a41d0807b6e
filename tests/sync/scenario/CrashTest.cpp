#include "utils/CrashPoint.h"

#include "sync/scenario/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using scenario::documentText;
using scenario::markAt;

namespace {

// The child process of a crash case: A on the parent's library, settled (unless a crash point ends it first).
class ScenarioChild : public scenario::Harness {};

TEST_F(ScenarioChild, Settle) {
    if (!isChild()) GTEST_SKIP() << "runs only as the child process of a crash case";
    settle();
}

// A crash between the cloud's answer (or the disk write) and the journal row that records it, then a restart.
struct CrashCase {
    const char* name;
    const char* point;
    // Leaves work for the child's first session (A's engines stopped); returns what the end state must hold.
    std::function<void(scenario::Harness&)> prepare;
    std::function<void(scenario::Harness&, const scenario::Tree&)> check;
};

void PrintTo(const CrashCase& c, std::ostream* os) { *os << c.name; }

class Crash : public scenario::Harness, public ::testing::WithParamInterface<CrashCase> {
protected:
    void baseline() {
        syncedLibrary();
        stopA();
    }
};

void expectBothMadeTexts(scenario::Harness&, const scenario::Tree& cloud) {
    std::set<std::string> made;
    for (const auto& path : {"Drills/Warm-ups/Crossing.drl", "Drills/Warm-ups/Crossing (conflicted copy).drl"})
        if (const auto mark = markAt(cloud, path)) made.insert(mark->first);
    EXPECT_EQ(made, (std::set<std::string>{"made-here", "made-there"})) << scenario::describe(cloud);
}

const CrashCase kCrashCases[] = {
    {"NewDrillUploaded", "upload-accepted",
     [](scenario::Harness& h) { h.writeBehind("Drills/Cone.drl", documentText("Cone.drl", "cone", 1)); },
     [](scenario::Harness&, const scenario::Tree& cloud) {
         EXPECT_EQ(markAt(cloud, "Drills/Cone.drl"), std::make_pair(std::string("cone"), 1));
     }},
    {"EditedDrillUploaded", "upload-accepted",
     [](scenario::Harness& h) { h.writeBehind("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2)); },
     [](scenario::Harness&, const scenario::Tree& cloud) {
         EXPECT_EQ(markAt(cloud, "Drills/Finishing.drl"), std::make_pair(std::string("finishing"), 2));
     }},
    {"RemovalSent", "removal-accepted",
     [](scenario::Harness& h) { ASSERT_TRUE(h.bareStore("Drills")->deleteItem("Finishing.drl")); },
     [](scenario::Harness&, const scenario::Tree& cloud) { EXPECT_FALSE(cloud.contains("Drills/Finishing.drl")); }},
    {"NewCloudDrillWritten", "download-written",
     [](scenario::Harness& h) { h.createDocumentB("Drills/Warm-ups/Cone.drl", documentText("Cone.drl", "cone", 1)); },
     [](scenario::Harness&, const scenario::Tree& cloud) {
         EXPECT_EQ(markAt(cloud, "Drills/Warm-ups/Cone.drl"), std::make_pair(std::string("cone"), 1));
     }},
    {"CloudEditWritten", "download-written",
     [](scenario::Harness& h) { h.editB("Sessions/Monday.ses", documentText("Monday.ses", "monday", 2)); },
     [](scenario::Harness&, const scenario::Tree& cloud) {
         EXPECT_EQ(markAt(cloud, "Sessions/Monday.ses"), std::make_pair(std::string("monday"), 2));
     }},
    {"RenameSent", "move-accepted",
     [](scenario::Harness& h) { ASSERT_TRUE(h.bareStore("Drills")->renameItem("Finishing.drl", "Shooting.drl")); },
     [](scenario::Harness&, const scenario::Tree& cloud) {
         EXPECT_TRUE(cloud.contains("Drills/Shooting.drl"));
         EXPECT_FALSE(cloud.contains("Drills/Finishing.drl"));
     }},
    // Changed on both sides: the text left out is kept beside the document before either is replaced, and the
    // restarted session finds that copy instead of making a second one.
    {"BothChangedCopyWritten", "conflict-copy-written",
     [](scenario::Harness& h) {
         h.writeBehind("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
         h.editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 3));
     },
     [](scenario::Harness&, const scenario::Tree& cloud) {
         const auto here = markAt(cloud, "Drills/Finishing.drl");
         const auto kept = markAt(cloud, "Drills/Finishing (conflicted copy).drl");
         ASSERT_TRUE(here && kept) << scenario::describe(cloud);
         EXPECT_EQ(std::set<int>({here->second, kept->second}), std::set<int>({2, 3})) << scenario::describe(cloud);
         for (const auto& [path, item] : cloud)
             EXPECT_EQ(path.find("(conflicted copy) ("), std::string::npos) << scenario::describe(cloud);
     }},
    // Made here, saved or written on disk behind the store, while the other device made one of its name: the
    // restart still finds the two never in step.
    {"MadeOnBothSidesTextFetched", "never-in-step-text-fetched",
     [](scenario::Harness& h) {
         h.createDocumentB("Drills/Warm-ups/Crossing.drl", documentText("Crossing.drl", "made-there", 1));
         ASSERT_TRUE(h.bareStore("Drills")->saveXML("Warm-ups/Crossing.drl",
                                                    documentText("Crossing.drl", "made-here", 1)));
     },
     expectBothMadeTexts},
    {"WrittenOnBothSidesTextFetched", "never-in-step-text-fetched",
     [](scenario::Harness& h) {
         h.createDocumentB("Drills/Warm-ups/Crossing.drl", documentText("Crossing.drl", "made-there", 1));
         h.writeBehind("Drills/Warm-ups/Crossing.drl", documentText("Crossing.drl", "made-here", 1));
     },
     expectBothMadeTexts},
    {"CloudRenameMovedLocally", "local-move-written",
     [](scenario::Harness& h) { h.renameB("Drills/Warm-ups/Rondo.drl", "Rondo 2.drl"); },
     [](scenario::Harness&, const scenario::Tree& cloud) {
         EXPECT_EQ(markAt(cloud, "Drills/Warm-ups/Rondo 2.drl"), std::make_pair(std::string("rondo"), 1));
     }},
};

TEST_P(Crash, RestartSettlesWithoutDuplicatesOrLostEdits) {
    baseline();
    GetParam().prepare(*this);
    const int crashed = runChild(GetParam().point);
    ASSERT_EQ(crashed, utils::CRASH_POINT_EXIT_STATUS) << "the crash point " << GetParam().point
                                                       << " was never reached; child output:\n" << childLog;
    const int restarted = runChild("");
    EXPECT_EQ(restarted, 0) << "the restarted process did not settle; its output:\n" << childLog;
    expectConverged();
    GetParam().check(*this, cloudTree());
}

INSTANTIATE_TEST_SUITE_P(Points, Crash, ::testing::ValuesIn(kCrashCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
