#include "sync/scenario/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <ostream>
#include <string>
#include <utility>

using scenario::documentText;
using scenario::Harness;
using scenario::markAt;
using scenario::Tree;

namespace {

// ---- a document changed on both devices since they were last in step: the later text stands at its path, the
// other is kept beside it as a new document, on both devices and in the cloud

struct Document {
    std::string path, copy, name, identity;
};

const Document kDrill{"Drills/Finishing.drl", "Drills/Finishing (conflicted copy).drl", "Finishing.drl", "finishing"};
const Document kSession{"Sessions/Monday.ses", "Sessions/Monday (conflicted copy).ses", "Monday.ses", "monday"};

// How the two edits meet. B is the other device, A this one; `winner` and `kept` are the versions expected at the
// document's path and in its kept copy (0: no copy).
struct Meeting {
    const char* name;
    std::function<void(Harness&, const Document&)> act;
    int winner;
    int kept;
};

void PrintTo(const Meeting& m, std::ostream* os) { *os << m.name; }

std::string text(const Document& d, int version) { return documentText(d.name, d.identity, version); }

// Every request to the service fails, as while the network is cut.
void cutTheNetwork(Harness& h) {
    h.fault({{"action", "dropBeforeStatus"}, {"path", "^/api/|GetServerTime"}, {"times", -1}});
}

// A's session decides to take B's edit, and A saves (through the store, or on disk behind its back) before the
// session goes through its journal rows.
// `textFetches` of B's text fail once A saved: one, or every one (-1) until that session is over. The save lands
// as the session goes through its journal rows, or as the fetch has just decided its changes (`step`).
std::function<void(Harness&, const Document&)> savedHereOnceTheOtherDevicesTextIsDecided(
    bool onDisk, int textFetches = 0, const char* step = "updateCloudActionsByDatabase") {
    return [onDisk, textFetches, step](Harness& h, const Document& d) {
        h.stopA();
        Harness::PausedAtStep pause(scenario::rootOf(d.path), step);
        h.editB(d.path, text(d, 2));
        h.advanceClock(2);
        h.kick();
        ASSERT_TRUE(h.waitFor([&] { return pause.reached(); }));
        if (onDisk) h.writeBehind(d.path, text(d, 3));
        else ASSERT_TRUE(h.saveA(d.path, text(d, 3)));
        if (textFetches != 0)
            h.fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
                     {"path", scenario::target::DOWNLOAD}, {"times", textFetches}});
        const std::size_t mark = h.fssp().size();
        pause.go();
        if (textFetches == -1) {
            ASSERT_TRUE(h.waitFor([&] { return h.fssp().find("] SESSION END", mark) != std::string::npos; }));
            h.clearFaults();
        }
        h.settle();
        h.stopA();   // before the hook goes
    };
}

// A's session takes B's removal of another document of the root first, a phase of its own, and the follow-up that
// does the rest spares that session's reply. B's edit is in that reply and A saves once the follow-up has begun
// (`inTheReply`), or B edits after the reply and A saves before the follow-up.
std::function<void(Harness&, const Document&)> savedAroundAFollowUpThatSparesTheReply(bool inTheReply) {
    return [inTheReply](Harness& h, const Document& d) {
        const std::string root = scenario::rootOf(d.path);
        const std::string otherName = "Other" + d.path.substr(d.path.rfind('.'));
        const std::string other = root + "/" + otherName;
        h.createDocumentB(other, documentText(otherName, "other", 1));
        h.settle();
        h.advanceClock(2);
        std::optional<Harness::FlagKeptAtSessionEnd> keep;
        keep.emplace(h, root, "remove local items: 1");
        {
            Harness::SessionsHeld held(h);
            h.deleteB(other);
            if (inTheReply) h.editB(d.path, text(d, 2));
            h.advanceClock(2);
        }
        h.kick();
        ASSERT_TRUE(keep->waitKept());
        {
            Harness::SessionsHeld held(h, std::adopt_lock);
            if (!inTheReply) {
                h.editB(d.path, text(d, 2));
                h.advanceClock(2);
                ASSERT_TRUE(h.saveA(d.path, text(d, 3)));
                return;
            }
        }
        Harness::PausedAtStep pause(root, "updateCloudActionsByDatabase");
        h.kick();
        ASSERT_TRUE(h.waitFor([&] { return pause.reached(); }));
        ASSERT_TRUE(h.saveA(d.path, text(d, 3)));
        pause.go();
        h.settle();
        h.stopA();   // before the hooks go
    };
}

// A saved first and B's later text won, A's kept beside it; B's text does not come down in `failedSessions`
// sessions, and A edits again over the text the document still holds: on disk, or in its editor, whose save
// journals the edit over the waiting download.
std::function<void(Harness&, const Document&)> editedAgainHereWhileTheOtherDevicesTextCannotComeDown(
    int failedSessions, bool inTheEditor = false) {
    return [failedSessions, inTheEditor](Harness& h, const Document& d) {
        const std::string failed = "DOWNLOAD " + d.name + ": FAIL";
        const auto downloadsFailed = [&] {
            const std::string log = h.fssp();
            int n = 0;
            for (auto at = log.find(failed); at != std::string::npos; at = log.find(failed, at + 1)) ++n;
            return n;
        };
        h.stopA();
        Harness::PausedAtStep pause(scenario::rootOf(d.path), "updateCloudActionsByDatabase");
        {
            Harness::SessionsHeld held(h);
            ASSERT_TRUE(h.saveA(d.path, text(d, 2)));
            h.advanceClock(2);
            h.editB(d.path, text(d, 3));
            h.advanceClock(2);
        }
        h.kick();
        ASSERT_TRUE(h.waitFor([&] { return pause.reached(); }));
        h.fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
                 {"path", scenario::target::DOWNLOAD}, {"times", -1}});
        pause.go();
        ASSERT_TRUE(h.waitFor([&] { return downloadsFailed() >= 1; }));
        while (downloadsFailed() < failedSessions) ASSERT_TRUE(h.runSessions(1));
        {
            Harness::SessionsHeld held(h);
            h.clearFaults();
            h.advanceClock(2);
            if (inTheEditor) ASSERT_TRUE(h.saveA(d.path, text(d, 4)));
            else h.writeBehind(d.path, text(d, 4));
        }
        h.settle();
        h.stopA();   // before the hook goes
    };
}

const Meeting kMeetings[] = {
    // An outage: A saves offline, then B's text, edited before A's but sent once the network came back, reaches the
    // cloud first. The cloud's time is the later one: B's text takes the path, A's newer edit is kept beside it.
    {"EditedHereOfflineThenTheOtherDevicesTextArrives",
     [](Harness& h, const Document& d) {
         cutTheNetwork(h);
         ASSERT_TRUE(h.saveA(d.path, text(d, 2)));
         ASSERT_TRUE(h.runSessions(1));
         h.advanceClock(5);
         h.editB(d.path, text(d, 3));
         h.clearFaults();
     },
     3, 2},
    // B's edit waits in the cloud while A saves later: A's text goes up over it, B's is kept.
    {"EditedThereThenSavedHere",
     [](Harness& h, const Document& d) {
         Harness::SessionsHeld held(h);
         h.editB(d.path, text(d, 2));
         h.advanceClock(2);
         ASSERT_TRUE(h.saveA(d.path, text(d, 3)));
     },
     3, 2},
    // The same with A's edit on disk, behind the store's back.
    {"EditedThereThenOnDiskHere",
     [](Harness& h, const Document& d) {
         Harness::SessionsHeld held(h);
         h.editB(d.path, text(d, 2));
         h.advanceClock(2);
         h.writeBehind(d.path, text(d, 3));
     },
     3, 2},
    // Both in the same second: neither text is the later; A's stays, B's is kept.
    {"BothInOneSecond",
     [](Harness& h, const Document& d) {
         Harness::SessionsHeld held(h);
         h.editB(d.path, text(d, 2));
         ASSERT_TRUE(h.saveA(d.path, text(d, 3)));
     },
     3, 2},
    // B's text waits for its download here (which failed) when A edits on disk: A's later edit goes up, B's is kept.
    {"EditedOnDiskHereWhileTheOtherDevicesTextWaitsForItsDownload",
     [](Harness& h, const Document& d) {
         h.fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
                  {"path", scenario::target::DOWNLOAD}, {"times", -1}});
         h.editB(d.path, text(d, 2));
         ASSERT_TRUE(h.runSessions(2));
         h.advanceClock(2);
         {
             Harness::SessionsHeld held(h);
             h.clearFaults();
             h.writeBehind(d.path, text(d, 3));
         }
     },
     3, 2},
    // A's own text it edited over is no copy any more: B's later text is kept beside A's last edit, also when a
    // session meanwhile retried the download (the copy waits for it before it goes up).
    {"EditedAgainHereWhileTheOtherDevicesTextCannotComeDown",
     editedAgainHereWhileTheOtherDevicesTextCannotComeDown(1), 4, 3},
    {"EditedAgainHereWhileTheOtherDevicesTextStillCannotComeDown",
     editedAgainHereWhileTheOtherDevicesTextCannotComeDown(2), 4, 3},
    {"EditedAgainInTheEditorWhileTheOtherDevicesTextCannotComeDown",
     editedAgainHereWhileTheOtherDevicesTextCannotComeDown(1, true), 4, 3},
    // A's editor opened the file to save in place before the session that takes B's text, and saves after it: the
    // download leaves the file held open where it is, and A's later edit goes up with B's text kept beside it.
    {"EditedOnDiskHereThroughAFileOpenBeforeTheDownload",
     [](Harness& h, const Document& d) {
         h.editB(d.path, text(d, 2));
         h.advanceClock(2);
         auto editor = h.openBehind(d.path);
         ASSERT_TRUE(editor);
         ASSERT_TRUE(h.runSessions(2));
         h.advanceClock(2);
         Harness::SessionsHeld held(h);
         ASSERT_TRUE(editor->save(text(d, 3)));
     },
     3, 2},
    // A's save lands after its session decided to take B's text: it goes up, and B's text is kept beside it.
    {"SavedHereOnceTheOtherDevicesTextIsDecided",
     savedHereOnceTheOtherDevicesTextIsDecided(false), 3, 2},
    {"EditedOnDiskHereOnceTheOtherDevicesTextIsDecided",
     savedHereOnceTheOtherDevicesTextIsDecided(true), 3, 2},
    // The same when B's text cannot be fetched to be kept: the edit waits, and the next session weighs it again.
    {"SavedHereOnceTheOtherDevicesTextIsDecidedAndCannotBeFetched",
     savedHereOnceTheOtherDevicesTextIsDecided(false, 1), 3, 2},
    // The same when no fetch of B's text succeeds for the rest of that session: the next one still weighs the edit.
    {"SavedHereOnceTheOtherDevicesTextIsDecidedAndCannotBeFetchedThatSession",
     savedHereOnceTheOtherDevicesTextIsDecided(false, -1), 3, 2},
    {"SavedHereAsTheFetchDecidesTheOtherDevicesTextThatCannotBeFetchedThatSession",
     savedHereOnceTheOtherDevicesTextIsDecided(false, -1, "changesDecided"), 3, 2},
    // The same when the download waits for a follow-up that spares the reply, and an edit sent in such a follow-up
    // over a text of B's that reply did not hold.
    {"SavedHereOnceTheOtherDevicesTextWaitsForTheFollowUp", savedAroundAFollowUpThatSparesTheReply(true), 3, 2},
    {"SavedHereBeforeAFollowUpThatWouldSpareTheReply", savedAroundAFollowUpThatSparesTheReply(false), 3, 2},
    // B removes the document and makes a new one of its name while A, unchanged since the sync, waits for both: the
    // text A holds is the removed one as it was in step, no edit of A's to keep.
    {"RemovedAndMadeAgainThere",
     [](Harness& h, const Document& d) {
         Harness::SessionsHeld held(h);
         h.deleteB(d.path);
         h.advanceClock(2);
         h.createDocumentB(d.path, text(d, 2));
     },
     2, 0},
    // Another program saving A's file in place has cut it to nothing when the session weighs B's later text: what it
    // reads then is no text of A's to keep, and the copy made of it could never go up. A's whole text, written once
    // the session is over, is the later one and stands; B's is kept beside it.
    {"CaughtHalfWrittenOnDiskHereWhenTheOtherDevicesLaterTextComes",
     [](Harness& h, const Document& d) {
         {
             Harness::SessionsHeld held(h);
             h.writeBehind(d.path, "");
             h.advanceClock(2);
             h.editB(d.path, text(d, 2));
             h.advanceClock(2);
         }
         ASSERT_TRUE(h.runSessions(2));
         h.advanceClock(2);
         Harness::SessionsHeld held(h);
         h.writeBehind(d.path, text(d, 3));
     },
     3, 2},
    // One side at a time is no conflict, also when A's own upload is listed again after A saved once more.
    {"EditedHereAroundItsOwnUploadThenThere",
     [](Harness& h, const Document& d) {
         ASSERT_TRUE(h.saveA(d.path, text(d, 2)));
         ASSERT_TRUE(h.runSessions(2));
         ASSERT_TRUE(h.saveA(d.path, text(d, 3)));
         h.settle();
         h.editB(d.path, text(d, 4));
     },
     4, 0},
};

class BothChanged : public Harness, public ::testing::WithParamInterface<std::tuple<Meeting, bool>> {};

TEST_P(BothChanged, BothTextsSurvive) {
    const auto& [meeting, drill] = GetParam();
    const Document& d = drill ? kDrill : kSession;
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    advancePast(std::int64_t(serviceNow()));
    meeting.act(*this, d);
    if (HasFatalFailure()) return;
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_EQ(markAt(tree, d.path), std::make_pair(d.identity, meeting.winner))
            << scenario::describe(tree) << "fssp.log of the settle:\n" << lastSettleLog();
        if (meeting.kept == 0) {
            EXPECT_FALSE(tree.contains(d.copy)) << scenario::describe(tree);
        } else {
            EXPECT_EQ(markAt(tree, d.copy), std::make_pair(d.identity, meeting.kept)) << scenario::describe(tree);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Meetings, BothChanged, ::testing::Combine(::testing::ValuesIn(kMeetings), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Drill" : "Session");
                         });

// Exactly one kept copy in the tree, wherever it stands, holding that version of the document.
void expectOneKeptCopy(const Tree& tree, const Document& d, int version, const std::string& log = {}) {
    int kept = 0;
    for (const auto& [path, item] : tree) {
        if (path.find("(conflicted copy)") == std::string::npos) continue;
        ++kept;
        EXPECT_EQ(scenario::documentMark(item.bytes), std::make_pair(d.identity, version)) << path;
    }
    EXPECT_EQ(kept, 1) << scenario::describe(tree) << log;
}

// A drill or a session (the parameter) of a library in step on the simulated clock, A stopped, to be renamed to
// "Renamed" in its root.
class RenamedDocument : public Harness, public ::testing::WithParamInterface<bool> {
protected:
    const Document& d = GetParam() ? kDrill : kSession;
    const std::string extension = d.path.substr(d.path.rfind('.'));
    const std::string renamed = scenario::rootOf(d.path) + "/Renamed" + extension;

    void startInStep() {
        useSimulatedClock();
        syncedLibrary();
        if (HasFatalFailure()) return;
        advancePast(std::int64_t(serviceNow()));
        stopA();
    }
    // On both sides: that version at the renamed path, and one kept copy holding the other.
    void expectRenamedBesideOneCopy(int version, int copyVersion, const std::string& log) {
        for (const Tree& tree : {localTree(), cloudTree()}) {
            EXPECT_EQ(markAt(tree, renamed), std::make_pair(d.identity, version)) << scenario::describe(tree) << log;
            expectOneKeptCopy(tree, d, copyVersion, log);
        }
    }
};

// B edits and then renames the document, and B's text is kept beside A's later save. A edits that copy on disk while
// the session that kept it still goes on: the session's look before the save goes up, from the rename's later time,
// found no copy holding B's text, and B's text, kept once and edited over, was kept a second time.
class KeptCopyEditedAsItsSessionGoesOn : public RenamedDocument {};

TEST_P(KeptCopyEditedAsItsSessionGoesOn, IsNotKeptAgain) {
    startInStep();
    if (HasFatalFailure()) return;
    Harness::PausedAtStep pause(scenario::rootOf(d.path), "changesDecided");
    {
        SessionsHeld held(*this);
        editB(d.path, text(d, 2));
        advanceClock(2);
        renameB(d.path, "Renamed" + extension);
        advanceClock(2);
        ASSERT_TRUE(saveA(d.path, text(d, 3)));
    }
    kick();
    ASSERT_TRUE(waitFor([&] { return pause.reached(); }));
    writeBehind(d.copy, text(d, 4));
    pause.go();
    settle();
    stopA();   // before the hook goes
    expectConverged();
    expectRenamedBesideOneCopy(3, 4, lastSettleLog());
}

INSTANTIATE_TEST_SUITE_P(Meetings, KeptCopyEditedAsItsSessionGoesOn, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Drill" : "Session"); });

// A's save lands once its session decided to take B's text, and A renames the document while that session fetches
// B's text to keep it beside the save: the text came with nothing here to keep it beside, and the rename's session
// must still weigh it. The rename stands with A's later text, B's kept beside it.
class BothChangedThenRenamedHereWhileTheOtherDevicesTextComes : public RenamedDocument {};

TEST_P(BothChangedThenRenamedHereWhileTheOtherDevicesTextComes, BothTextsSurvive) {
    startInStep();
    if (HasFatalFailure()) return;
    {
        PausedAtStep pause(scenario::rootOf(d.path), "updateCloudActionsByDatabase");
        editB(d.path, text(d, 2));
        advanceClock(2);
        kick();
        ASSERT_TRUE(waitFor([&] { return pause.reached(); }));
        ASSERT_TRUE(saveA(d.path, text(d, 3)));
        hold("text", scenario::target::DOWNLOAD, true);
        pause.go();
        ASSERT_TRUE(waitHeld("text"));
        ASSERT_TRUE(renameA(d.path, "Renamed" + extension));
        release("text");
        settle();
        stopA();   // before the hook goes
    }
    settle();
    expectConverged();
    expectRenamedBesideOneCopy(3, 2, "fssp.log:\n" + fssp());
}

INSTANTIATE_TEST_SUITE_P(Documents, BothChangedThenRenamedHereWhileTheOtherDevicesTextComes, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Drill" : "Session"); });

// The same when this device renames the document before its session, after its save or before it: the rename sends
// A's text, and the other device's text it would replace is kept beside the document first.
class BothChangedThenRenamedHere : public Harness, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(BothChangedThenRenamedHere, BothTextsSurvive) {
    const auto& [drill, savedFirst] = GetParam();
    const Document& d = drill ? kDrill : kSession;
    const std::string extension = d.path.substr(d.path.rfind('.'));
    const std::string root = scenario::rootOf(d.path);
    const std::string renamed = root + "/Renamed" + extension;
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    advancePast(std::int64_t(serviceNow()));
    // A fetch after the sync's second: the reply lists B's edit alone.
    advanceClock(2);
    ASSERT_TRUE(runSessions(2));
    advanceClock(2);
    {
        SessionsHeld held(*this);
        editB(d.path, text(d, 2));
        advanceClock(2);
        if (savedFirst) {
            ASSERT_TRUE(saveA(d.path, text(d, 3)));
            ASSERT_TRUE(renameA(d.path, "Renamed" + extension));
        } else {
            // The first fetch of B's text fails: the session that follows the cloud's path keeps it all the same.
            fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
                   {"path", scenario::target::DOWNLOAD}, {"times", 1}});
            ASSERT_TRUE(renameA(d.path, "Renamed" + extension));
            ASSERT_TRUE(saveA(renamed, text(d, 3)));
        }
    }
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        // The coach's rename stands, with A's text.
        EXPECT_EQ(markAt(tree, renamed), std::make_pair(d.identity, 3))
            << scenario::describe(tree) << "fssp.log of the settle:\n" << lastSettleLog();
        expectOneKeptCopy(tree, d, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, BothChangedThenRenamedHere, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Drill" : "Session") +
                                    (std::get<1>(info.param) ? "SavedThenRenamed" : "RenamedThenSaved");
                         });

// The same when the other device's edit is the older and it then renames the document away and back, and this device
// edits it on disk and renames it before a session: the other device's later changes only move it, but its edit came
// after the two were last in step and never reached the copy here, which the rename sends. Both texts stay: the later,
// this device's, at the new name, the other device's beside it.
class BothChangedThenRenamedThereAndBackAndHere : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(BothChangedThenRenamedThereAndBackAndHere, BothTextsSurvive) {
    const Document& d = GetParam() ? kDrill : kSession;
    const std::string extension = d.path.substr(d.path.rfind('.'));
    const std::string root = scenario::rootOf(d.path);
    const std::string renamed = root + "/Renamed" + extension;
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        letTimePass(2, true);
        editB(d.path, text(d, 2));
        letTimePass(2, true);
        writeBehind(d.path, text(d, 3));
        letTimePass(2, true);
        renameB(d.path, "Away" + extension);
        letTimePass(2, true);
        renameB(root + "/Away" + extension, d.name);
        letTimePass(2, true);
        ASSERT_TRUE(renameA(d.path, "Renamed" + extension));
        letTimePass(2, true);
    }
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_EQ(markAt(tree, renamed), std::make_pair(d.identity, 3))
            << scenario::describe(tree) << "fssp.log of the settle:\n" << lastSettleLog();
        expectOneKeptCopy(tree, d, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, BothChangedThenRenamedThereAndBackAndHere, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Drill" : "Session"); });

// The same when this device edits the document on disk and moves it into a folder: the move goes up first and sends
// no text, and the session after it must still weigh the other device's edit, listed at the place the document left
// here. The move lands before the session or while it starts (its look at the library is older than the move). Without
// the other device's edit, the move's time is no text of another device: nothing is kept beside the edit.
// Starts A's sessions, moves `path` on A into `folder` once `pause` holds one at its step, lets it go on and settles;
// A stops before the pause's hook goes.
void moveWhilePaused(Harness& h, Harness::PausedAtStep& pause, const std::string& path, const std::string& folder) {
    h.kick();
    ASSERT_TRUE(h.waitFor([&] { return pause.reached(); }));
    ASSERT_TRUE(h.moveA(path, folder));
    pause.go();
    h.settle();
    h.stopA();
}

struct MoveHere {
    const char* name;
    bool whileItStarts;
    bool editedThere;
};

void PrintTo(const MoveHere& m, std::ostream* os) { *os << m.name; }

// A synced library with an empty folder beside the document, the clock past the service's last change.
class MovesIntoAFolderHere : public Harness {
protected:
    void syncedWithAFolder(const std::string& folder) {
        useSimulatedClock();
        syncedLibrary();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(createFolderA(folder));
        settle();
        advancePast(std::int64_t(serviceNow()));
        advanceClock(2);
    }
};

class BothChangedThenMovedHere : public MovesIntoAFolderHere, public ::testing::WithParamInterface<std::tuple<MoveHere, bool>> {};

TEST_P(BothChangedThenMovedHere, BothTextsSurvive) {
    const auto& [move, drill] = GetParam();
    const Document& d = drill ? kDrill : kSession;
    const std::string root = scenario::rootOf(d.path);
    const std::string folder = root + "/Week";
    const std::string moved = folder + "/" + d.name;
    syncedWithAFolder(folder);
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        if (move.editedThere) editB(d.path, text(d, 2));
        advanceClock(60);
        writeBehind(d.path, text(d, 3));
        advanceClock(60);
        if (!move.whileItStarts) ASSERT_TRUE(moveA(d.path, folder));
    }
    if (move.whileItStarts) {
        PausedAtStep pause(root, "getIncrementalCloudUpdates");
        moveWhilePaused(*this, pause, d.path, folder);
        if (HasFatalFailure()) return;
    }
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_EQ(markAt(tree, moved), std::make_pair(d.identity, 3))
            << scenario::describe(tree) << "fssp.log:\n" << fssp();
        if (move.editedThere) expectOneKeptCopy(tree, d, 2, fssp());
        else
            EXPECT_TRUE(std::none_of(tree.begin(), tree.end(), [](const auto& item) {
                return item.first.find("(conflicted copy)") != std::string::npos;
            })) << scenario::describe(tree);
    }
}

const MoveHere kMovesHere[] = {
    {"MovedBeforeItsSession", false, true},
    {"MovedWhileItsSessionStarts", true, true},
    {"MovedWhileItsSessionStartsNotEditedThere", true, false},
};

INSTANTIATE_TEST_SUITE_P(Moves, BothChangedThenMovedHere,
                         ::testing::Combine(::testing::ValuesIn(kMovesHere), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Drill" : "Session");
                         });

// B edits a document A then moves into a folder, not yet knowing of the edit: the move goes up and sends no text,
// and A saves the moved document once that session has ended, before the next one weighs B's edit. The row is in step
// only at the move's time, and B's edit, listed before the move, is kept beside A's save.
class BothChangedThenSavedAfterTheMoveHere : public MovesIntoAFolderHere,
                                             public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

// With A renaming the moved document before the save, the next session's rename sends A's text, and B's edit, which
// this copy never held, is kept beside it first.
TEST_P(BothChangedThenSavedAfterTheMoveHere, BothTextsSurvive) {
    const auto& [renamedFirst, drill] = GetParam();
    const Document& d = drill ? kDrill : kSession;
    const std::string root = scenario::rootOf(d.path);
    const std::string folder = root + "/Week";
    const std::string extension = d.name.substr(d.name.rfind('.'));
    const std::string saved = folder + "/" + (renamedFirst ? "Renamed" + extension : d.name);
    syncedWithAFolder(folder);
    if (HasFatalFailure()) return;
    std::optional<FlagKeptAtSessionEnd> keep;
    keep.emplace(*this, root, "MOVE CLOUD QUEUE");
    {
        SessionsHeld held(*this);
        editB(d.path, text(d, 2));
        advanceClock(2);
        ASSERT_TRUE(moveA(d.path, folder));
    }
    ASSERT_TRUE(keep->waitKept()) << fssp();
    {
        SessionsHeld held(*this, std::adopt_lock);
        if (renamedFirst) ASSERT_TRUE(renameA(folder + "/" + d.name, "Renamed" + extension));
        ASSERT_TRUE(saveA(saved, text(d, 3)));
    }
    settle();
    stopA();   // before the hook goes
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_EQ(markAt(tree, saved), std::make_pair(d.identity, 3))
            << scenario::describe(tree) << "fssp.log:\n" << fssp();
        expectOneKeptCopy(tree, d, 2, fssp());
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, BothChangedThenSavedAfterTheMoveHere,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()), [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "RenamedFirst" : "") +
                                    (std::get<1>(info.param) ? "Drill" : "Session");
                         });

// This device edits a document on disk, the other device edits it later, and this device then renames its folder and
// the document in it, all before its session: the reply lists the other device's edit under the folder's old name,
// which is no move of the document, and the rename must not send the older text over it. The later text stands, the
// edit here kept beside it.
class BothChangedThenFolderAndDocumentRenamedHere : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(BothChangedThenFolderAndDocumentRenamedHere, BothTextsSurvive) {
    const Document& d = GetParam() ? kDrill : kSession;
    const std::string extension = d.path.substr(d.path.rfind('.'));
    const std::string root = scenario::rootOf(d.path);
    const std::string inFolder = root + "/Week/" + d.name;
    const std::string renamed = root + "/Month/Renamed" + extension;
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(createFolderA(root + "/Week"));
    ASSERT_TRUE(moveA(d.path, root + "/Week"));
    settle();
    advancePast(std::int64_t(serviceNow()));
    advanceClock(2);
    {
        SessionsHeld held(*this);
        writeBehind(inFolder, text(d, 2));
        advanceClock(2);
        editB(inFolder, text(d, 3));
        advanceClock(2);
        ASSERT_TRUE(renameA(root + "/Week", "Month"));
        ASSERT_TRUE(renameA(root + "/Month/" + d.name, "Renamed" + extension));
    }
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_EQ(markAt(tree, renamed), std::make_pair(d.identity, 3)) << scenario::describe(tree) << "fssp.log:\n"
                                                                         << fssp();
        expectOneKeptCopy(tree, d, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, BothChangedThenFolderAndDocumentRenamedHere, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Drill" : "Session"); });

// B deletes an item while A's editor holds a document in it open to save in place, from before A's session on: the
// session leaves the document (and its folder) where it is. Saved through the open file, A's edit stands again on
// both sides; closed unsaved, the removal goes through. Nothing else changes either way.
struct HeldOpen {
    const char* name;
    std::string deleted;   // by B
    const Document* held;  // open on A
};

const Document kRondo{"Drills/Warm-ups/Rondo.drl", "", "Rondo.drl", "rondo"};
const HeldOpen kHeldOpen[] = {
    {"Drill", kDrill.path, &kDrill},
    {"Session", kSession.path, &kSession},
    {"DrillInAFolder", "Drills/Warm-ups", &kRondo},
};

void PrintTo(const HeldOpen& h, std::ostream* os) { *os << h.name; }

class DeletedThereWhileHeldOpenHere : public Harness,
                                      public ::testing::WithParamInterface<std::tuple<HeldOpen, bool>> {};

TEST_P(DeletedThereWhileHeldOpenHere, TheSaveStandsAndAnUnsavedCloseLetsItGo) {
    const auto& [c, saved] = GetParam();
    const Document& d = *c.held;
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    advancePast(std::int64_t(serviceNow()));
    deleteB(c.deleted);
    advanceClock(2);
    auto editor = openBehind(d.path);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(runSessions(2));
    advanceClock(2);
    {
        SessionsHeld held(*this);
        EXPECT_TRUE(localTree().contains(d.path)) << "removed under its writer";
        if (saved) ASSERT_TRUE(editor->save(text(d, 3)));
        editor.reset();
    }
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        if (saved) {
            EXPECT_EQ(markAt(tree, d.path), std::make_pair(d.identity, 3))
                << scenario::describe(tree) << "fssp.log:\n" << fssp();
        } else {
            EXPECT_FALSE(tree.contains(c.deleted)) << scenario::describe(tree) << "fssp.log:\n" << fssp();
        }
        for (const Document* other : {&kDrill, &kSession, &kRondo}) {
            if (other != &d) EXPECT_EQ(markAt(tree, other->path), std::make_pair(other->identity, 1)) << other->path;
        }
        EXPECT_TRUE(std::none_of(tree.begin(), tree.end(), [](const auto& item) {
            return item.first.find("(conflicted copy)") != std::string::npos;
        })) << scenario::describe(tree);
    }
}

INSTANTIATE_TEST_SUITE_P(Removals, DeletedThereWhileHeldOpenHere,
                         ::testing::Combine(::testing::ValuesIn(kHeldOpen), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Saved" : "ClosedUnsaved");
                         });

} // namespace

// A's session keeps B's text beside the drill, and A moves the drill into a folder before the session goes through
// its files: the copy stays where it was written, and the cloud's later time of that move brings no second copy of
// B's text beside the drill in its new folder.
class BothChangedThenMovedHereWhileDecided : public Harness {};

TEST_F(BothChangedThenMovedHereWhileDecided, KeepsTheOtherTextOnce) {
    const Document& d = kDrill;
    const std::string moved = "Drills/Warm-ups/" + d.name;
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    advancePast(std::int64_t(serviceNow()));
    {
        SessionsHeld held(*this);
        editB(d.path, text(d, 2));
        advanceClock(2);
        ASSERT_TRUE(saveA(d.path, text(d, 3)));
    }
    {
        PausedAtStep pause("Drills", "updateCloudActionsByFileSystem");
        moveWhilePaused(*this, pause, d.path, "Drills/Warm-ups");
        if (HasFatalFailure()) return;
    }
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_EQ(markAt(tree, moved), std::make_pair(d.identity, 3))
            << scenario::describe(tree) << "fssp.log of the settle:\n" << lastSettleLog();
        expectOneKeptCopy(tree, d, 2, fssp());
    }
}

// B edits a session as A's session, which has not seen that edit, goes on to send A's move of it into a folder: the
// move stamps A's copy with a time later than B's edit. A renames it and back, which writes its name into it again
// and marks it to go up, over a text still exactly the one last in step: B's edit comes down in its place, with no
// copy of either text beside it (B's would be kept and A's older text sent over it).
TEST_F(Harness, AnEditThereComesDownOverASessionMovedThenRenamedHereAndBack) {
    const std::string path = "Sessions/Tuesday.ses", moved = "Sessions/Plans/Tuesday.ses";
    useSimulatedClock();
    ASSERT_TRUE(saveA(path, documentText("Tuesday.ses", "tuesday", 1)));
    ASSERT_TRUE(saveA("Sessions/Plans/Monday.ses", documentText("Monday.ses", "monday", 1)));
    settle();
    expectConverged();
    if (HasFatalFailure()) return;
    advancePast(std::int64_t(serviceNow()));
    // Not stopped: what the engine remembers of this run (the text last in step) is what tells.
    std::optional<PausedAtStep> pause;
    std::optional<FlagKeptAtSessionEnd> kept;
    {
        SessionsHeld held(*this);
        pause.emplace("Sessions", "changesDecided");
        kept.emplace(*this, "Sessions", "MOVE SESSION");
        ASSERT_TRUE(moveA(path, "Sessions/Plans"));
    }
    kick();
    ASSERT_TRUE(waitFor([&] { return pause->reached(); }));
    editB(path, documentText("Tuesday.ses", "tuesday", 2));
    advanceClock(2);
    pause->go();
    ASSERT_TRUE(kept->waitKept());
    {
        SessionsHeld held(*this, std::adopt_lock);
        ASSERT_TRUE(renameA(moved, "Wednesday.ses"));
        ASSERT_TRUE(renameA("Sessions/Plans/Wednesday.ses", "Tuesday.ses"));
        letTimePass(2, true);
    }
    settle();
    stopA();   // before the hooks go
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_EQ(markAt(tree, moved), std::make_pair(std::string("tuesday"), 2)) << scenario::describe(tree) << fssp();
        EXPECT_EQ(scenario::describe(tree).find("conflicted copy"), std::string::npos) << scenario::describe(tree);
    }
}

// A makes a new drill while B makes one of the same name, and one fetch of B's text to keep beside A's fails. That
// session ends before either text is kept: the next one still finds A's drill never in step with B's, and both texts
// survive on both sides. A saves in its editor or on disk, at B's path or in a folder B renamed, under the folder's
// old name (the session takes the rename first and brings A's drill to B's name).
struct MadeOnBoth {
    const char* name;
    bool onDisk;
    bool folderRenamed;
};

void PrintTo(const MadeOnBoth& m, std::ostream* os) { *os << m.name; }

class MadeOnBothSidesWhileTheOtherDevicesTextCannotBeFetched : public Harness,
                                                              public ::testing::WithParamInterface<MadeOnBoth> {};

TEST_P(MadeOnBothSidesWhileTheOtherDevicesTextCannotBeFetched, BothTextsSurvive) {
    const std::string folder = GetParam().folderRenamed ? "Drills/Cool-downs" : "Drills/Warm-ups";
    const std::string here = "Drills/Warm-ups/Crossing.drl", mine = documentText("Crossing.drl", "made-here", 1);
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    advancePast(std::int64_t(serviceNow()));
    {
        SessionsHeld held(*this);
        if (GetParam().folderRenamed) renameB("Drills/Warm-ups", "Cool-downs");
        ASSERT_GT(createDocumentB(folder + "/Crossing.drl", documentText("Crossing.drl", "made-there", 1)), 0);
        advanceClock(2);
        if (GetParam().onDisk) writeBehind(here, mine);
        else ASSERT_TRUE(saveA(here, mine));
        fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
               {"path", scenario::target::DOWNLOAD}, {"times", 1}});
    }
    if (GetParam().onDisk) kick();
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        std::set<std::string> identities;
        for (const auto& [path, item] : tree) {
            const auto mark = scenario::documentMark(item.bytes);
            if (mark && path.starts_with(folder + "/Crossing")) identities.insert(mark->first);
        }
        EXPECT_EQ(identities, (std::set<std::string>{"made-here", "made-there"}))
            << scenario::describe(tree) << "fssp.log:\n" << fssp();
    }
}

INSTANTIATE_TEST_SUITE_P(, MadeOnBothSidesWhileTheOtherDevicesTextCannotBeFetched,
                         ::testing::Values(MadeOnBoth{"SavedAtOnePath", false, false},
                                           MadeOnBoth{"SavedInAFolderRenamedThere", false, true},
                                           MadeOnBoth{"WrittenOnDiskAtOnePath", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });
