#include "sync/scenario/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using scenario::documentText;
using scenario::Harness;

namespace {

// ---- documents here without a journal row after a reset

int copiesOf(const scenario::Tree& tree, const std::string& identity) {
    int n = 0;
    for (const auto& [path, item] : tree) {
        if (const auto m = scenario::documentMark(item.bytes); m && m->first == identity) ++n;
    }
    return n;
}

// The other device moved or renamed items, then "Restart App" here (journals gone, documents kept): a document here
// with the bytes of one the cloud holds elsewhere is that document, and a folder whose documents all are so is the
// cloud's folder. One of each at the end, here and in the cloud, where the cloud holds it; a text edited there is
// another document, and both stay.
struct ResetCase {
    const char* name;
    std::function<void(Harness&)> there;
    std::vector<const char*> at;       // where the documents stand at the end
    std::vector<const char*> notAt;
    int rondos = 1;                    // copies of the drill in the renamed folder
    std::function<void(Harness&)> here = {};   // after the reset, before the first sync
};

void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

class AfterAReset : public Harness, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(AfterAReset, ADocumentWithoutARowIsTheCloudsWhereverItStands) {
    const ResetCase& c = GetParam();
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    c.there(*this);
    restartA();
    if (c.here) c.here(*this);
    settle();
    expectConverged();
    const scenario::Tree local = localTree(), cloud = cloudTree();
    for (const auto* tree : {&local, &cloud}) {
        EXPECT_EQ(copiesOf(*tree, "rondo"), c.rondos) << scenario::describe(*tree);
        EXPECT_EQ(copiesOf(*tree, "finishing"), 1) << scenario::describe(*tree);
        EXPECT_EQ(copiesOf(*tree, "monday"), 1) << scenario::describe(*tree);
        for (const char* path : c.at) EXPECT_TRUE(tree->contains(path)) << path << "\n" << scenario::describe(*tree);
        for (const char* path : c.notAt) EXPECT_FALSE(tree->contains(path)) << path << "\n" << scenario::describe(*tree);
    }
}

const ResetCase kResetCases[] = {
    {"FolderRenamedThere", [](Harness& h) { h.renameB("Drills/Warm-ups", "Rondos"); }, {"Drills/Rondos/Rondo.drl"},
     {"Drills/Warm-ups"}},
    {"FolderMovedAndRenamedThere",
     [](Harness& h) {
         h.createFolderB("Drills/Club");
         h.moveB("Drills/Warm-ups", "Drills/Club");
         h.renameB("Drills/Club/Warm-ups", "Rondos");
     },
     {"Drills/Club/Rondos/Rondo.drl"}, {"Drills/Warm-ups"}},
    {"DrillMovedThere", [](Harness& h) { h.moveB("Drills/Warm-ups/Rondo.drl", "Drills"); },
     {"Drills/Rondo.drl", "Drills/Warm-ups"}, {"Drills/Warm-ups/Rondo.drl"}},
    {"DrillAndSessionRenamedThere",
     [](Harness& h) {
         h.renameB("Drills/Finishing.drl", "Shooting.drl");
         h.renameB("Sessions/Monday.ses", "Tuesday.ses");
     },
     {"Drills/Shooting.drl", "Sessions/Tuesday.ses"}, {"Drills/Finishing.drl", "Sessions/Monday.ses"}},
    // A folder holding another document too stays, with that document; the joined one goes where the cloud has it.
    {"FolderRenamedThereWithANewDrillHere", [](Harness& h) { h.renameB("Drills/Warm-ups", "Rondos"); },
     {"Drills/Rondos/Rondo.drl", "Drills/Warm-ups/New.drl"}, {"Drills/Warm-ups/Rondo.drl"}, 1,
     [](Harness& h) { h.writeBehind("Drills/Warm-ups/New.drl", documentText("New.drl", "new", 1)); }},
    // Another text is another document: both stay, nothing is lost.
    {"EditedThereInAFolderRenamedThere",
     [](Harness& h) {
         h.editB("Drills/Warm-ups/Rondo.drl", documentText("Rondo.drl", "rondo", 2));
         h.renameB("Drills/Warm-ups", "Rondos");
     },
     {"Drills/Rondos/Rondo.drl", "Drills/Warm-ups/Rondo.drl"}, {}, 2},
};

INSTANTIATE_TEST_SUITE_P(Changes, AfterAReset, ::testing::ValuesIn(kResetCases),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace
