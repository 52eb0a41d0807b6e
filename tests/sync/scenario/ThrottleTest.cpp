#include "sync/scenario/Harness.h"

#include "sync/FileSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using scenario::documentText;
using scenario::Harness;
using scenario::markAt;
using scenario::Tree;

namespace {

std::pair<std::string, int> mark(const char* identity, int version) { return {identity, version}; }

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// ---- an edit that waits here while the other device saves a newer text, sent within the fetch throttle

// The edit waits for its upload: the upload failed, or the edit was made on disk and no session ran since. The other
// device then saves a newer text, and this device's next session comes before the throttle's ten minutes are over:
// it learns of the newer text before anything goes up, and the newer text stands on both sides.
struct WaitingEdit {
    const char* name;
    bool uploadFails;
};

void PrintTo(const WaitingEdit& e, std::ostream* os) { *os << e.name; }

class EditWaitingWithinTheThrottle : public Harness, public ::testing::WithParamInterface<WaitingEdit> {};

TEST_P(EditWaitingWithinTheThrottle, TheOtherDevicesNewerTextStaysAndComesHere) {
    const std::string path = "Drills/Finishing.drl";
    useSimulatedClock();
    keepFetchThrottle();
    // The retry comes when this test asks for a session, not before the other device's save.
    utils::FileSystem::timing().retryFirst = 120;
    utils::FileSystem::timing().retryMax = 120;
    syncedLibrary();
    if (HasFatalFailure()) return;
    if (GetParam().uploadFails) {
        fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
               {"path", scenario::target::DRILL_BY_ID}, {"times", -1}});
        const std::size_t before = fssp().size();
        ASSERT_TRUE(saveA(path, documentText("Finishing.drl", "finishing", 2)));
        ASSERT_TRUE(waitFor([&] { return sessionEnded(fssp().substr(before), "Drills", false); }))
            << "the upload never failed; fssp.log:\n" << fssp().substr(before);
    } else {
        SessionsHeld held(*this);
        writeBehind(path, documentText("Finishing.drl", "finishing", 2));
    }
    {
        // No session between the failure and the other device's save: the one the save asked for besides comes after.
        SessionsHeld held(*this);
        clearFaults();
        letTimePass(2, true);
        editB(path, documentText("Finishing.drl", "finishing", 3));
        letTimePass(2, true);
    }
    const std::size_t before = fssp().size();
    ASSERT_TRUE(runSessions(2));
    ASSERT_TRUE(waitFor([] { return utils::FileSystem::enginesIdle(); }));
    const std::string log = fssp().substr(before);
    ASSERT_EQ(count(log, "] SESSION START"), count(log, "] SESSION END")) << log;
    EXPECT_EQ(markAt(cloudTree(), path), mark("finishing", 3)) << "fssp.log of the sessions:\n" << log;
    EXPECT_EQ(markAt(localTree(), path), mark("finishing", 3)) << "fssp.log of the sessions:\n" << log;
    settle();
    expectConverged();
    EXPECT_EQ(markAt(cloudTree(), path), mark("finishing", 3));
}

const WaitingEdit kWaitingEdits[] = {
    {"UploadFailed", true},
    {"EditedOnDisk", false},
};

INSTANTIATE_TEST_SUITE_P(Edits, EditWaitingWithinTheThrottle, ::testing::ValuesIn(kWaitingEdits),
                         [](const auto& i) { return std::string(i.param.name); });

// With nothing of its own to send, a session within the throttle asks the cloud for nothing: the other device's
// change comes with the first session after the throttle's time.
TEST_F(Harness, ASessionWithNothingToSendSkipsTheFetchWithinTheThrottle) {
    const std::string path = "Drills/Finishing.drl";
    useSimulatedClock();
    keepFetchThrottle();
    syncedLibrary();
    if (HasFatalFailure()) return;
    editB(path, documentText("Finishing.drl", "finishing", 2));
    letTimePass(2);
    clearRequests();
    ASSERT_TRUE(runSessions(2));
    ASSERT_TRUE(waitFor([] { return utils::FileSystem::enginesIdle(); }));
    EXPECT_EQ(countRequests("GET", scenario::target::DRILL_CHANGES), 0);
    EXPECT_EQ(markAt(localTree(), path), mark("finishing", 1));
    settle();
    EXPECT_EQ(markAt(localTree(), path), mark("finishing", 2));
    expectConverged();
}

// ---- a change made here while a session within the throttle runs, after it skipped the fetch

// The other device made a document, whose first download here failed: the retry found it by listing the root, and that
// listing stays cached. The other device then edits it, and this device's next session, within the throttle, finds
// nothing to send and skips the fetch; the coach renames the document meanwhile. Sent now, the rename would be weighed
// against the cached listing, which holds the older text, and send it over the edit: the newer one must stay.
struct ChangeAfterTheSkip {
    const char* name;
    const char* path;
    const char* newName;
};

void PrintTo(const ChangeAfterTheSkip& c, std::ostream* os) { *os << c.name; }

class ChangeAfterTheSkippedFetch : public Harness, public ::testing::WithParamInterface<ChangeAfterTheSkip> {};

TEST_P(ChangeAfterTheSkippedFetch, KeepsTheOtherDevicesEdit) {
    const auto& c = GetParam();
    const std::string path = c.path, root = scenario::rootOf(path);
    const std::string name = path.substr(path.rfind('/') + 1);
    useSimulatedClock();
    keepFetchThrottle();
    syncedLibrary();
    if (HasFatalFailure()) return;
    fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
           {"path", scenario::target::DOWNLOAD}, {"times", 1}});
    createDocumentB(path, documentText(name, "cones", 1));
    settle();
    ASSERT_EQ(markAt(localTree(), path), mark("cones", 1));
    {
        SessionsHeld held(*this);
        letTimePass(2, true);
        editB(path, documentText(name, "cones", 2));
        letTimePass(2, true);
    }
    const std::string now = root + "/" + c.newName;
    {
        PausedAtStep pause(root, "updateCloudActionsByDatabase");
        kick();
        ASSERT_TRUE(waitFor([&] { return pause.reached(); }));
        ASSERT_TRUE(renameA(path, c.newName));
        pause.go();
        settle();
    }
    expectConverged();
    EXPECT_EQ(markAt(cloudTree(), now), mark("cones", 2)) << scenario::describe(cloudTree());
    EXPECT_EQ(markAt(localTree(), now), mark("cones", 2)) << scenario::describe(localTree());
}

const ChangeAfterTheSkip kChangesAfterTheSkip[] = {
    {"DrillRenamed", "Drills/Cones.drl", "Gates.drl"},
    {"SessionRenamed", "Sessions/Cones.ses", "Gates.ses"},
};

INSTANTIATE_TEST_SUITE_P(Changes, ChangeAfterTheSkippedFetch, ::testing::ValuesIn(kChangesAfterTheSkip),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace

namespace {

// ---- renamed here and back while the other device edited it and renamed it to that name

// The other device edits a session and renames it; the coach here renames the copy to that same name and back before
// a session runs, which leaves its row marked to go up over a file unchanged since the sync. The other device's
// rename comes down first, and the edit, listed at the old name, must then come down too: no older text over it and
// no copy kept beside it.
TEST_F(Harness, AnEditRenamedThereComesDownOverACopyRenamedThereAndBackHere) {
    const std::string path = "Sessions/Plans/Tuesday.ses", now = "Sessions/Plans/Wednesday.ses";
    useSimulatedClock();
    keepFetchThrottle();
    ASSERT_TRUE(saveA(path, documentText("Tuesday.ses", "tuesday", 1)));
    settle();
    expectConverged();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        letTimePass(2, true);
        editB(path, documentText("Tuesday.ses", "tuesday", 2));
        letTimePass(2, true);
        renameB(path, "Wednesday.ses");
        ASSERT_TRUE(renameA(path, "Wednesday.ses"));
        ASSERT_TRUE(renameA(now, "Tuesday.ses"));
        letTimePass(700, true);
    }
    settle();
    expectConverged();
    EXPECT_EQ(markAt(localTree(), now), mark("tuesday", 2)) << scenario::describe(localTree()) << fssp();
    EXPECT_EQ(markAt(cloudTree(), now), mark("tuesday", 2)) << scenario::describe(cloudTree());
    EXPECT_EQ(count(scenario::describe(localTree()), "conflicted copy"), 0) << scenario::describe(localTree());
}

// ---- a folder removal the service answers as made but does not make, while the drills root lists the folders

// The sessions root's fetches within the throttle are skipped, and the first after it takes the folder changes the
// drills root's fetch kept for it, which never named the removal. Such a list from the other root must not stand
// for one asked afresh: the sessions root asks itself, finds the folder still in the cloud and brings it back.
TEST_F(Harness, AFolderRemovalNeverMadeIsFoundAgainWhenTheDrillsRootListsTheFolders) {
    useSimulatedClock();
    keepFetchThrottle();
    kickInOrder();
    ASSERT_TRUE(createFolderA("Sessions/Week 1"));
    syncedLibrary();
    if (HasFatalFailure()) return;
    fault({{"action", "reply"}, {"status", 200}, {"body", R"({"Success":true})"},
           {"contentType", "application/json; charset=utf-8"}, {"path", scenario::target::LISTING},
           {"methods", {"DELETE"}}});
    // A session of the drills root alone takes what the last fetch kept for it, so the next one asks afresh.
    ASSERT_TRUE(saveA("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2)));
    ASSERT_TRUE(waitFor([] { return utils::FileSystem::enginesIdle(); }));
    {
        SessionsHeld held(*this);
        ASSERT_TRUE(deleteA("Sessions/Week 1"));
    }
    settle();
    clearFaults();
    settle();
    settle();
    EXPECT_EQ(countRequests("DELETE", scenario::target::LISTING), 1);
    EXPECT_TRUE(cloudTree().contains("Sessions/Week 1"));
    EXPECT_TRUE(localTree().contains("Sessions/Week 1")) << "fssp.log:\n" << lastSettleLog();
    expectConverged();
}

// ---- a drill made there in a new folder under the name of one renamed there, listed here before the rename

// The other device renames an empty folder and makes a new one under its old name, with a drill in it. The drills
// root's next session here takes the folder changes the sessions root's fetch kept for it, from before the rename, and
// brings the drill down into the folder here that the cloud has since renamed. The rename, when it comes, takes the
// drill along: the next session must put it back where the cloud has it, in the new folder.
TEST_F(Harness, ADrillBroughtDownIntoAFolderRenamedThereMeanwhileEndsWhereTheCloudHasIt) {
    useSimulatedClock();
    keepFetchThrottle();
    kickInOrder();
    ASSERT_TRUE(createFolderA("Drills/Drops"));
    syncedLibrary();
    if (HasFatalFailure()) return;
    // A session of the sessions root alone fetches the folder changes and keeps the drills root's for it.
    ASSERT_TRUE(saveA("Sessions/Monday.ses", documentText("Monday.ses", "monday", 2)));
    ASSERT_TRUE(waitFor([] { return utils::FileSystem::enginesIdle(); }));
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        renameB("Drills/Drops", "Keep");
        ASSERT_GT(createFolderB("Drills/Drops"), 0);
        ASSERT_GT(createDocumentB("Drills/Drops/Sprint.drl", documentText("Sprint.drl", "sprint", 1)), 0);
        advanceClock(1);
    }
    ASSERT_TRUE(saveA("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2)));
    ASSERT_TRUE(waitFor([] { return utils::FileSystem::enginesIdle(); }));
    settle();
    settle();
    expectConverged();
    const Tree local = localTree();
    EXPECT_EQ(markAt(local, "Drills/Drops/Sprint.drl"), mark("sprint", 1)) << scenario::describe(local);
    EXPECT_TRUE(local.contains("Drills/Keep")) << scenario::describe(local);
    EXPECT_FALSE(local.contains("Drills/Keep/Sprint.drl")) << scenario::describe(local);
}

} // namespace
