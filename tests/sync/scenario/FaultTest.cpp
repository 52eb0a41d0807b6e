#include "sync/scenario/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using scenario::documentMark;
using scenario::documentText;
using scenario::Harness;
using scenario::markAt;
using scenario::Json;
using scenario::Tree;

namespace {

// A request of the engine and the work that makes A's next session send it.
struct Endpoint {
    const char* name;
    const char* target;   // regex on the request target
    std::function<void(Harness&)> prepare;
    std::function<void(Harness&)> done;   // checks, after the faults stopped, that the work was carried out
    // When the service refuses the request outright and the engine undoes the user's step instead: checks that.
    std::function<void(Harness&)> undone = {};
    // The service's own answer carries no data: a success reply without it, or with odd data, is no fault here.
    bool dataless = false;
};

void PrintTo(const Endpoint& e, std::ostream* os) { *os << e.name; }

void newCloudDrill(Harness& h) { h.createDocumentB("Drills/Warm-ups/Cone.drl", documentText("Cone.drl", "cone", 1)); }
void cloudDrillArrived(Harness& h) {
    EXPECT_EQ(markAt(h.localTree(), "Drills/Warm-ups/Cone.drl"), std::make_pair(std::string("cone"), 1));
}

const Endpoint kEndpoints[] = {
    {"ServerTime", scenario::target::SERVER_TIME, newCloudDrill, cloudDrillArrived},
    {"FolderChanges", scenario::target::FOLDER_CHANGES,
     [](Harness& h) { h.createFolderB("Drills/Cones"); },
     [](Harness& h) { EXPECT_TRUE(h.localTree().contains("Drills/Cones")); }},
    {"DrillChanges", scenario::target::DRILL_CHANGES, newCloudDrill, cloudDrillArrived},
    {"SessionChanges", scenario::target::SESSION_CHANGES,
     [](Harness& h) { h.createDocumentB("Sessions/Friday.ses", documentText("Friday.ses", "friday", 1)); },
     [](Harness& h) { EXPECT_EQ(markAt(h.localTree(), "Sessions/Friday.ses"), std::make_pair(std::string("friday"), 1)); }},
    // A synced drill gone from disk behind the store's back: the engine lists the cloud to see whether it is still
    // there, and fetches it again.
    {"Listing", scenario::target::LISTING,
     [](Harness& h) { h.removeBehind("Drills/Finishing.drl"); },
     [](Harness& h) {
         EXPECT_EQ(markAt(h.localTree(), "Drills/Finishing.drl"), std::make_pair(std::string("finishing"), 1));
     }},
    {"Upload", scenario::target::NEW_UPLOAD,
     [](Harness& h) { ASSERT_TRUE(h.saveA("Drills/Cone.drl", documentText("Cone.drl", "cone", 1))); },
     [](Harness& h) { EXPECT_EQ(markAt(h.cloudTree(), "Drills/Cone.drl"), std::make_pair(std::string("cone"), 1)); }},
    {"Edit", scenario::target::DRILL_BY_ID,
     [](Harness& h) { ASSERT_TRUE(h.saveA("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2))); },
     [](Harness& h) {
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/Finishing.drl"), std::make_pair(std::string("finishing"), 2));
     }},
    {"Download", scenario::target::DOWNLOAD, newCloudDrill, cloudDrillArrived},
    {"Removal", scenario::target::DRILL_BY_ID,
     [](Harness& h) { ASSERT_TRUE(h.deleteA("Drills/Finishing.drl")); },
     [](Harness& h) { EXPECT_FALSE(h.cloudTree().contains("Drills/Finishing.drl")); }, {}, true},
    {"Move", scenario::target::DRILL_BY_ID,
     [](Harness& h) { ASSERT_TRUE(h.renameA("Drills/Finishing.drl", "Shooting.drl")); },
     [](Harness& h) { EXPECT_TRUE(h.cloudTree().contains("Drills/Shooting.drl")); },
     // A rename the service refused is taken back on A.
     [](Harness& h) {
         EXPECT_TRUE(h.localTree().contains("Drills/Finishing.drl"));
         EXPECT_TRUE(h.cloudTree().contains("Drills/Finishing.drl"));
     }},
};

// Paths, kinds and contents: what a failed session must leave alone.
std::string contents(const Tree& tree) {
    std::string out;
    for (const auto& [path, item] : tree) out += path + (item.folder ? "/" : " " + item.bytes) + "\n";
    return out;
}

class Faults : public Harness, public ::testing::WithParamInterface<std::tuple<Endpoint, scenario::FaultKind>> {};

TEST_P(Faults, SessionFailsWithoutDamageAndSettlesOnceTheFaultStops) {
    const auto& [endpoint, kind] = GetParam();
    syncedLibrary();
    if (HasFatalFailure()) return;

    const std::string drillsTime = storedTimestamp("Drills"), sessionsTime = storedTimestamp("Sessions");
    Json spec = kind.spec;
    spec["path"] = endpoint.target;
    spec["times"] = -1;
    fault(spec);
    const std::string before = fssp();
    endpoint.prepare(*this);
    const Tree local = localTree(), cloud = cloudTree();
    clearRequests();
    kick();
    const auto since = [&] { return fssp().substr(before.size()); };
    const bool failed = waitFor([&] { return sessionEnded(since(), "Drills", false) || sessionEnded(since(), "Sessions", false); }, 90);
    // The other root's session may still be running: no session runs while the checks read the log and the stores.
    std::optional<SessionsHeld> held(std::in_place, *this);
    const std::string during = since();
    EXPECT_TRUE(failed) << "no session failed; fssp.log:\n" << during;
    int reached = 0;
    for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) reached += countRequests(method, endpoint.target);
    EXPECT_GT(reached, 0) << "the session never sent the faulty request";
    const bool undone = kind.refusal && endpoint.undone;
    if (!undone) {
        EXPECT_EQ(contents(localTree()), contents(local)) << "A changed in a failed session";
    }
    if (!kind.serviceActs) {
        EXPECT_EQ(contents(cloudTree()), contents(cloud)) << "the cloud changed in a failed session";
    }
    // A root may store a new server time only after a session of its own that succeeded.
    for (const auto& [root, stored] : {std::pair{"Drills", drillsTime}, std::pair{"Sessions", sessionsTime}}) {
        if (storedTimestamp(root) != stored) {
            EXPECT_TRUE(sessionEnded(during, root, true)) << root << " stored a time";
        }
    }

    held.reset();
    clearFaults();
    settle();
    expectConverged();
    (undone ? endpoint.undone : endpoint.done)(*this);
}

// Every request with every fault, but for replies that are the request's normal answer.
std::vector<std::tuple<Endpoint, scenario::FaultKind>> matrix() {
    std::vector<std::tuple<Endpoint, scenario::FaultKind>> cells;
    for (const auto& endpoint : kEndpoints) {
        for (const auto& kind : scenario::faultKinds()) {
            const bool normalAnswer = endpoint.dataless && kind.dataless;
            if (!normalAnswer) cells.emplace_back(endpoint, kind);
        }
    }
    return cells;
}

INSTANTIATE_TEST_SUITE_P(EveryRequest, Faults, ::testing::ValuesIn(matrix()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

} // namespace

namespace {

// A folder move answered by nothing but {"Success":true}: the service may have made it (a move made may answer so)
// or not. The journal takes the move as done only when the service's listing shows it; otherwise it goes again.
struct BareMove {
    const char* name;
    bool served;   // the service made the move before the bare reply
};

void PrintTo(const BareMove& m, std::ostream* os) { *os << m.name; }

class FolderMoveAnsweredBare : public Harness, public ::testing::WithParamInterface<BareMove> {};

TEST_P(FolderMoveAnsweredBare, TheFolderEndsWhereTheCoachMovedItOnBothSides) {
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(createFolderA("Drills/Cones"));
    settle();
    expectConverged();
    if (HasFatalFailure()) return;
    const std::int64_t id = cloudIdOf("Drills/Warm-ups");
    Json spec = scenario::faultKinds()[7].spec;   // NoData: {"Success":true}
    ASSERT_EQ(std::string(scenario::faultKinds()[7].name), "NoData");
    spec["path"] = scenario::target::FOLDER_MOVE;
    spec["served"] = GetParam().served;
    fault(spec);
    ASSERT_TRUE(moveA("Drills/Warm-ups", "Drills/Cones"));
    settle();
    expectConverged();
    const Tree cloud = cloudTree();
    EXPECT_FALSE(cloud.contains("Drills/Warm-ups")) << scenario::describe(cloud);
    ASSERT_TRUE(cloud.contains("Drills/Cones/Warm-ups")) << scenario::describe(cloud);
    EXPECT_EQ(cloud.at("Drills/Cones/Warm-ups").cloudId, id);
    EXPECT_EQ(markAt(cloud, "Drills/Cones/Warm-ups/Rondo.drl"), std::make_pair(std::string("rondo"), 1));
}

const BareMove kBareMoves[] = {{"NotMade", false}, {"Made", true}};

INSTANTIATE_TEST_SUITE_P(Replies, FolderMoveAnsweredBare, ::testing::ValuesIn(kBareMoves),
                         [](const auto& i) { return std::string(i.param.name); });

// A document's rename sends its text as an update does, and a bare {"Success":true} shows neither stored. Taken as
// made, the next listing of the document's last upload at its old name took it back there, undoing the coach's
// rename (and, in some timings, keeping that upload's text, edited over here since, beside it).
struct BareRename {
    const char* name;
    bool served;
    bool editedOnDisk;   // edited behind the store's back before the rename, no session between
};

void PrintTo(const BareRename& r, std::ostream* os) { *os << r.name; }

class DocumentRenameAnsweredBare : public Harness, public ::testing::WithParamInterface<BareRename> {};

TEST_P(DocumentRenameAnsweredBare, TheRenameStandsWithTheLatestTextAndNoCopy) {
    useSimulatedClock();
    kickInOrder();
    syncedLibrary();
    if (HasFatalFailure()) return;
    // Saved and sent in a session that fetched before it sent: the cloud's next listing shows this upload.
    advanceClock(2);
    ASSERT_TRUE(saveA("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2)));
    ASSERT_TRUE(runSessions(1));
    ASSERT_EQ(markAt(cloudTree(), "Drills/Finishing.drl"), std::make_pair(std::string("finishing"), 2));
    int version = 2;
    if (GetParam().editedOnDisk) {
        advanceClock(2);
        writeBehind("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", ++version));
    }
    Json spec = scenario::faultKinds()[7].spec;   // NoData: {"Success":true}
    ASSERT_EQ(std::string(scenario::faultKinds()[7].name), "NoData");
    spec["path"] = scenario::target::DRILL_BY_ID;
    spec["methods"] = {"PUT"};
    spec["served"] = GetParam().served;
    fault(spec);
    advanceClock(2);
    ASSERT_TRUE(renameA("Drills/Finishing.drl", "Shooting.drl"));
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_FALSE(tree.contains("Drills/Finishing.drl")) << scenario::describe(tree);
        EXPECT_FALSE(tree.contains("Drills/Shooting (conflicted copy).drl")) << scenario::describe(tree);
        EXPECT_EQ(markAt(tree, "Drills/Shooting.drl"), std::make_pair(std::string("finishing"), version))
            << scenario::describe(tree);
    }
}

const BareRename kBareRenames[] = {
    {"NotMade", false, false}, {"NotMadeAfterAnEditOnDisk", false, true}, {"MadeAfterAnEditOnDisk", true, true}};

INSTANTIATE_TEST_SUITE_P(Replies, DocumentRenameAnsweredBare, ::testing::ValuesIn(kBareRenames),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace

namespace {

// A rename sends the document's text, after looking in the cloud's listing for a newer text from the other device.
// When that listing fails, the session ends before the rename goes up: B's edit is not overwritten by A's older text.
class RenameWhileListingsFail : public Harness {};

TEST_F(RenameWhileListingsFail, TheOtherDevicesEditIsKept) {
    syncedLibrary();
    if (HasFatalFailure()) return;
    editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
    Json spec = scenario::faultKinds()[7].spec;   // NoData: {"Success":true}
    ASSERT_EQ(std::string(scenario::faultKinds()[7].name), "NoData");
    spec["path"] = scenario::target::LISTING;
    spec["times"] = -1;
    fault(spec);
    ASSERT_TRUE(renameA("Drills/Finishing.drl", "Shooting.drl"));
    runSessions(3);
    EXPECT_EQ(markAt(cloudTree(), "Drills/Finishing.drl"), std::make_pair(std::string("finishing"), 2))
        << scenario::describe(cloudTree());
    clearFaults();
    settle();
    expectConverged();
    EXPECT_EQ(markAt(localTree(), "Drills/Shooting.drl"), std::make_pair(std::string("finishing"), 2))
        << scenario::describe(localTree());
}

} // namespace

// A hold dropped before it caught a request takes none later: the fault armed after it meets the engine's request.
class DroppedHold : public Harness {};

TEST_F(DroppedHold, TakesNoLaterRequest) {
    syncedLibrary();
    hold("unused", scenario::target::SERVER_TIME, true);
    dropHold("unused");
    Json spec = scenario::faultKinds()[1].spec;
    spec["path"] = scenario::target::SERVER_TIME;
    fault(spec);
    const std::size_t mark = fssp().size();
    ASSERT_TRUE(runSessions(1));
    const std::string log = fssp().substr(mark);
    const auto end = log.find("] SESSION END ");
    ASSERT_NE(end, std::string::npos);
    EXPECT_TRUE(log.substr(end, log.find('\n', end) - end).ends_with(": FAIL")) << log;
    EXPECT_FALSE(isHeld("unused"));
}
