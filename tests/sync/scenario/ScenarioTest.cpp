#include "documents/FileSystemItemData.h"
#include "platform/AtomicFile.h"
#include "support/FileSystemProbe.h"
#include "utils/SafePath.h"

#include "sync/scenario/Harness.h"

#include "store/Store.h"
#include "support/ScopedHook.h"
#include "journal/CloudDatabase.h"
#include "utils/DateUtils.h"
#include "sync/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

using scenario::documentMark;
using scenario::documentText;
using scenario::Harness;
using scenario::markAt;
using scenario::Tree;

namespace {

// One scripted case: both devices act after the common start, A settles, both sides must agree; `run` adds the
// case's own checks.
struct Case {
    const char* name;
    std::function<void(Harness&)> run;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::pair<std::string, int> mark(const char* identity, int version) { return {identity, version}; }

// Requests that rename or move an item in the cloud, and those that create or delete one.
int movesSent(Harness& h) {
    return h.countRequests("PATCH", "^/api/fs$") + h.countRequests("POST", "^/api/fs/+Move") +
           h.countRequests("POST", "^/api/(drills|session)/Move") + h.countRequests("PUT", "^/api/drills/\\d+") +
           h.countRequests("POST", "^/api/session/\\d+");
}

int createsOrDeletesSent(Harness& h) {
    return h.countRequests("DELETE", "^/api/") + h.countRequests("POST", "^/api/(drills|session|fs)(\\?|$)");
}

// A rename or move reaches the cloud as one rename or move request and keeps the item's cloud id.
void expectMovedInPlace(Harness& h, const std::string& from, const std::string& to, std::int64_t id) {
    const Tree cloud = h.cloudTree();
    EXPECT_FALSE(cloud.contains(from));
    ASSERT_TRUE(cloud.contains(to)) << scenario::describe(cloud);
    EXPECT_EQ(cloud.at(to).cloudId, id);
    EXPECT_EQ(movesSent(h), 1);
    EXPECT_EQ(createsOrDeletesSent(h), 0);
}

class Scenario : public Harness, public ::testing::WithParamInterface<Case> {
protected:
    // The library both devices start from: a folder with a drill, a drill at the top, an empty folder, a session.
    void baseline() {
        ASSERT_TRUE(saveA("Drills/Warm-ups/Rondo.drl", documentText("Rondo.drl", "rondo", 1)));
        ASSERT_TRUE(saveA("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 1)));
        ASSERT_TRUE(createFolderA("Drills/Cones"));
        ASSERT_TRUE(saveA("Sessions/Monday.ses", documentText("Monday.ses", "monday", 1)));
        settle();
        expectConverged();
        clearRequests();
    }
};

TEST_P(Scenario, Settles) {
    baseline();
    if (HasFatalFailure()) return;
    GetParam().run(*this);
    if (HasFatalFailure()) return;
    expectConverged();
}

// ---- one side at a time

const Case kOnA[] = {
    // A renames a session away and back before a session runs: each rename writes the session's name into its text,
    // and no move is left to carry that text up, so it must go up as an edit.
    {"SessionRenamedAwayAndBack", [](Harness& h) {
         h.stopA();
         ASSERT_TRUE(h.bareStore("Sessions")->renameItem("Monday.ses", "Tuesday.ses"));
         ASSERT_TRUE(h.bareStore("Sessions")->renameItem("Tuesday.ses", "Monday.ses"));
         h.settle();
     }},
    // The service answers the removal as done but keeps the drill: no later change names it. The next fetch checks
    // the whole cloud, and the drill comes back rather than staying in the cloud unknown here.
    {"RemovalClaimedButNotMadeIsFoundAgain", [](Harness& h) {
         h.fault({{"action", "reply"}, {"status", 200}, {"body", R"({"Success":true})"},
                  {"contentType", "application/json; charset=utf-8"}, {"path", scenario::target::DRILL_BY_ID},
                  {"methods", {"DELETE"}}});
         ASSERT_TRUE(h.deleteA("Drills/Finishing.drl"));
         h.settle();
         h.settle();
         EXPECT_EQ(h.countRequests("DELETE", scenario::target::DRILL_BY_ID), 1);
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/Finishing.drl"), mark("finishing", 1));
         EXPECT_EQ(markAt(h.localTree(), "Drills/Finishing.drl"), mark("finishing", 1))
             << "fssp.log of the settle:\n" << h.lastSettleLog();
     }},
    // Journal row and file gone while the engines were stopped: the first session after the start finds the drill
    // and its folder; later sessions ask from the stored time again.
    {"ItemsTheJournalLostAreFoundAgainAtTheNextStart", [](Harness& h) {
         h.stopA();
         const auto journal = utils::CloudDatabase::getInstance("Drills");
         ASSERT_TRUE(journal->removeCloudAction2("Warm-ups/Rondo.drl", false));
         ASSERT_TRUE(journal->removeCloudAction2("Warm-ups", true));
         journal->close();
         h.removeBehind("Drills/Warm-ups");
         h.settle();
         EXPECT_EQ(markAt(h.localTree(), "Drills/Warm-ups/Rondo.drl"), mark("rondo", 1))
             << "fssp.log of the settle:\n" << h.lastSettleLog();
         h.clearRequests();
         h.settle();
         EXPECT_EQ(h.countRequests("GET", "GetAllAfterTime\\?timestamp=1970"), 0);
     }},
    {"CreateDrillInNewFolders", [](Harness& h) {
         ASSERT_TRUE(h.saveA("Drills/New/Deep/Cone.drl", documentText("Cone.drl", "cone", 1)));
         h.settle();
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/New/Deep/Cone.drl"), mark("cone", 1));
     }},
    {"CreateDrillOnDisk", [](Harness& h) {
         h.writeBehind("Drills/Warm-ups/Cone.drl", documentText("Cone.drl", "cone", 1));
         h.settle();
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/Warm-ups/Cone.drl"), mark("cone", 1));
     }},
    {"EditDrill", [](Harness& h) {
         ASSERT_TRUE(h.saveA("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2)));
         h.settle();
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/Finishing.drl"), mark("finishing", 2));
     }},
    {"EditDrillOnDisk", [](Harness& h) {
         h.writeBehind("Drills/Warm-ups/Rondo.drl", documentText("Rondo.drl", "rondo", 2));
         h.settle();
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/Warm-ups/Rondo.drl"), mark("rondo", 2));
     }},
    {"RenameDrill", [](Harness& h) {
         const auto id = h.cloudIdOf("Drills/Finishing.drl");
         ASSERT_TRUE(h.renameA("Drills/Finishing.drl", "Shooting.drl"));
         h.settle();
         expectMovedInPlace(h, "Drills/Finishing.drl", "Drills/Shooting.drl", id);
     }},
    {"MoveDrill", [](Harness& h) {
         const auto id = h.cloudIdOf("Drills/Finishing.drl");
         ASSERT_TRUE(h.moveA("Drills/Finishing.drl", "Drills/Warm-ups"));
         h.settle();
         expectMovedInPlace(h, "Drills/Finishing.drl", "Drills/Warm-ups/Finishing.drl", id);
     }},
    {"DeleteDrill", [](Harness& h) {
         ASSERT_TRUE(h.deleteA("Drills/Warm-ups/Rondo.drl"));
         h.settle();
         EXPECT_FALSE(h.cloudTree().contains("Drills/Warm-ups/Rondo.drl"));
     }},
    {"CreateEditAndDeleteSessions", [](Harness& h) {
         ASSERT_TRUE(h.saveA("Sessions/Week 2/Tuesday.ses", documentText("Tuesday.ses", "tuesday", 1)));
         ASSERT_TRUE(h.saveA("Sessions/Monday.ses", documentText("Monday.ses", "monday", 2)));
         h.settle();
         EXPECT_EQ(markAt(h.cloudTree(), "Sessions/Week 2/Tuesday.ses"), mark("tuesday", 1));
         EXPECT_EQ(markAt(h.cloudTree(), "Sessions/Monday.ses"), mark("monday", 2));
         h.expectConverged();
         ASSERT_TRUE(h.deleteA("Sessions/Monday.ses"));
         h.settle();
         EXPECT_FALSE(h.cloudTree().contains("Sessions/Monday.ses"));
     }},
    {"RenameSession", [](Harness& h) {
         const auto id = h.cloudIdOf("Sessions/Monday.ses");
         ASSERT_TRUE(h.renameA("Sessions/Monday.ses", "Tuesday.ses"));
         h.settle();
         expectMovedInPlace(h, "Sessions/Monday.ses", "Sessions/Tuesday.ses", id);
     }},
    {"MoveSession", [](Harness& h) {
         ASSERT_TRUE(h.createFolderA("Sessions/Week 1"));
         h.settle();
         h.expectConverged();
         h.clearRequests();
         const auto id = h.cloudIdOf("Sessions/Monday.ses");
         ASSERT_TRUE(h.moveA("Sessions/Monday.ses", "Sessions/Week 1"));
         h.settle();
         expectMovedInPlace(h, "Sessions/Monday.ses", "Sessions/Week 1/Monday.ses", id);
     }},
    {"RenameFolderWithContents", [](Harness& h) {
         const auto id = h.cloudIdOf("Drills/Warm-ups");
         const auto drill = h.cloudIdOf("Drills/Warm-ups/Rondo.drl");
         ASSERT_TRUE(h.renameA("Drills/Warm-ups", "Openers"));
         h.settle();
         expectMovedInPlace(h, "Drills/Warm-ups", "Drills/Openers", id);
         EXPECT_EQ(h.cloudIdOf("Drills/Openers/Rondo.drl"), drill);
     }},
    // The session sends the folder's rename first and leaves the drill's removal to the next one, which then finds
    // the drill stamped with the rename's time in the cloud: that is this device's own rename, not a later edit.
    {"FolderRenamedThenDrillInItDeleted", [](Harness& h) {
         h.stopA();
         ASSERT_TRUE(h.bareStore("Drills")->renameItem("Warm-ups", "Openers"));
         ASSERT_TRUE(h.bareStore("Drills")->deleteItem("Openers/Rondo.drl"));
         h.settle();
         EXPECT_FALSE(h.cloudTree().contains("Drills/Openers/Rondo.drl")) << "fssp.log of the settle:\n" << h.lastSettleLog();
         EXPECT_FALSE(h.localTree().contains("Drills/Openers/Rondo.drl"));
     }},
    {"MoveFolderWithContents", [](Harness& h) {
         const auto id = h.cloudIdOf("Drills/Warm-ups");
         ASSERT_TRUE(h.moveA("Drills/Warm-ups", "Drills/Cones"));
         h.settle();
         expectMovedInPlace(h, "Drills/Warm-ups", "Drills/Cones/Warm-ups", id);
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/Cones/Warm-ups/Rondo.drl"), mark("rondo", 1));
     }},
    {"DeleteFolderWithContents", [](Harness& h) {
         ASSERT_TRUE(h.deleteA("Drills/Warm-ups"));
         h.settle();
         EXPECT_FALSE(h.cloudTree().contains("Drills/Warm-ups"));
     }},
};

const Case kOnB[] = {
    // The drills root's fetch brings the folder changes of both roots: the sessions root is asked for a session of
    // its own and decides its part at once, not at its next unrelated change.
    {"OtherRootsFolderSettlesFromOneRootsFetch", [](Harness& h) {
         h.createFolderB("Sessions/Week 1");
         h.storeA("Drills").set_needsSync(true);
         ASSERT_TRUE(h.waitFor([] { return utils::FileSystem::enginesIdle(); }));
         EXPECT_TRUE(h.localTree().contains("Sessions/Week 1")) << "fssp.log:\n" << h.fssp();
     }},
    {"CreateDrillInNewFolders", [](Harness& h) {
         h.createFolderB("Drills/New");
         h.createFolderB("Drills/New/Deep");
         h.createDocumentB("Drills/New/Deep/Cone.drl", documentText("Cone.drl", "cone", 1));
         h.settle();
         EXPECT_EQ(markAt(h.localTree(), "Drills/New/Deep/Cone.drl"), mark("cone", 1));
     }},
    {"EditDrill", [](Harness& h) {
         h.editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
         h.settle();
         EXPECT_EQ(markAt(h.localTree(), "Drills/Finishing.drl"), mark("finishing", 2));
     }},
    {"RenameDrill", [](Harness& h) {
         h.renameB("Drills/Finishing.drl", "Shooting.drl");
         h.settle();
         EXPECT_EQ(markAt(h.localTree(), "Drills/Shooting.drl"), mark("finishing", 1));
     }},
    {"MoveDrill", [](Harness& h) {
         h.moveB("Drills/Finishing.drl", "Drills/Warm-ups");
         h.settle();
         EXPECT_EQ(markAt(h.localTree(), "Drills/Warm-ups/Finishing.drl"), mark("finishing", 1));
     }},
    {"DeleteDrill", [](Harness& h) {
         h.deleteB("Drills/Warm-ups/Rondo.drl");
         h.settle();
         EXPECT_FALSE(h.localTree().contains("Drills/Warm-ups/Rondo.drl"));
     }},
    {"CreateEditRenameAndDeleteSessions", [](Harness& h) {
         h.createFolderB("Sessions/Week 2");
         h.createDocumentB("Sessions/Week 2/Tuesday.ses", documentText("Tuesday.ses", "tuesday", 1));
         h.editB("Sessions/Monday.ses", documentText("Monday.ses", "monday", 2));
         h.settle();
         EXPECT_EQ(markAt(h.localTree(), "Sessions/Week 2/Tuesday.ses"), mark("tuesday", 1));
         EXPECT_EQ(markAt(h.localTree(), "Sessions/Monday.ses"), mark("monday", 2));
         h.expectConverged();
         h.renameB("Sessions/Monday.ses", "Wednesday.ses");
         h.deleteB("Sessions/Week 2/Tuesday.ses");
         h.settle();
         EXPECT_EQ(markAt(h.localTree(), "Sessions/Wednesday.ses"), mark("monday", 2));
         EXPECT_FALSE(h.localTree().contains("Sessions/Week 2/Tuesday.ses"));
     }},
    {"RenameFolderWithContents", [](Harness& h) {
         h.renameB("Drills/Warm-ups", "Openers");
         h.settle();
         EXPECT_EQ(markAt(h.localTree(), "Drills/Openers/Rondo.drl"), mark("rondo", 1));
     }},
    {"MoveFolderWithContents", [](Harness& h) {
         h.moveB("Drills/Warm-ups", "Drills/Cones");
         h.settle();
         EXPECT_EQ(markAt(h.localTree(), "Drills/Cones/Warm-ups/Rondo.drl"), mark("rondo", 1));
     }},
    {"DeleteFolderWithContents", [](Harness& h) {
         h.deleteB("Drills/Warm-ups");
         h.settle();
         EXPECT_FALSE(h.localTree().contains("Drills/Warm-ups"));
     }},
};

// ---- both sides

// The drills root listed with its ready-made folders, as the library window shows it: only then are they known.
void listWithReadyMade(Harness& h) {
    auto& store = h.storeA("Drills");
    auto root = utils::FileSystemItemData::create(utils::FileSystemItemDataType::ROOT, "", "", true);
    root->cloudId = store.get_cloudParentFolderId();
    std::optional<bool> listed;
    store.listCloudFolder(root, [&](const auto&, const auto& items) { listed = items != nullptr; }, true);
    ASSERT_TRUE(h.waitFor([&] { return listed.has_value(); }));
    ASSERT_TRUE(*listed) << "the drills root could not be listed";
}

// Both devices edit the finishing drill, one a second after the other in true time, the service's clock skewed.
Case bothEdit(const char* name, bool bLater, double skew) {
    return {name, [bLater, skew](Harness& h) {
                h.skewClock(skew);
                const auto editA = [&] { ASSERT_TRUE(h.saveA("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2))); };
                const auto editB = [&] { h.editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 3)); };
                // A's edit must not reach the cloud before B's: the engines wait while the fetch is held.
                h.hold("edits", "GetServerTime", false);
                h.kick();
                ASSERT_TRUE(h.waitHeld("edits"));
                bLater ? editA() : editB();
                std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // file and cloud times have seconds
                bLater ? editB() : editA();
                h.release("edits");
                h.settle();
                EXPECT_EQ(markAt(h.cloudTree(), "Drills/Finishing.drl"), mark("finishing", bLater ? 3 : 2))
                    << "fssp.log of the settle:\n" << h.lastSettleLog();
            }};
}

// A moves a drill into a folder B deleted: the drill is kept, in that folder made again. Deleted on A with that
// folder afterwards, its removal still reaches the cloud.
Case movedIntoFolderDeletedOnB(const char* name, bool thenDeleted) {
    return {name, [thenDeleted](Harness& h) {
                h.stopA();
                h.deleteB("Drills/Cones");
                ASSERT_TRUE(h.bareStore("Drills")->moveItem("Finishing.drl", "Cones"));
                if (thenDeleted) ASSERT_TRUE(h.bareStore("Drills")->deleteItem("Cones"));
                h.settle();
                const Tree cloud = h.cloudTree();
                EXPECT_FALSE(cloud.contains("Drills/Finishing.drl")) << "fssp.log of the settle:\n" << h.lastSettleLog();
                EXPECT_EQ(markAt(cloud, "Drills/Cones/Finishing.drl"),
                          thenDeleted ? std::nullopt : std::optional(mark("finishing", 1)));
            }};
}

// B deletes an item and gives another one its name. Bringing the rename down moves A's copy of the deleted item
// aside, a move of A's the cloud can never make: the item goes with the deletion instead of the move being sent,
// refused and the item moved aside again under a longer name in every session. Also when a drill B moves after A's
// first session has listed the drills (`later`: the drill, the folder it goes into) comes down then, behind that move.
struct NameTaken {
    const char* deleted;
    const char* renamed;   // takes the deleted item's name
    const char* kept;      // a drill found at the name afterwards, by identity
    const char* identity;
    std::optional<std::pair<const char*, const char*>> later;
};

Case deletedOnBItsNameTaken(const char* name, const NameTaken& t) {
    return {name, [t](Harness& h) {
                const std::string deleted = std::string("Drills/") + t.deleted;
                const std::string renamed = std::string("Drills/") + t.renamed;
                if (!h.cloudTree().contains(renamed)) {
                    h.createDocumentB(renamed, documentText(t.renamed, t.identity, 1));
                    h.settle();
                }
                const std::int64_t id = h.cloudIdOf(renamed);
                h.deleteB(deleted);
                h.renameB(renamed, t.deleted);
                if (t.later) {
                    h.hold("drills", scenario::target::DRILL_CHANGES, true);
                    h.kick();
                    ASSERT_TRUE(h.waitHeld("drills")) << "the drills were never listed; fssp.log:\n" << h.fssp();
                    h.moveB(std::string("Drills/") + t.later->first, std::string("Drills/") + t.later->second);
                    h.release("drills");
                }
                h.settle();
                const Tree local = h.localTree();
                EXPECT_EQ(markAt(local, std::string("Drills/") + t.kept), mark(t.identity, 1))
                    << scenario::describe(local) << "fssp.log of the settle:\n" << h.lastSettleLog();
                if (t.later) {
                    const std::string moved = t.later->first;
                    const std::string to =
                        std::string("Drills/") + t.later->second + "/" + moved.substr(moved.rfind('/') + 1);
                    EXPECT_TRUE(local.contains(to)) << to << " is missing:\n" << scenario::describe(local);
                }
                EXPECT_EQ(h.cloudIdOf(deleted), id) << scenario::describe(h.cloudTree());
            }};
}

// B renames what A deleted: the rename came after A last saw the item, so it stands under its new name on both sides,
// with what the cloud moved along. The sessions begin a second later, when no fetch of the rename's own second
// follows up on it.
// A moves a folder into one B renames meanwhile: the folder lands in the renamed one on both sides, also when the
// new name is the moved folder's own.
Case movedIntoFolderRenamedOnB(const char* name, const char* newName) {
    return {name, [=](Harness& h) {
                ASSERT_TRUE(h.createFolderA("Drills/Warm-ups/Inner"));
                h.settle();
                h.stopA();
                h.renameB("Drills/Warm-ups/Inner", newName);
                ASSERT_TRUE(h.bareStore("Drills")->moveItem("Cones", "Warm-ups/Inner"));
                h.settle();
                const std::string path = std::string("Drills/Warm-ups/") + newName + "/Cones";
                EXPECT_TRUE(h.cloudTree().contains(path)) << scenario::describe(h.cloudTree()) << h.lastSettleLog();
                EXPECT_TRUE(h.localTree().contains(path)) << scenario::describe(h.localTree());
            }};
}

// A moves one folder into another while B moves that other one into the first: neither side can follow, as it would
// nest a folder inside itself. The cloud's nesting stands on both sides, A's move (and a rename made with it) undone.
Case foldersMovedIntoEachOther(const char* name, const char* movedOnA, const char* movedOnB, const char* renamedOnA) {
    return {name, [=](Harness& h) {
                h.stopA();
                h.moveB(std::string("Drills/") + movedOnB, std::string("Drills/") + movedOnA);
                ASSERT_TRUE(h.bareStore("Drills")->moveItem(movedOnA, movedOnB));
                if (*renamedOnA) {
                    ASSERT_TRUE(h.bareStore("Drills")->renameItem(std::string(movedOnB) + "/" + movedOnA, renamedOnA));
                }
                h.settle();
                const std::string nested = std::string("Drills/") + movedOnA + "/" + movedOnB;
                EXPECT_TRUE(h.cloudTree().contains(nested)) << scenario::describe(h.cloudTree()) << h.lastSettleLog();
                EXPECT_TRUE(h.localTree().contains(nested)) << scenario::describe(h.localTree());
                const Tree local = h.localTree();
                const auto rondo = std::find_if(local.begin(), local.end(),
                                                [](const auto& e) { return e.first.ends_with("/Rondo.drl"); });
                ASSERT_NE(rondo, local.end()) << scenario::describe(local);
                EXPECT_EQ(documentMark(rondo->second.bytes), mark("rondo", 1));
            }};
}

// B moves a folder into one A renames or moves, while A moves a drill into the moved folder: each device's move lands
// in a folder the other moved, and both stand, the folder inside the other one (at `movedTo`, A's new path of it) with
// the drill in it on both sides.
Case movedIntoFolderMovedOnAWithADrillMovedIn(const char* name, const std::string& movedTo) {
    return {name, [=](Harness& h) {
                const auto slash = movedTo.rfind('/');
                if (slash != std::string::npos) {
                    ASSERT_TRUE(h.createFolderA("Drills/" + movedTo.substr(0, slash)));
                    h.settle();
                }
                h.stopA();
                h.moveB("Drills/Cones", "Drills/Warm-ups");
                if (slash != std::string::npos) {
                    ASSERT_TRUE(h.bareStore("Drills")->moveItem("Warm-ups", movedTo.substr(0, slash)));
                } else {
                    ASSERT_TRUE(h.bareStore("Drills")->renameItem("Warm-ups", movedTo));
                }
                ASSERT_TRUE(h.bareStore("Drills")->moveItem("Finishing.drl", "Cones"));
                h.settle();
                const std::string path = "Drills/" + movedTo + "/Cones/Finishing.drl";
                EXPECT_EQ(markAt(h.cloudTree(), path), mark("finishing", 1))
                    << scenario::describe(h.cloudTree()) << h.lastSettleLog();
                EXPECT_EQ(markAt(h.localTree(), path), mark("finishing", 1)) << scenario::describe(h.localTree());
            }};
}

// B renames an item that A deletes: the rename is the later change and the item comes back under its new name.
// `alsoOnB`: B renames or moves the top drill too, so the session moves it here first and decides the rest after the move.
Case renamedOnBDeletedOnA(const char* name, const std::string& path, const char* newName, const std::string& kept,
                          const std::function<void(Harness&)>& alsoOnB = {}) {
    return {name, [=](Harness& h) {
                h.stopA();
                h.renameB("Drills/" + path, newName);
                if (alsoOnB) alsoOnB(h);
                ASSERT_TRUE(h.bareStore("Drills")->deleteItem(path));
                std::this_thread::sleep_for(std::chrono::milliseconds(1100));
                h.settle();
                const Tree local = h.localTree();
                EXPECT_TRUE(local.contains("Drills/" + kept)) << scenario::describe(local) << "fssp.log of the settle:\n"
                                                              << h.lastSettleLog();
            }};
}

// B deletes a document, and A deletes it too once its session has read the disk, while the changes are fetched: the
// decision finds a document the scan listed but the disk no longer holds. Gone on both sides, it leaves no journal row.
Case deletedOnBThenOnAWhileFetched(const char* name, const char* path, const char* changes) {
    return {name, [path, changes](Harness& h) {
                h.deleteB(path);
                h.hold("changes", changes, false);
                h.kick();
                ASSERT_TRUE(h.waitHeld("changes"));
                ASSERT_TRUE(h.deleteA(path));
                h.release("changes");
                h.settle();
                EXPECT_FALSE(h.localTree().contains(path));
                EXPECT_FALSE(h.cloudTree().contains(path));
            }};
}

// B adds a document to a folder, and A renames the folder and deletes it while the document's download waits: the
// download brings the folder back under its cloud name, and A takes it as that cloud folder, not as a second one.
Case folderRenamedAndDeletedOnAWhileBAddsInIt(const char* name, const std::string& root, const char* document) {
    return {name, [=](Harness& h) {
                const std::int64_t id = h.createFolderB(root + "/F1");
                h.settle();
                ASSERT_TRUE(h.localTree().contains(root + "/F1"));
                const std::string identity = "added";
                h.createDocumentB(root + "/F1/" + document, documentText(document, identity, 1));
                h.hold("download", scenario::target::DOWNLOAD, false);
                h.kick();
                ASSERT_TRUE(h.waitHeld("download"));
                ASSERT_TRUE(h.renameA(root + "/F1", "F3"));
                ASSERT_TRUE(h.deleteA(root + "/F3"));
                h.release("download");
                h.settle();
                const Tree cloud = h.cloudTree();
                EXPECT_EQ(markAt(cloud, root + "/F1/" + document), mark("added", 1)) << scenario::describe(cloud);
                EXPECT_EQ(h.cloudIdOf(root + "/F1"), id) << "fssp.log of the settle:\n" << h.lastSettleLog();
                EXPECT_EQ(markAt(h.localTree(), root + "/F1/" + document), mark("added", 1));
            }};
}

// A renames a document and deletes it while B's edit of it is on its way: B's later edit stands, and brings the
// document back here, under either name, instead of A's rename failing every session for want of its text.
Case renamedAndDeletedOnAEditedOnB(const char* name, const std::string& root, const std::string& file,
                                    const char* newName, const char* identity) {
    return {name, [=](Harness& h) {
                h.stopA();
                std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // file and cloud times have seconds
                h.editB(root + "/" + file, documentText(file, identity, 2));
                ASSERT_TRUE(h.bareStore(root)->renameItem(file, newName));
                ASSERT_TRUE(h.bareStore(root)->deleteItem(newName));
                h.settle();
                const Tree local = h.localTree();
                const bool back = markAt(local, root + "/" + file) == mark(identity, 2) ||
                                  markAt(local, root + "/" + newName) == mark(identity, 2);
                EXPECT_TRUE(back) << scenario::describe(local) << "fssp.log of the settle:\n" << h.lastSettleLog();
            }};
}

// A deletes an item and gives another one its name before either reaches the cloud: the cloud loses the first item
// and holds the second under that name, once.
Case deletedThenNameTaken(const char* name, const char* deleted, const char* renamed, const std::string& path,
                          const char* identity) {
    return {name, [=](Harness& h) {
                ASSERT_TRUE(h.saveA("Drills/Cone.drl", documentText("Cone.drl", "cone", 1)));
                h.settle();
                h.stopA();
                ASSERT_TRUE(h.bareStore("Drills")->deleteItem(deleted));
                ASSERT_TRUE(h.bareStore("Drills")->renameItem(renamed, deleted));
                h.settle();
                EXPECT_EQ(markAt(h.cloudTree(), path), mark(identity, 1)) << h.lastSettleLog();
            }};
}

// A edits a drill while its engines are stopped, and B renames it a second later: the rename changes no text, so
// A's edit stands under the new name. B's own edit of the text (before A's edit, or between A's edit and the rename)
// is weighed by its time as any edit: the later of the two texts stands. The edit's first upload may fail: the
// rename, listed again, is still no newer text. Or A renames it again (`renamedHere`) between the session that
// followed B's rename here, which ends with that move, and the one that sends the edit: the rename sends the edit.
enum class EditOnB { NONE, BEFORE_A, AFTER_A };
Case editedOnARenamedOnB(const char* name, EditOnB editB, bool uploadFails = false, bool renamedHere = false) {
    return {name, [editB, uploadFails, renamedHere](Harness& h) {
                const auto second = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1100)); };
                h.stopA();
                if (editB == EditOnB::BEFORE_A) {
                    h.editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
                    second();
                }
                h.writeBehind("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 3));
                second();
                if (editB == EditOnB::AFTER_A) h.editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 4));
                h.renameB("Drills/Finishing.drl", "Shooting.drl");
                if (uploadFails)
                    h.fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
                             {"path", scenario::target::DRILL_BY_ID}, {"methods", scenario::Json::array({"PUT"})}});
                const std::string path = renamedHere ? "Drills/Goals.drl" : "Drills/Shooting.drl";
                if (renamedHere) {
                    Harness::FlagKeptAtSessionEnd keep(h, "Drills", "CV2: MOVE LOCAL QUEUE");
                    h.kick();
                    ASSERT_TRUE(keep.waitKept());
                    {
                        Harness::SessionsHeld held(h, std::adopt_lock);
                        ASSERT_TRUE(h.renameA("Drills/Shooting.drl", "Goals.drl"));
                    }
                    h.settle();
                    h.stopA();   // before the hook goes
                } else {
                    h.settle();
                }
                const int kept = editB == EditOnB::AFTER_A ? 4 : 3;
                EXPECT_EQ(markAt(h.cloudTree(), path), mark("finishing", kept))
                    << "fssp.log of the settle:\n" << h.lastSettleLog();
                EXPECT_EQ(markAt(h.localTree(), path), mark("finishing", kept));
            }};
}

// A edits a document while its engines are stopped and a second later renames its folder (or moves the document):
// the session sends the move first, and the cloud then lists the document again at the move's time. The move
// changed no text, so A's edit goes up; an edit B made between the two is later than A's and stands.
Case editedThenMovedOnA(const char* name, const std::string& file, const std::string& folderOrPlace, bool folderRename,
                        bool editOnB) {
    return {name, [=](Harness& h) {
                const auto second = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1100)); };
                const std::string root = scenario::rootOf(file);
                const std::string document = file.substr(file.rfind('/') + 1);
                std::string identity = document.substr(0, document.find('.'));
                identity[0] = char(std::tolower(identity[0]));
                if (!h.localTree().contains(file)) {
                    ASSERT_TRUE(h.saveA(file, documentText(document, identity, 1)));
                    h.settle();
                }
                h.stopA();
                ASSERT_TRUE(h.bareStore(root)->saveXML(scenario::insideRoot(file), documentText(document, identity, 2)));
                second();
                if (editOnB) {
                    h.editB(file, documentText(document, identity, 3));
                    second();
                }
                std::string moved;
                if (folderRename) {
                    ASSERT_TRUE(h.bareStore(root)->renameItem(scenario::insideRoot(folderOrPlace), "Renamed"));
                    moved = folderOrPlace.substr(0, folderOrPlace.rfind('/')) + "/Renamed/" + document;
                } else {
                    ASSERT_TRUE(h.bareStore(root)->moveItem(scenario::insideRoot(file), scenario::insideRoot(folderOrPlace)));
                    moved = folderOrPlace + "/" + document;
                }
                h.settle();
                const auto kept = mark(identity.c_str(), editOnB ? 3 : 2);
                EXPECT_EQ(markAt(h.cloudTree(), moved), kept) << "fssp.log of the settle:\n" << h.lastSettleLog();
                EXPECT_EQ(markAt(h.localTree(), moved), kept);
            }};
}

// B edits a drill, and A moves it into a folder in that second or the next one (its engines stopped): the move
// sends no text and the cloud then lists the drill at the move's time, which must not make A's older copy pass for
// B's edit. An edit A makes after B's is the later text and goes up.
Case editedOnBThenMovedOnA(const char* name, bool sameSecond, bool editOnA) {
    return {name, [=](Harness& h) {
                h.stopA();
                if (sameSecond) h.stopClock();
                h.editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
                if (!sameSecond) std::this_thread::sleep_for(std::chrono::milliseconds(1100));
                if (editOnA) {
                    ASSERT_TRUE(h.bareStore("Drills")->saveXML("Finishing.drl", documentText("Finishing.drl", "finishing", 3)));
                }
                ASSERT_TRUE(h.bareStore("Drills")->moveItem("Finishing.drl", "Cones"));
                h.settle();
                if (sameSecond) h.runClock();
                const auto kept = mark("finishing", editOnA ? 3 : 2);
                EXPECT_EQ(markAt(h.cloudTree(), "Drills/Cones/Finishing.drl"), kept)
                    << "fssp.log of the settle:\n" << h.lastSettleLog();
                EXPECT_EQ(markAt(h.localTree(), "Drills/Cones/Finishing.drl"), kept)
                    << "fssp.log of the settle:\n" << h.lastSettleLog();
            }};
}

const Case kBothSides[] = {
    // The name written into the session's text by renames away and back is older than B's edit, which stands.
    {"SessionRenamedAwayAndBackOnAEditedOnB", [](Harness& h) {
         h.stopA();
         ASSERT_TRUE(h.bareStore("Sessions")->renameItem("Monday.ses", "Tuesday.ses"));
         ASSERT_TRUE(h.bareStore("Sessions")->renameItem("Tuesday.ses", "Monday.ses"));
         std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // file and cloud times have seconds
         h.editB("Sessions/Monday.ses", documentText("Monday.ses", "monday", 2));
         h.settle();
         EXPECT_EQ(markAt(h.localTree(), "Sessions/Monday.ses"), mark("monday", 2));
     }},
    bothEdit("EditEditBLater", true, 0),
    bothEdit("EditEditALater", false, 0),
    bothEdit("EditEditBLaterServiceAnHourAhead", true, 3600),
    bothEdit("EditEditALaterServiceAnHourAhead", false, 3600),
    bothEdit("EditEditBLaterServiceAnHourBehind", true, -3600),
    bothEdit("EditEditALaterServiceAnHourBehind", false, -3600),
    {"UnsyncedEditOnASurvivesLaterDeleteOnB", [](Harness& h) {
         h.stopA();
         h.writeBehind("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
         std::this_thread::sleep_for(std::chrono::milliseconds(1100));
         h.deleteB("Drills/Finishing.drl");
         h.settle();
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/Finishing.drl"), mark("finishing", 2));
     }},
    {"UnsyncedEditOnBSurvivesLaterDeleteOnA", [](Harness& h) {
         h.stopA();
         h.editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
         std::this_thread::sleep_for(std::chrono::milliseconds(1100));
         ASSERT_TRUE(h.bareStore("Drills")->deleteItem("Finishing.drl"));
         h.settle();
         EXPECT_EQ(markAt(h.localTree(), "Drills/Finishing.drl"), mark("finishing", 2));
     }},
    // The same when A also renames the drill's folder: the cloud stamps the folder's contents with the rename's
    // time, which must not hide B's earlier edit.
    {"UnsyncedEditOnBSurvivesLaterDeleteOnAInAFolderARenamed", [](Harness& h) {
         h.stopA();
         std::this_thread::sleep_for(std::chrono::milliseconds(1100));
         h.editB("Drills/Warm-ups/Rondo.drl", documentText("Rondo.drl", "rondo", 2));
         std::this_thread::sleep_for(std::chrono::milliseconds(1100));
         ASSERT_TRUE(h.bareStore("Drills")->renameItem("Warm-ups", "Openers"));
         ASSERT_TRUE(h.bareStore("Drills")->deleteItem("Openers/Rondo.drl"));
         h.settle();
         const Tree local = h.localTree();
         EXPECT_EQ(markAt(local, "Drills/Openers/Rondo.drl"), mark("rondo", 2))
             << scenario::describe(local) << "fssp.log of the settle:\n" << h.lastSettleLog();
     }},
    // A has a cached listing of Attack; B moves Attack into a folder made after it and A saves a drill into Attack's
    // subfolder before A's next session. The listing of Attack where it is now must not come from that cache, whose
    // items still carry their old paths: the subfolder was not found, went up again as new each session, and the
    // drill never went up.
    {"FolderListedHereMovedOnBThenDrillSavedInItOnA", [](Harness& h) {
         h.createFolderB("Drills/Attack");
         h.createFolderB("Drills/Attack/Wide");
         h.createFolderB("Drills/Zones");
         h.settle();
         ASSERT_TRUE(h.saveA("Drills/Attack/Wide/Cross.drl", documentText("Cross.drl", "cross", 1)));
         h.settle();
         h.moveB("Drills/Attack", "Drills/Zones");
         ASSERT_TRUE(h.saveA("Drills/Attack/Wide/Overlap.drl", documentText("Overlap.drl", "overlap", 1)));
         h.settle();
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/Zones/Attack/Wide/Overlap.drl"), mark("overlap", 1))
             << "fssp.log of the settle:\n" << h.lastSettleLog();
     }},
    {"FolderMovedOnEachSide", [](Harness& h) {
         h.stopA();
         ASSERT_TRUE(h.bareStore("Drills")->moveItem("Warm-ups", "Cones"));
         h.createFolderB("Sessions/Week 1");
         h.moveB("Sessions/Monday.ses", "Sessions/Week 1");
         h.settle();
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/Cones/Warm-ups/Rondo.drl"), mark("rondo", 1));
         EXPECT_EQ(markAt(h.localTree(), "Sessions/Week 1/Monday.ses"), mark("monday", 1));
     }},
    // A rename sends the drill's text: B's edit, which A has not seen, must not be replaced by A's older text; an
    // edit A made after B's goes up with the rename.
    {"RenameOnAAfterEditOnB", [](Harness& h) {
         h.stopA();
         h.editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
         ASSERT_TRUE(h.bareStore("Drills")->renameItem("Finishing.drl", "Shooting.drl"));
         h.settle();
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/Shooting.drl"), mark("finishing", 2))
             << "fssp.log of the settle:\n" << h.lastSettleLog();
     }},
    // The same after A fetched B's edit but its download failed: the journal holds the cloud's time while the copy
    // here is still the older text.
    {"RenameOnAWhileTheDownloadOfAnEditOnBWaits", [](Harness& h) {
         h.fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
                  {"path", scenario::target::DOWNLOAD}, {"times", -1}});
         h.editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
         const std::size_t before = h.fssp().size();
         h.kick();
         ASSERT_TRUE(h.waitFor([&] { return h.sessionEnded(h.fssp().substr(before), "Drills", false); }));
         h.stopA();
         h.clearFaults();
         ASSERT_TRUE(h.bareStore("Drills")->renameItem("Finishing.drl", "Shooting.drl"));
         h.settle();
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/Shooting.drl"), mark("finishing", 2))
             << "fssp.log of the settle:\n" << h.lastSettleLog();
     }},
    editedOnARenamedOnB("EditOnAThenRenameOnB", EditOnB::NONE),
    editedOnARenamedOnB("EditOnBEditOnAThenRenameOnB", EditOnB::BEFORE_A),
    editedOnARenamedOnB("EditOnAEditOnBThenRenameOnB", EditOnB::AFTER_A),
    editedOnARenamedOnB("EditOnAThenRenameOnBUploadFailingOnce", EditOnB::NONE, true),
    editedOnARenamedOnB("EditOnAThenRenameOnBThenRenameOnA", EditOnB::NONE, false, true),
    editedThenMovedOnA("EditOnAThenFolderRenameOnA", "Drills/Warm-ups/Rondo.drl", "Drills/Warm-ups", true, false),
    editedThenMovedOnA("SessionEditOnAThenFolderRenameOnA", "Sessions/Week 1/Tuesday.ses", "Sessions/Week 1", true,
                       false),
    editedThenMovedOnA("EditOnAEditOnBThenFolderRenameOnA", "Drills/Warm-ups/Rondo.drl", "Drills/Warm-ups", true, true),
    editedThenMovedOnA("EditOnAThenMoveOnA", "Drills/Finishing.drl", "Drills/Cones", false, false),
    editedOnBThenMovedOnA("EditOnBThenMoveOnA", false, false),
    editedOnBThenMovedOnA("EditOnBThenMoveOnAInItsSecond", true, false),
    editedOnBThenMovedOnA("EditOnBEditOnAThenMoveOnA", false, true),
    {"EditAndRenameOnAAfterEditOnB", [](Harness& h) {
         h.stopA();
         h.editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
         std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // file and cloud times have seconds
         h.writeBehind("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 3));
         ASSERT_TRUE(h.bareStore("Drills")->renameItem("Finishing.drl", "Shooting.drl"));
         h.settle();
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/Shooting.drl"), mark("finishing", 3));
     }},
    // B moves a drill into a folder A deleted (with what it held): the folder stands again with the drill alone.
    {"MovedIntoAFolderDeletedOnA", [](Harness& h) {
         h.stopA();
         ASSERT_TRUE(h.bareStore("Drills")->deleteItem("Warm-ups"));
         h.moveB("Drills/Finishing.drl", "Drills/Warm-ups");
         h.settle();
         const Tree local = h.localTree(), cloud = h.cloudTree();
         EXPECT_EQ(markAt(local, "Drills/Warm-ups/Finishing.drl"), mark("finishing", 1)) << scenario::describe(local);
         EXPECT_FALSE(cloud.contains("Drills/Warm-ups/Rondo.drl")) << scenario::describe(cloud);
     }},
    deletedThenNameTaken("DeletedThenNameTakenByARename", "Finishing.drl", "Cone.drl", "Drills/Finishing.drl", "cone"),
    deletedThenNameTaken("FolderDeletedThenNameTakenByARename", "Cones", "Warm-ups", "Drills/Cones/Rondo.drl", "rondo"),
    renamedOnBDeletedOnA("FolderRenamedOnBDeletedOnA", "Cones", "Bibs", "Bibs"),
    renamedOnBDeletedOnA("FolderWithContentsRenamedOnBDeletedOnA", "Warm-ups", "Bibs", "Bibs/Rondo.drl"),
    renamedOnBDeletedOnA("DrillRenamedOnBDeletedOnA", "Finishing.drl", "Shooting.drl", "Shooting.drl"),
    renamedOnBDeletedOnA("FolderRenamedOnBDeletedOnAWhileBRenamesADrill", "Cones", "Bibs", "Bibs",
                         [](Harness& h) { h.renameB("Drills/Finishing.drl", "Moved.drl"); }),
    renamedOnBDeletedOnA("FolderWithContentsRenamedOnBDeletedOnAWhileBRenamesADrill", "Warm-ups", "Bibs",
                         "Bibs/Rondo.drl", [](Harness& h) { h.renameB("Drills/Finishing.drl", "Moved.drl"); }),
    renamedOnBDeletedOnA("FolderRenamedOnBDeletedOnAWhileBMovesADrillIntoIt", "Cones", "Bibs", "Bibs/Finishing.drl",
                         [](Harness& h) { h.moveB("Drills/Finishing.drl", "Drills/Bibs"); }),
    renamedOnBDeletedOnA("FolderWithContentsRenamedOnBDeletedOnAWhileBMovesADrillIntoIt", "Warm-ups", "Bibs",
                         "Bibs/Finishing.drl", [](Harness& h) { h.moveB("Drills/Finishing.drl", "Drills/Bibs"); }),
    deletedOnBItsNameTaken("FolderDeletedOnBItsNameTakenByARename",
                           {"Cones", "Warm-ups", "Cones/Rondo.drl", "rondo", std::nullopt}),
    deletedOnBItsNameTaken("FolderDeletedOnBItsNameTakenByARenameThenADrillMovedIn",
                           {"Cones", "Warm-ups", "Cones/Rondo.drl", "rondo", {{"Finishing.drl", "Cones"}}}),
    deletedOnBItsNameTaken("DrillDeletedOnBItsNameTakenByARenameThenADrillMovedIn",
                           {"Finishing.drl", "Cone.drl", "Finishing.drl", "cone", {{"Warm-ups/Rondo.drl", "Cones"}}}),
    folderRenamedAndDeletedOnAWhileBAddsInIt("SessionFolderRenamedAndDeletedOnAWhileBAddsASessionInIt", "Sessions",
                                             "t.ses"),
    folderRenamedAndDeletedOnAWhileBAddsInIt("DrillFolderRenamedAndDeletedOnAWhileBAddsADrillInIt", "Drills", "t.drl"),
    deletedOnBThenOnAWhileFetched("SessionDeletedOnBThenOnAWhileTheChangesAreFetched", "Sessions/Monday.ses",
                                  scenario::target::SESSION_CHANGES),
    deletedOnBThenOnAWhileFetched("DrillDeletedOnBThenOnAWhileTheChangesAreFetched", "Drills/Finishing.drl",
                                  scenario::target::DRILL_CHANGES),
    renamedAndDeletedOnAEditedOnB("SessionRenamedAndDeletedOnAEditedOnB", "Sessions", "Monday.ses", "Tuesday.ses",
                                  "monday"),
    renamedAndDeletedOnAEditedOnB("DrillRenamedAndDeletedOnAEditedOnB", "Drills", "Finishing.drl", "Shooting.drl",
                                  "finishing"),
    movedIntoFolderRenamedOnB("MovedIntoAFolderRenamedOnB", "Bibs"),
    movedIntoFolderRenamedOnB("MovedIntoAFolderRenamedOnBToItsName", "Cones"),
    foldersMovedIntoEachOther("FoldersMovedIntoEachOther", "Warm-ups", "Cones", ""),
    foldersMovedIntoEachOther("FoldersMovedIntoEachOtherTheOtherWay", "Cones", "Warm-ups", ""),
    foldersMovedIntoEachOther("FoldersMovedIntoEachOtherAndRenamedOnA", "Warm-ups", "Cones", "Openers"),
    movedIntoFolderMovedOnAWithADrillMovedIn("MovedOnBIntoAFolderRenamedOnAWithADrillMovedIn", "Openers"),
    movedIntoFolderMovedOnAWithADrillMovedIn("MovedOnBIntoAFolderMovedOnAWithADrillMovedIn", "Blocks/Warm-ups"),
    movedIntoFolderDeletedOnB("MovedIntoAFolderDeletedOnB", false),
    movedIntoFolderDeletedOnB("MovedIntoAFolderDeletedOnBThenDeleted", true),
    {"MoveIntoReadyMadeFolderRefused", [](Harness& h) {
         listWithReadyMade(h);
         const Tree cloud = h.cloudTree();
         EXPECT_FALSE(h.moveA("Drills/Finishing.drl", "Drills/:Passing Pack"));
         h.settle();
         EXPECT_TRUE(h.localTree().contains("Drills/Finishing.drl"));
         EXPECT_EQ(scenario::describe(h.cloudTree()), scenario::describe(cloud));
     }},
    {"ReadyMadeDrillSavedIntoTheLibraryArrivesAsNew", [](Harness& h) {
         listWithReadyMade(h);
         std::optional<std::optional<std::string>> loaded;
         h.storeA("Drills").loadXML(":Passing Pack/Rondo.drl", true, [&](const std::optional<std::string>& t) { loaded = t; });
         ASSERT_TRUE(h.waitFor([&] { return loaded.has_value(); }));
         ASSERT_TRUE(loaded->has_value()) << "the ready-made drill could not be read";
         const std::string text = **loaded;
         ASSERT_TRUE(h.saveA("Drills/Rondo from the pack.drl", text));
         h.settle();
         // A new drill in the cloud, in the form the store's loader keeps (it may repair what the pack sent).
         const Tree cloud = h.cloudTree();
         ASSERT_TRUE(cloud.contains("Drills/Rondo from the pack.drl")) << scenario::describe(cloud);
         EXPECT_EQ(cloud.at("Drills/Rondo from the pack.drl").bytes, h.localTree().at("Drills/Rondo from the pack.drl").bytes);
         EXPECT_NE(cloud.at("Drills/Rondo from the pack.drl").bytes.find("<dril version=\"4\""), std::string::npos);
     }},
    // The service's clock stands still: B's edit carries the very second of A's upload.
    {"EditOnBInTheSecondOfAsUpload", [](Harness& h) {
         h.stopClock();
         ASSERT_TRUE(h.saveA("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2)));
         h.settle();
         ASSERT_EQ(markAt(h.cloudTree(), "Drills/Finishing.drl"), mark("finishing", 2));
         h.editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 3));
         h.runClock();
         h.settle();
         EXPECT_EQ(markAt(h.localTree(), "Drills/Finishing.drl"), mark("finishing", 3))
             << "fssp.log of the settle:\n" << h.lastSettleLog();
     }},
    {"BothRootsChangeInOneRun", [](Harness& h) {
         ASSERT_TRUE(h.saveA("Drills/Cones/Gates.drl", documentText("Gates.drl", "gates", 1)));
         ASSERT_TRUE(h.saveA("Sessions/Tuesday.ses", documentText("Tuesday.ses", "tuesday", 1)));
         h.createDocumentB("Drills/Overload.drl", documentText("Overload.drl", "overload", 1));
         h.createDocumentB("Sessions/Friday.ses", documentText("Friday.ses", "friday", 1));
         h.settle();
     }},
};

// ---- two cloud items of one name: both are kept, the one the service made later under a copy name

// A drill made on B inside a folder given by its cloud id (B's own folder of a name the cloud holds twice).
std::int64_t drillInFolderB(Harness& h, std::int64_t folderId, const char* name, const char* identity) {
    return h.deviceB({{"op", "createDocument"}, {"kind", "drill"}, {"folderId", folderId}, {"name", name},
                      {"xml", documentText(name, identity, 1)}})
        .get<std::int64_t>();
}

// A creates an item whose upload waits while B creates one of the same name: A's item gets the later id.
Case aUploadsLater(const char* name, bool folder) {
    return {name, [folder](Harness& h) {
                h.hold("upload", folder ? "^/api/fs$" : scenario::target::NEW_UPLOAD, false);
                std::int64_t idB = -1;
                if (folder) {
                    ASSERT_TRUE(h.saveA("Drills/Pitch/Cone.drl", documentText("Cone.drl", "cone", 1)));
                    ASSERT_TRUE(h.waitHeld("upload"));
                    idB = h.createFolderB("Drills/Pitch");
                    drillInFolderB(h, idB, "Gates.drl", "gates");
                } else {
                    ASSERT_TRUE(h.saveA("Drills/Cones/Gates.drl", documentText("Gates.drl", "gates-a", 1)));
                    ASSERT_TRUE(h.waitHeld("upload"));
                    idB = h.createDocumentB("Drills/Cones/Gates.drl", documentText("Gates.drl", "gates-b", 1));
                }
                h.release("upload");
                h.settle();
                const Tree local = h.localTree();
                if (folder) {
                    EXPECT_EQ(markAt(local, "Drills/Pitch/Gates.drl"), mark("gates", 1)) << scenario::describe(local);
                    EXPECT_EQ(markAt(local, "Drills/Pitch (1)/Cone.drl"), mark("cone", 1)) << scenario::describe(local);
                    EXPECT_EQ(h.cloudIdOf("Drills/Pitch"), idB);
                } else {
                    EXPECT_EQ(markAt(local, "Drills/Cones/Gates.drl"), mark("gates-b", 1)) << scenario::describe(local);
                    EXPECT_EQ(markAt(local, "Drills/Cones/Gates (1).drl"), mark("gates-a", 1)) << scenario::describe(local);
                    EXPECT_EQ(h.cloudIdOf("Drills/Cones/Gates.drl"), idB);
                }
            }};
}

// A renames a session and edits it (the rename then goes up with the text) onto a name B has just taken: both
// stay, the old name leaves the cloud, and B's later item takes the copy name. When A's last fetch lay in the second
// the session was made, A's next fetch lists its creation again, under the old name: that is no move in the cloud,
// and B's session must not take the row of A's.
Case sessionRenamedAndEditedOnAOntoANameBMade(const char* name, bool creationListedAgain) {
    return {name, [creationListedAgain](Harness& h) {
                const auto idA = h.cloudIdOf("Sessions/Monday.ses");
                h.stopA();
                if (creationListedAgain) {
                    const auto made = h.cloudTree().at("Sessions/Monday.ses").time;
                    store::Store::get_instance()->put("cloud.Sessions.timestamp",
                                                      utils::DateUtils::toRFC3339(utils::DateUtils::dateFromUnix(made)));
                }
                ASSERT_TRUE(h.bareStore("Sessions")->renameItem("Monday.ses", "Friday.ses"));
                ASSERT_TRUE(h.bareStore("Sessions")->saveXML("Friday.ses", documentText("Friday.ses", "monday", 2)));
                const auto idB = h.createDocumentB("Sessions/Friday.ses", documentText("Friday.ses", "friday-b", 1));
                h.settle();
                const Tree local = h.localTree();
                EXPECT_EQ(markAt(local, "Sessions/Friday.ses"), mark("monday", 2))
                    << scenario::describe(local) << "fssp.log of the settle:\n" << h.lastSettleLog();
                EXPECT_EQ(markAt(local, "Sessions/Friday (1).ses"), mark("friday-b", 1)) << scenario::describe(local);
                EXPECT_FALSE(h.cloudTree().contains("Sessions/Monday.ses")) << scenario::describe(h.cloudTree());
                EXPECT_EQ(h.cloudIdOf("Sessions/Friday.ses"), idA);
                EXPECT_EQ(h.cloudIdOf("Sessions/Friday (1).ses"), idB);
            }};
}

// B deletes a session and gives another one its name before A's next fetch. A's copy, moved aside to make room, is
// never renamed in the cloud (where it is gone): unchanged here, it goes with B's deletion; edited here (A's engine
// stopped meanwhile), it goes up again beside B's, and each device's text stands.
Case sessionDeletedOnBAndAnotherRenamedToItsName(const char* name, bool editedOnA) {
    return {name, [editedOnA](Harness& h) {
                h.createDocumentB("Sessions/Tuesday.ses", documentText("Tuesday.ses", "tuesday", 1));
                h.settle();
                if (editedOnA) {
                    h.stopA();
                    h.writeBehind("Sessions/Monday.ses", documentText("Monday.ses", "monday", 2));
                }
                h.deleteB("Sessions/Monday.ses");
                h.renameB("Sessions/Tuesday.ses", "Monday.ses");
                h.settle();
                const Tree local = h.localTree();
                std::vector<std::optional<std::pair<std::string, int>>> sessions;
                for (const auto& [path, item] : local)
                    if (path.starts_with("Sessions/")) sessions.push_back(markAt(local, path));
                EXPECT_EQ(markAt(local, "Sessions/Monday.ses"), mark("tuesday", 1)) << scenario::describe(local);
                EXPECT_EQ(sessions.size(), editedOnA ? 2u : 1u) << scenario::describe(local);
                EXPECT_EQ(std::count(sessions.begin(), sessions.end(), mark("monday", 2)), editedOnA ? 1 : 0);
            }};
}

// B makes a document while A (engines stopped) renames another one onto its name and deletes it: B's comes down, and
// the deleted one, which the cloud still holds under its old name, leaves the cloud. A's deletion waits at the new
// name, its move marks naming the old one: B's row would replace it and the deleted one stay in the cloud for good,
// so the deletion goes back to the old name first, from where its removal goes up. `renameSent`: B makes its
// document while A's rename is on its way, past A's look at the name, and A deletes the renamed one before the next
// session decides B's: the cloud holds both under the new name, and the deletion's row is there. The deleted one
// still leaves it: its removal goes up first, and B's comes down in a follow-up session.
Case renamedOntoANameBMadeThenDeleted(const char* name, const std::string& root, const char* file, const char* newName,
                                      bool renameSent = false) {
    return {name, [=](Harness& h) {
                h.stopA();
                const auto makeOnB = [&] {
                    return h.createDocumentB(root + "/" + newName, documentText(newName, "made-on-b", 1));
                };
                auto idB = renameSent ? -1 : makeOnB();
                ASSERT_TRUE(h.bareStore(root)->renameItem(file, newName));
                if (renameSent) {
                    const bool drills = root == "Drills";
                    h.hold("rename", drills ? "^/api/drills/\\d+$" : "^/api/session/\\d+$", false);
                    h.kick();
                    ASSERT_TRUE(h.waitHeld("rename"));
                    idB = makeOnB();
                    h.hold("fetch", drills ? scenario::target::DRILL_CHANGES : scenario::target::SESSION_CHANGES, false);
                    h.release("rename");
                    ASSERT_TRUE(h.waitHeld("fetch"));
                    ASSERT_TRUE(h.deleteA(root + "/" + newName));
                    h.release("fetch");
                } else {
                    ASSERT_TRUE(h.bareStore(root)->deleteItem(newName));
                }
                h.settle();
                const Tree cloud = h.cloudTree();
                EXPECT_FALSE(cloud.contains(root + "/" + file)) << scenario::describe(cloud) << h.lastSettleLog();
                EXPECT_EQ(markAt(h.localTree(), root + "/" + newName), mark("made-on-b", 1));
                EXPECT_EQ(cloud.contains(root + "/" + newName) ? cloud.at(root + "/" + newName).cloudId : -1, idB);
            }};
}

// B makes a document at the name A renames another one to, after A's session has fetched the changes and before it
// sends the rename: the cloud would take the rename and hold both under one name. Each survives, in the cloud and
// here, under a name of its own, and A's renamed one keeps its cloud id. `replaced`: as that session ends, A deletes
// the renamed one and makes a new document of that name on disk: B's text is not overwritten by it, the deleted one
// does not come back, and the new one and B's stand once each. A `newName` with a folder ("Cones/Finishing.drl") is
// a move of the document into that folder, where B makes one of its name.
Case renamedOntoANameBMadeAfterTheFetch(const char* name, const std::string& root, const char* file,
                                        const char* identity, const char* newName, bool replaced = false) {
    return {name, [=](Harness& h) {
                const std::string path = root + "/" + newName;
                const std::string folder = path.substr(0, path.rfind('/'));
                if (replaced) h.useSimulatedClock();
                const auto idA = h.cloudIdOf(root + "/" + file);
                Harness::FlagKeptAtSessionEnd keep(h, root, "CV2: MOVE CLOUD QUEUE");
                Harness::PausedAtStep pause(root, "moveQueue");
                ASSERT_TRUE(folder == root ? h.renameA(root + "/" + file, newName) : h.moveA(root + "/" + file, folder));
                h.kick();
                ASSERT_TRUE(h.waitFor([&] { return pause.reached(); }));
                const auto idB = h.createDocumentB(path, documentText(path.substr(folder.size() + 1), "made-on-b", 1));
                pause.go();
                ASSERT_TRUE(keep.waitKept());
                {
                    Harness::SessionsHeld held(h, std::adopt_lock);
                    // Parted before it went up: a pair the cloud holds is parted only once a fetch lists it.
                    h.cloudTree();
                    EXPECT_EQ(h.twiceInTheCloud(), std::vector<std::string>{});
                    if (replaced) {
                        ASSERT_TRUE(h.deleteA(path));
                        h.advanceClock(2);
                        h.writeBehind(path, documentText(newName, "made-again-on-a", 1));
                        h.advanceClock(1);
                    }
                }
                h.settle();
                h.stopA();   // before the hooks go
                const Tree local = h.localTree(), cloud = h.cloudTree();
                std::map<std::int64_t, std::string> cloudNames;
                std::map<std::pair<std::string, int>, int> marks;
                for (const auto& [at, item] : cloud) cloudNames[item.cloudId] = at;
                for (const auto& [at, item] : local)
                    if (at.starts_with(root + "/"))
                        if (const auto m = markAt(local, at)) ++marks[*m];
                ASSERT_TRUE(cloudNames.contains(idB)) << scenario::describe(cloud) << h.lastSettleLog();
                EXPECT_EQ(markAt(local, cloudNames[idB]), mark("made-on-b", 1)) << scenario::describe(local);
                EXPECT_EQ(marks[mark("made-on-b", 1)], 1) << scenario::describe(local);
                if (replaced) {
                    EXPECT_EQ(marks[mark(identity, 1)], 0) << scenario::describe(local);
                    EXPECT_EQ(marks[mark("made-again-on-a", 1)], 1) << scenario::describe(local);
                } else {
                    ASSERT_TRUE(cloudNames.contains(idA)) << scenario::describe(cloud) << h.lastSettleLog();
                    EXPECT_NE(cloudNames[idA], root + "/" + file) << scenario::describe(cloud);
                    EXPECT_EQ(markAt(local, cloudNames[idA]), mark(identity, 1)) << scenario::describe(local);
                }
            }};
}

// The same, with a new document made on disk at the new name after the deletion: B's document and A's new one meet
// at that name, and the deleted one still leaves the cloud from its old name instead of its deletion's row being
// taken by B's and the deleted one staying in the cloud, unknown here. Both texts stay.
Case renamedOntoANameBMadeThenDeletedAndMadeAgain(const char* name, const std::string& root, const char* file,
                                                  const char* newName) {
    return {name, [=](Harness& h) {
                h.stopA();
                h.createDocumentB(root + "/" + newName, documentText(newName, "made-on-b", 1));
                ASSERT_TRUE(h.bareStore(root)->renameItem(file, newName));
                ASSERT_TRUE(h.bareStore(root)->deleteItem(newName));
                h.writeBehind(root + "/" + newName, documentText(newName, "made-again-on-a", 1));
                h.settle();
                const Tree local = h.localTree(), cloud = h.cloudTree();
                EXPECT_FALSE(cloud.contains(root + "/" + file)) << scenario::describe(cloud) << h.lastSettleLog();
                std::map<std::pair<std::string, int>, int> marks;
                for (const auto& [at, item] : local)
                    if (const auto m = markAt(local, at)) ++marks[*m];
                EXPECT_EQ(marks[mark("made-on-b", 1)], 1) << scenario::describe(local);
                EXPECT_EQ(marks[mark("made-again-on-a", 1)], 1) << scenario::describe(local);
            }};
}

// Uploaded, then renamed here, edited and deleted before the next session, a new document made at its first name,
// while B makes one at the name it took: the deleted one still leaves the cloud, instead of B's taking the
// deletion's row and the new one here going up beside the deleted one under one name.
Case renamedEditedThenDeletedAndMadeAgain(const char* name, const std::string& root, const char* file,
                                          const char* newName) {
    return {name, [=](Harness& h) {
                const std::string first = root + "/" + file, second = root + "/" + newName;
                ASSERT_TRUE(h.saveA(first, documentText(file, "first-on-a", 1)));
                // All of it before the next session's fetch, which lists the upload with B's document.
                const bool drills = root == "Drills";
                h.hold("upload", scenario::target::NEW_UPLOAD, true);
                h.kick();
                ASSERT_TRUE(h.waitHeld("upload"));
                h.hold("fetch", drills ? scenario::target::DRILL_CHANGES : scenario::target::SESSION_CHANGES, false);
                const std::size_t before = h.fssp().size();
                h.release("upload");
                // A kick while the upload's session runs would be taken by it: the next one is asked for after.
                ASSERT_TRUE(h.waitFor([&] {
                    return h.fssp().find("] SESSION END " + h.library() + "/" + root, before) != std::string::npos;
                }));
                h.kick();
                ASSERT_TRUE(h.waitHeld("fetch"));
                ASSERT_TRUE(h.renameA(first, newName));
                ASSERT_TRUE(h.saveA(second, documentText(newName, "first-on-a", 2)));
                h.createDocumentB(second, documentText(newName, "made-on-b", 1));
                ASSERT_TRUE(h.deleteA(second));
                h.writeBehind(first, documentText(file, "made-again-on-a", 1));
                h.release("fetch");
                h.settle();
                h.expectConverged();
                const Tree local = h.localTree();
                std::map<std::pair<std::string, int>, int> marks;
                for (const auto& [at, item] : local)
                    if (const auto m = markAt(local, at)) ++marks[*m];
                EXPECT_EQ(marks[mark("made-on-b", 1)], 1) << scenario::describe(local);
                EXPECT_EQ(marks[mark("made-again-on-a", 1)], 1) << scenario::describe(local);
                EXPECT_EQ(marks[mark("first-on-a", 1)] + marks[mark("first-on-a", 2)], 0) << scenario::describe(local);
            }};
}

// The same with a folder and what it holds: B makes an empty folder while A renames one onto its name and deletes
// it. B's comes down, and the deleted one leaves the cloud with its drill, instead of B's folder's row taking the
// deletion's place and the deleted folder staying in the cloud, unknown here.
Case folderRenamedOntoANameBMadeThenDeleted(const char* name) {
    return {name, [](Harness& h) {
                h.stopA();
                const auto idB = h.createFolderB("Drills/Openers");
                ASSERT_TRUE(h.bareStore("Drills")->renameItem("Warm-ups", "Openers"));
                ASSERT_TRUE(h.bareStore("Drills")->deleteItem("Openers"));
                h.settle();
                const Tree local = h.localTree(), cloud = h.cloudTree();
                EXPECT_FALSE(cloud.contains("Drills/Warm-ups")) << scenario::describe(cloud) << h.lastSettleLog();
                EXPECT_FALSE(cloud.contains("Drills/Warm-ups/Rondo.drl")) << scenario::describe(cloud);
                EXPECT_EQ(cloud.contains("Drills/Openers") ? cloud.at("Drills/Openers").cloudId : -1, idB);
                EXPECT_TRUE(local.contains("Drills/Openers")) << scenario::describe(local);
            }};
}

// A document B deleted was edited here meanwhile (it goes up again as a new one); B then renamed another one onto its
// name, and A (engines stopped) deleted that one before B's rename was ever decided. The rename is the later change,
// so the renamed one comes back at its cloud name, and A's edit, not in the cloud yet, steps aside to a copy name
// first: kept at its old place, the deletion's row would find nothing there and forget the cloud's document, while
// A's edit went up beside it under the same name.
Case renamedOntoTheNameOfAnEditKeptOverADeletion(const char* name, const std::string& root, const char* file,
                                                 const char* identity, const char* other, const char* copyName) {
    return {name, [=](Harness& h) {
                const std::string path = root + "/" + other;
                const std::string copy = root + "/" + copyName;
                h.createDocumentB(path, documentText(other, "other", 1));
                h.settle();
                h.stopA();
                h.deleteB(path);
                h.writeBehind(path, documentText(other, "other", 2));
                // The rename is a second later than the sync that A's deletion keeps as its time.
                const double now = std::floor(h.serviceNow());
                ASSERT_TRUE(h.waitFor([&] { return h.serviceNow() >= now + 1; }));
                const auto renamed = h.cloudIdOf(root + "/" + file);
                h.renameB(root + "/" + file, other);
                ASSERT_TRUE(h.bareStore(root)->deleteItem(file));
                h.settle();
                const Tree local = h.localTree(), cloud = h.cloudTree();
                EXPECT_EQ(cloud.contains(path) ? cloud.at(path).cloudId : -1, renamed)
                    << scenario::describe(cloud) << h.lastSettleLog();
                EXPECT_EQ(markAt(local, path), mark(identity, 1)) << scenario::describe(local);
                EXPECT_EQ(markAt(local, copy), mark("other", 2)) << scenario::describe(local);
            }};
}

const Case kNamePairs[] = {
    renamedOntoTheNameOfAnEditKeptOverADeletion("DrillRenamedOntoTheNameOfAnEditKeptOverADeletion", "Drills",
                                                "Finishing.drl", "finishing", "Openers.drl", "Openers (1).drl"),
    renamedOntoTheNameOfAnEditKeptOverADeletion("SessionRenamedOntoTheNameOfAnEditKeptOverADeletion", "Sessions",
                                                "Monday.ses", "monday", "Friday.ses", "Friday (1).ses"),
    renamedOntoANameBMadeThenDeleted("DrillRenamedOntoANameBMadeThenDeleted", "Drills", "Finishing.drl", "Openers.drl"),
    renamedOntoANameBMadeThenDeleted("SessionRenamedOntoANameBMadeThenDeleted", "Sessions", "Monday.ses", "Friday.ses"),
    renamedOntoANameBMadeThenDeleted("DrillRenamedOntoANameBMadeThenDeletedOnceTheRenameWent", "Drills", "Finishing.drl",
                                     "Openers.drl", true),
    renamedOntoANameBMadeThenDeleted("SessionRenamedOntoANameBMadeThenDeletedOnceTheRenameWent", "Sessions",
                                     "Monday.ses", "Friday.ses", true),
    renamedOntoANameBMadeThenDeletedAndMadeAgain("DrillRenamedOntoANameBMadeThenDeletedAndMadeAgain", "Drills",
                                                 "Finishing.drl", "Openers.drl"),
    renamedOntoANameBMadeThenDeletedAndMadeAgain("SessionRenamedOntoANameBMadeThenDeletedAndMadeAgain", "Sessions",
                                                 "Monday.ses", "Friday.ses"),
    renamedEditedThenDeletedAndMadeAgain("DrillRenamedEditedThenDeletedAndMadeAgain", "Drills", "Passing.drl",
                                         "Crossing.drl"),
    renamedOntoANameBMadeAfterTheFetch("DrillRenamedOntoANameBMadeAfterTheFetch", "Drills", "Finishing.drl",
                                       "finishing", "Openers.drl"),
    renamedOntoANameBMadeAfterTheFetch("SessionRenamedOntoANameBMadeAfterTheFetch", "Sessions", "Monday.ses",
                                       "monday", "Friday.ses"),
    renamedOntoANameBMadeAfterTheFetch("DrillMovedOntoANameBMadeAfterTheFetch", "Drills", "Finishing.drl",
                                       "finishing", "Cones/Finishing.drl"),
    renamedOntoANameBMadeAfterTheFetch("DrillRenamedOntoANameBMadeAfterTheFetchThenReplaced", "Drills",
                                       "Finishing.drl", "finishing", "Openers.drl", true),
    renamedOntoANameBMadeAfterTheFetch("SessionRenamedOntoANameBMadeAfterTheFetchThenReplaced", "Sessions",
                                       "Monday.ses", "monday", "Friday.ses", true),
    folderRenamedOntoANameBMadeThenDeleted("FolderRenamedOntoANameBMadeThenDeleted"),
    {"FolderMadeOnBWhereASyncedOne", [](Harness& h) {
         const auto idA = h.cloudIdOf("Drills/Warm-ups");
         const auto idB = h.createFolderB("Drills/Warm-ups");
         drillInFolderB(h, idB, "Gates.drl", "gates");
         h.settle();
         const Tree local = h.localTree();
         EXPECT_EQ(markAt(local, "Drills/Warm-ups/Rondo.drl"), mark("rondo", 1)) << scenario::describe(local);
         EXPECT_EQ(markAt(local, "Drills/Warm-ups (1)/Gates.drl"), mark("gates", 1)) << scenario::describe(local);
         EXPECT_EQ(h.cloudIdOf("Drills/Warm-ups"), idA);
         EXPECT_EQ(h.cloudIdOf("Drills/Warm-ups (1)"), idB);
     }},
    {"DrillMadeOnBWhereASyncedOne", [](Harness& h) {
         const auto idA = h.cloudIdOf("Drills/Finishing.drl");
         const auto idB = h.createDocumentB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing-b", 1));
         h.settle();
         const Tree local = h.localTree();
         EXPECT_EQ(markAt(local, "Drills/Finishing.drl"), mark("finishing", 1)) << scenario::describe(local);
         EXPECT_EQ(markAt(local, "Drills/Finishing (1).drl"), mark("finishing-b", 1)) << scenario::describe(local);
         EXPECT_EQ(h.cloudIdOf("Drills/Finishing.drl"), idA);
         EXPECT_EQ(h.cloudIdOf("Drills/Finishing (1).drl"), idB);
     }},
    // A moves a folder into one where B made a folder of its name before the move reached the cloud.
    {"FolderMovedOnAIntoOneWhereBMadeItsName", [](Harness& h) {
         h.stopA();
         const auto idA = h.cloudIdOf("Drills/Cones");
         ASSERT_TRUE(h.bareStore("Drills")->moveItem("Cones", "Warm-ups"));
         const auto idB = h.createFolderB("Drills/Warm-ups/Cones");
         h.settle();
         const Tree cloud = h.cloudTree();
         EXPECT_FALSE(cloud.contains("Drills/Cones")) << scenario::describe(cloud);
         EXPECT_EQ(h.cloudIdOf("Drills/Warm-ups/Cones"), idA);
         EXPECT_EQ(h.cloudIdOf("Drills/Warm-ups/Cones (1)"), idB);
     }},
    aUploadsLater("FolderUploadedByAAfterBMadeOne", true),
    // A session that removes a drill B deleted leaves the download of B's new folder to the next one; A makes a
    // folder of that name in between: it is B's folder, not a second one beside it.
    {"FolderMadeOnAWhileBsOfItsNameWaitsForItsDownload", [](Harness& h) {
         const auto idB = h.createFolderB("Drills/Pitch");
         h.deleteB("Drills/Finishing.drl");
         // A's fetch comes a second later: the time it stores is past both changes, which are not listed again.
         const double changed = std::floor(h.serviceNow());
         ASSERT_TRUE(h.waitFor([&] { return h.serviceNow() >= changed + 1; }));
         auto& timing = utils::FileSystem::timing();
         const double pause = std::exchange(timing.pause, 0.5);   // the removal's phase outlasts the hold's arming
         const std::size_t from = h.fssp().size();
         {
             // Its own fetch, not folder changes a Sessions session kept for it (those may be older than B's).
             Harness::SessionsHeld held(h);
             std::lock_guard lock(utils::fetch::Bookkeeping::cacheMutex());
             utils::fetch::Bookkeeping::cacheOf("Drills").clear();
             h.storeA("Drills").set_needsSync(true);
         }
         ASSERT_TRUE(h.waitFor([&] { return h.fssp().find("remove local items: 1", from) != std::string::npos; }));
         // The next session finds the folder's row with nothing here and looks for the folder in the cloud.
         h.hold("listing", scenario::target::LISTING, false);
         ASSERT_TRUE(h.waitHeld("listing"));
         timing.pause = pause;
         ASSERT_FALSE(h.localTree().contains("Drills/Pitch")) << scenario::describe(h.localTree());
         ASSERT_TRUE(h.createFolderA("Drills/Pitch"));
         h.release("listing");
         h.settle();
         EXPECT_EQ(h.cloudIdOf("Drills/Pitch"), idB);
         EXPECT_FALSE(h.cloudTree().contains("Drills/Pitch (1)")) << scenario::describe(h.cloudTree());
     }},
    aUploadsLater("DrillUploadedByAAfterBMadeOne", false),
    // The rename that parts them is cut off once: the session fails, the next one parts them.
    {"RenameDroppedWhilePartingFolders", [](Harness& h) {
         h.fault({{"action", "dropBeforeStatus"}, {"path", "^/api/fs$"}, {"methods", scenario::Json::array({"PATCH"})}});
         h.createFolderB("Drills/Cones");
         h.settle();
         EXPECT_TRUE(h.localTree().contains("Drills/Cones (1)")) << scenario::describe(h.localTree());
     }},
    sessionDeletedOnBAndAnotherRenamedToItsName("SessionDeletedOnBAndAnotherRenamedToItsName", false),
    sessionDeletedOnBAndAnotherRenamedToItsName("SessionEditedOnADeletedOnBAndAnotherRenamedToItsName", true),
    sessionRenamedAndEditedOnAOntoANameBMade("SessionRenamedAndEditedOnAOntoANameBMade", false),
    sessionRenamedAndEditedOnAOntoANameBMade("SessionRenamedAndEditedOnAOntoANameBMadeInItsCreationsSecond", true),
};

// ---- interrupted transfers

// A new drill's upload is made but its answer lost, and the coach renames the drill before any later session: the
// cloud's copy is renamed, not left as a second drill. The engine looks for it at once; when that listing fails too,
// the next session finds it by its text. Edited too before that session (its fetch held meanwhile): it is found by
// the text the lost upload sent from the place the cloud's copy stands at, and the edit goes up after the rename.
Case uploadAnswerLostThenRenamed(const char* name, bool listingFails, bool editedToo = false) {
    return {name, [listingFails, editedToo](Harness& h) {
                auto& timing = utils::FileSystem::timing();
                const auto retry = std::make_pair(timing.retryFirst, timing.retryMax);
                timing.retryFirst = timing.retryMax = 600;   // the next session is the one the rename asks for
                h.fault({{"action", "dropAfterStatus"}, {"path", "^/api/drills\\?"}});
                if (listingFails) h.fault({{"action", "dropBeforeStatus"}, {"path", scenario::target::LISTING}});
                const std::size_t from = h.fssp().size();
                ASSERT_TRUE(h.saveA("Drills/Cone.drl", documentText("Cone.drl", "cone", 1)));
                ASSERT_TRUE(h.waitFor([&] { return h.sessionEnded(h.fssp().substr(from), "Drills", false); }));
                std::tie(timing.retryFirst, timing.retryMax) = retry;
                if (editedToo) h.hold("changes", scenario::target::DRILL_CHANGES, false);
                ASSERT_TRUE(h.renameA("Drills/Cone.drl", "Gates.drl"));
                if (editedToo) {
                    ASSERT_TRUE(h.waitHeld("changes"));
                    ASSERT_TRUE(h.saveA("Drills/Gates.drl", documentText("Gates.drl", "cone", 2)));
                    h.release("changes");
                }
                h.settle();
                const Tree cloud = h.cloudTree();
                EXPECT_FALSE(cloud.contains("Drills/Cone.drl")) << scenario::describe(cloud) << h.lastSettleLog();
                EXPECT_EQ(markAt(cloud, "Drills/Gates.drl"), mark("cone", editedToo ? 2 : 1));
                EXPECT_FALSE(h.localTree().contains("Drills/Cone.drl")) << scenario::describe(h.localTree());
            }};
}

// A new document made at `path` goes up; the service makes it and its answer is lost once `meanwhile` has acted,
// the copy not found in the cloud's folder at once either. Returns when that session has ended. `later`: seconds of
// the simulated clock between the save and the upload, which the cloud's copy then is later than.
void loseTheAnswerOfANewUpload(Harness& h, const std::string& path, const std::function<void()>& meanwhile,
                               double later = 0) {
    const bool drill = path.ends_with(".drl");
    h.fault({{"action", "hold"}, {"name", "upload"}, {"path", drill ? "^/api/drills\\?" : "^/api/session\\?"},
             {"after", true}, {"then", "dropAfterStatus"}});
    h.fault({{"action", "dropBeforeStatus"}, {"path", scenario::target::LISTING}});
    const std::size_t before = h.fssp().size();
    h.writeBehind(path, documentText(path.substr(path.rfind('/') + 1), "cone", 1));
    if (later > 0) h.advanceClock(later);
    h.kick();
    ASSERT_TRUE(h.waitHeld("upload"));
    meanwhile();
    h.release("upload");
    ASSERT_TRUE(h.waitFor([&] { return h.sessionEnded(h.fssp().substr(before), drill ? "Drills" : "Sessions", false); }));
}

// The same, the coach renaming it while the upload is under way (the service has made it, its answer is then lost):
// the text the lost upload sent can no longer be read from where it was sent. A session's rename writes its new name
// into its text, so that no document here held the cloud copy's bytes, and the copy came down as a second session.
Case uploadAnswerLostRenamedMeanwhile(const char* name, const char* from, const char* to) {
    return {name, [from, to](Harness& h) {
                auto& timing = utils::FileSystem::timing();
                const auto retry = std::make_pair(timing.retryFirst, timing.retryMax);
                timing.retryFirst = timing.retryMax = 600;   // the next session is the one the rename asks for
                loseTheAnswerOfANewUpload(h, from, [&] { ASSERT_TRUE(h.renameA(from, to)); });
                std::tie(timing.retryFirst, timing.retryMax) = retry;
                if (::testing::Test::HasFatalFailure()) return;
                h.clearFaults();
                h.settle();
                const std::string renamed = std::string(from).substr(0, std::string(from).rfind('/') + 1) + to;
                for (const Tree& tree : {h.cloudTree(), h.localTree()}) {
                    EXPECT_FALSE(tree.contains(from)) << scenario::describe(tree) << h.lastSettleLog();
                    EXPECT_EQ(markAt(tree, renamed), mark("cone", 1)) << scenario::describe(tree);
                }
            }};
}

// The edit stands at the path on both sides, and the text it was made over nowhere.
void expectTheEditAloneAt(Harness& h, const char* path) {
    for (const Tree& tree : {h.cloudTree(), h.localTree()}) {
        EXPECT_EQ(markAt(tree, path), mark("cone", 2)) << scenario::describe(tree) << h.lastSettleLog();
        for (const auto& [at, entry] : tree)
            if (at != path) EXPECT_NE(markAt(tree, at), mark("cone", 1)) << scenario::describe(tree);
    }
}

// The same, the coach editing it while the upload is under way: the failure comes after the edit, yet the cloud's
// copy holds what went up, this device's own text the edit was made over. It is no change made there: the edit goes
// up over it, and no copy of it is kept.
Case uploadAnswerLostEditedMeanwhile(const char* name, const char* path) {
    return {name, [path](Harness& h) {
                const std::string item = std::string(path).substr(std::string(path).rfind('/') + 1);
                loseTheAnswerOfANewUpload(h, path, [&] { h.writeBehind(path, documentText(item, "cone", 2)); });
                if (::testing::Test::HasFatalFailure()) return;
                h.clearFaults();
                h.settle();
                h.expectConverged();
                expectTheEditAloneAt(h, path);
            }};
}

// The same, the coach editing it once the next session has decided to take the cloud's copy, the same text as here
// but later, before that download is made: the edit was made over the cloud's text, which is no text of the other
// side's to keep beside it.
Case uploadAnswerLostEditedBeforeItsCopyComesDown(const char* name, const char* path) {
    return {name, [path](Harness& h) {
                const std::string item = std::string(path).substr(std::string(path).rfind('/') + 1);
                h.useSimulatedClock();
                loseTheAnswerOfANewUpload(h, path, [] {}, 2);
                if (::testing::Test::HasFatalFailure()) return;
                h.clearFaults();
                {
                    Harness::PausedAtStep pause(scenario::rootOf(path), "updateCloudActionsByDatabase");
                    h.kick();
                    ASSERT_TRUE(h.waitFor([&] { return pause.reached(); }));
                    h.writeBehind(path, documentText(item, "cone", 2));
                    pause.go();
                    h.settle();
                }
                h.expectConverged();
                expectTheEditAloneAt(h, path);
            }};
}

// A document edited here and then renamed goes up in the rename, which sends its text: the service makes it, its
// answer is lost, and the coach edits the document again meanwhile. The cloud's copy, later than the last sync, holds
// this device's own text that the new edit was made over; it is no change of the other side's to keep beside it.
Case renameAnswerLostEditedMeanwhile(const char* name, const char* from, const char* to, const char* byId) {
    return {name, [=](Harness& h) {
                const std::string dir = std::string(from).substr(0, std::string(from).rfind('/') + 1);
                const std::string renamed = dir + to;
                const std::string item = std::string(from).substr(dir.size());
                h.useSimulatedClock();
                h.writeBehind(from, documentText(item, "cone", 1));
                h.settle();
                h.advanceClock(2);
                h.fault({{"action", "hold"}, {"name", "rename"}, {"path", byId}, {"after", true},
                         {"then", "dropAfterStatus"}});
                h.writeBehind(from, documentText(item, "cone", 2));
                const std::size_t before = h.fssp().size();
                ASSERT_TRUE(h.renameA(from, to));
                ASSERT_TRUE(h.waitHeld("rename"));
                h.advanceClock(2);
                h.writeBehind(renamed, documentText(to, "cone", 3));
                h.release("rename");
                ASSERT_TRUE(h.waitFor([&] { return h.sessionEnded(h.fssp().substr(before), scenario::rootOf(from), false); }));
                h.clearFaults();
                h.settle();
                h.expectConverged();
                for (const Tree& tree : {h.cloudTree(), h.localTree()}) {
                    EXPECT_FALSE(tree.contains(from)) << scenario::describe(tree) << h.lastSettleLog();
                    EXPECT_EQ(markAt(tree, renamed), mark("cone", 3)) << scenario::describe(tree);
                    for (const auto& [at, entry] : tree)
                        if (at != renamed) EXPECT_NE(markAt(tree, at), mark("cone", 2)) << scenario::describe(tree);
                }
            }};
}

// A move or rename answered as done in a form the service never sends (a time that is no number) was perhaps never
// made: it is sent again in a later session rather than taken as done, and the item keeps its cloud id.
Case moveAnsweredMalformed(const char* name, const char* path, const char* method, const char* from, const char* to,
                           bool rename) {
    return {name, [=](Harness& h) {
                const auto id = h.cloudIdOf(from);
                h.fault({{"action", "reply"}, {"status", 200},
                         {"body", R"({"Success":true,"Data":{"Id":"seven","CurrentDateTimeUnix":"soon","LastModifiedDateUnix":"late"}})"},
                         {"contentType", "application/json; charset=utf-8"}, {"path", path},
                         {"methods", scenario::Json::array({method})}});
                const std::string item = std::string(from).substr(std::string(from).rfind('/') + 1);
                const std::string at = rename ? std::string(from).substr(0, std::string(from).rfind('/') + 1) + to
                                              : std::string(to) + "/" + item;
                ASSERT_TRUE(rename ? h.renameA(from, to) : h.moveA(from, to));
                h.settle();
                const Tree cloud = h.cloudTree();
                EXPECT_FALSE(cloud.contains(from)) << scenario::describe(cloud) << h.lastSettleLog();
                EXPECT_EQ(h.cloudIdOf(at), id);
                EXPECT_EQ(h.countRequests(method, path), 2);
            }};
}

// A folder deleted here and made again under its name before the removal reached the cloud is that cloud folder
// again: neither a second cloud folder of the name beside it, nor the deleted contents left in it.
Case folderDeletedAndMadeAgain(const char* name, const char* folder) {
    return {name, [=](Harness& h) {
                const auto id = h.cloudIdOf(folder);
                h.fault({{"action", "truncate"}, {"path", scenario::target::SERVER_TIME}});
                const std::size_t from = h.fssp().size();
                ASSERT_TRUE(h.deleteA(folder));
                ASSERT_TRUE(h.waitFor([&] { return h.sessionEnded(h.fssp().substr(from), "Drills", false); }));
                ASSERT_TRUE(h.createFolderA(folder));
                h.clearFaults();
                h.settle();
                const Tree cloud = h.cloudTree();
                EXPECT_EQ(h.cloudIdOf(folder), id) << scenario::describe(cloud) << h.lastSettleLog();
                for (const auto& [path, item] : cloud)
                    EXPECT_FALSE(path.starts_with(std::string(folder) + "/")) << path << " is left in the cloud";
            }};
}

const Case kInterrupted[] = {
    moveAnsweredMalformed("FolderMoveAnsweredMalformed", scenario::target::FOLDER_MOVE, "POST", "Drills/Cones",
                          "Drills/Warm-ups", false),
    moveAnsweredMalformed("DrillRenameAnsweredMalformed", scenario::target::DRILL_BY_ID, "PUT", "Drills/Finishing.drl",
                          "Shooting.drl", true),
    {"UploadDroppedBeforeTheServiceHandledIt", [](Harness& h) {
         h.fault({{"action", "dropBeforeStatus"}, {"path", "^/api/drills\\?"}});
         ASSERT_TRUE(h.saveA("Drills/Cone.drl", documentText("Cone.drl", "cone", 1)));
         h.settle();
     }},
    {"UploadDroppedAfterTheServiceHandledIt", [](Harness& h) {
         h.fault({{"action", "dropAfterStatus"}, {"path", "^/api/drills\\?"}});
         ASSERT_TRUE(h.saveA("Drills/Cone.drl", documentText("Cone.drl", "cone", 1)));
         h.settle();
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/Cone.drl"), mark("cone", 1));
     }},
    uploadAnswerLostThenRenamed("UploadDroppedAfterTheServiceHandledItThenRenamed", false),
    uploadAnswerLostThenRenamed("UploadDroppedAfterTheServiceHandledItThenRenamedListingFailing", true),
    uploadAnswerLostThenRenamed("UploadDroppedAfterTheServiceHandledItThenRenamedAndEditedListingFailing", true, true),
    uploadAnswerLostRenamedMeanwhile("NewDrillRenamedWhileItsAnswerIsLostListingFailing", "Drills/Cone.drl", "Gates.drl"),
    uploadAnswerLostRenamedMeanwhile("NewSessionRenamedWhileItsAnswerIsLostListingFailing", "Sessions/t.ses", "s.ses"),
    uploadAnswerLostEditedMeanwhile("NewDrillEditedWhileItsAnswerIsLostListingFailing", "Drills/Cone.drl"),
    uploadAnswerLostEditedMeanwhile("NewSessionEditedWhileItsAnswerIsLostListingFailing", "Sessions/t.ses"),
    renameAnswerLostEditedMeanwhile("DrillRenameEditedWhileItsAnswerIsLost", "Drills/Cone.drl", "Gates.drl",
                                    scenario::target::DRILL_BY_ID),
    renameAnswerLostEditedMeanwhile("SessionRenameEditedWhileItsAnswerIsLost", "Sessions/t.ses", "u.ses",
                                    "^/api/session/\\d+"),
    uploadAnswerLostEditedBeforeItsCopyComesDown("NewDrillEditedBeforeTheCloudsCopyOfItComesDown", "Drills/Cone.drl"),
    uploadAnswerLostEditedBeforeItsCopyComesDown("NewSessionEditedBeforeTheCloudsCopyOfItComesDown", "Sessions/t.ses"),
    // A new drill is renamed, while its upload is under way, onto the name of a drill deleted here whose removal
    // waits: the deletion keeps its row at the name the new drill left, and the upload's answer finds no row there.
    // The cloud's copy is the renamed drill's, not a second drill beside it.
    {"NewDrillRenamedOntoADeletedOneWhileItsUploadIsAnswered", [](Harness& h) {
         h.fault({{"action", "hold"}, {"name", "upload"}, {"path", scenario::target::NEW_UPLOAD}, {"after", true}});
         {
             Harness::SessionsHeld held(h);
             ASSERT_TRUE(h.deleteA("Drills/Finishing.drl"));
             h.writeBehind("Drills/Cone.drl", documentText("Cone.drl", "cone", 1));
         }
         h.kick();
         ASSERT_TRUE(h.waitHeld("upload"));
         ASSERT_TRUE(h.renameA("Drills/Cone.drl", "Finishing.drl"));
         h.release("upload");
         h.settle();
         for (const Tree& tree : {h.cloudTree(), h.localTree()}) {
             EXPECT_FALSE(tree.contains("Drills/Cone.drl")) << scenario::describe(tree) << h.lastSettleLog();
             EXPECT_EQ(markAt(tree, "Drills/Finishing.drl"), mark("cone", 1)) << scenario::describe(tree);
         }
     }},
    // A new session whose upload got no answer is deleted, and another session takes its name, before the removal
    // goes up: the cloud holds two sessions of that name for a while, and the deleted one's row, pushed aside to the
    // renamed one's old name, must not bring the renamed one down there (held back by its own move in every session).
    {"UploadAnswerLostThenDeletedAndItsNameTaken", [](Harness& h) {
         auto& timing = utils::FileSystem::timing();
         const auto retry = std::make_pair(timing.retryFirst, timing.retryMax);
         timing.retryFirst = timing.retryMax = 600;   // nothing runs between the failed upload and the settle
         h.fault({{"action", "dropAfterStatus"}, {"path", "^/api/session\\?"}});
         const std::size_t from = h.fssp().size();
         ASSERT_TRUE(h.saveA("Sessions/Tuesday.ses", documentText("Tuesday.ses", "tuesday", 1)));
         ASSERT_TRUE(h.waitFor([&] { return h.sessionEnded(h.fssp().substr(from), "Sessions", false); }));
         std::tie(timing.retryFirst, timing.retryMax) = retry;
         h.stopA();
         ASSERT_TRUE(h.bareStore("Sessions")->deleteItem("Tuesday.ses"));
         ASSERT_TRUE(h.bareStore("Sessions")->renameItem("Monday.ses", "Tuesday.ses"));
         h.settle();
         EXPECT_EQ(markAt(h.localTree(), "Sessions/Tuesday.ses"), mark("monday", 1)) << h.lastSettleLog();
     }},
    // A failed upload clears the listing cache and its folder is listed again at once: the cache must not then
    // hand out the root as holding that folder alone, or no upload into another folder would find its folder.
    {"UploadFailedThenSavedIntoAnotherFolder", [](Harness& h) {
         h.fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
                  {"path", scenario::target::NEW_UPLOAD}});
         const std::size_t from = h.fssp().size();
         ASSERT_TRUE(h.saveA("Drills/Warm-ups/Cone.drl", documentText("Cone.drl", "cone", 1)));
         ASSERT_TRUE(h.waitFor([&] { return h.sessionEnded(h.fssp().substr(from), "Drills", false); }));
         ASSERT_TRUE(h.saveA("Drills/Cones/Gates.drl", documentText("Gates.drl", "gates", 1)));
         h.settle();
         const Tree cloud = h.cloudTree();
         EXPECT_EQ(markAt(cloud, "Drills/Warm-ups/Cone.drl"), mark("cone", 1)) << scenario::describe(cloud);
         EXPECT_EQ(markAt(cloud, "Drills/Cones/Gates.drl"), mark("gates", 1)) << h.lastSettleLog();
     }},
    {"ChangedUploadDroppedAfterTheServiceHandledIt", [](Harness& h) {
         h.fault({{"action", "dropAfterStatus"}, {"path", "^/api/drills/\\d+"}});
         ASSERT_TRUE(h.saveA("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2)));
         h.settle();
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/Finishing.drl"), mark("finishing", 2));
     }},
    folderDeletedAndMadeAgain("EmptyFolderDeletedAndMadeAgainWhileTheServiceFails", "Drills/Cones"),
    folderDeletedAndMadeAgain("FolderWithADrillDeletedAndMadeAgainWhileTheServiceFails", "Drills/Warm-ups"),
    // A deletes a drill and gives another the freed name while that one waits for a download of the other device's
    // edit: the deleted one leaves the cloud and the renamed one takes its name there, with the other device's text.
    {"DrillAwaitingADownloadRenamedToTheNameOfADeletedOne", [](Harness& h) {
         ASSERT_TRUE(h.saveA("Drills/Cone.drl", documentText("Cone.drl", "cone", 1)));
         h.settle();
         h.fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
                  {"path", scenario::target::DOWNLOAD}, {"times", -1}});
         h.editB("Drills/Cone.drl", documentText("Cone.drl", "cone", 2));
         const std::size_t before = h.fssp().size();
         h.kick();
         ASSERT_TRUE(h.waitFor([&] { return h.sessionEnded(h.fssp().substr(before), "Drills", false); }));
         h.stopA();
         h.clearFaults();
         ASSERT_TRUE(h.bareStore("Drills")->deleteItem("Finishing.drl"));
         ASSERT_TRUE(h.bareStore("Drills")->renameItem("Cone.drl", "Finishing.drl"));
         h.settle();
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/Finishing.drl"), mark("cone", 2)) << h.lastSettleLog();
     }},
    // Both devices delete a drill, and a new one is written here under its name while the session that notices the
    // cloud's removal is under way (held at a listing after its decisions, when it makes one). That removal was of
    // the old drill, gone here already: the new one stays.
    {"DrillDeletedOnBothSidesThenWrittenAgainDuringTheSession", [](Harness& h) {
         h.stopA();
         ASSERT_TRUE(h.bareStore("Drills")->deleteItem("Finishing.drl"));
         h.deleteB("Drills/Finishing.drl");
         h.hold("listing", scenario::target::LISTING, false);
         const std::size_t before = h.fssp().size();
         h.kick();
         ASSERT_TRUE(h.waitFor([&] {
             const std::string log = h.fssp().substr(before);
             return h.isHeld("listing") || h.sessionEnded(log, "Drills", false) || h.sessionEnded(log, "Drills", true);
         }));
         h.writeBehind("Drills/Finishing.drl", documentText("Finishing.drl", "again", 1));
         h.release("listing");
         h.settle();
         EXPECT_EQ(markAt(h.localTree(), "Drills/Finishing.drl"), mark("again", 1)) << h.lastSettleLog();
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/Finishing.drl"), mark("again", 1));
     }},
    // A moves a drill into a new folder (engines stopped) and edits it on disk while the session that sends the move
    // waits for the folder's upload, after its look at the disk: the move sends no text, so it must not stamp the
    // edited file as the cloud's. The edit goes up.
    {"DrillEditedOnDiskWhileItsMoveWaitsForItsFolder", [](Harness& h) {
         h.stopA();
         ASSERT_TRUE(h.bareStore("Drills")->createFolderItem("Pitch"));
         ASSERT_TRUE(h.bareStore("Drills")->moveItem("Finishing.drl", "Pitch"));
         h.hold("folder", "^/api/fs$", false);
         h.kick();
         ASSERT_TRUE(h.waitHeld("folder"));
         h.writeBehind("Drills/Pitch/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
         h.release("folder");
         h.settle();
         EXPECT_EQ(markAt(h.cloudTree(), "Drills/Pitch/Finishing.drl"), mark("finishing", 2)) << h.lastSettleLog();
         EXPECT_EQ(markAt(h.localTree(), "Drills/Pitch/Finishing.drl"), mark("finishing", 2));
     }},
    // A renames a session while B's edit of it is not down here yet, and the listing that looks for B's newer text
    // fails: that ends the session, and the rename, which sends A's text, waits for the next one rather than going
    // up with A's older text over B's edit.
    {"SessionRenamedBeforeBsEditCameDownTheListingFailing", [](Harness& h) {
         h.stopA();
         const auto synced = std::int64_t(h.serviceNow());
         ASSERT_TRUE(h.waitFor([&] { return std::int64_t(h.serviceNow()) > synced; }));
         h.editB("Sessions/Monday.ses", documentText("Monday.ses", "monday", 2));
         ASSERT_TRUE(h.bareStore("Sessions")->renameItem("Monday.ses", "Tuesday.ses"));
         h.fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
                  {"path", scenario::target::LISTING}});
         h.settle();
         EXPECT_EQ(markAt(h.cloudTree(), "Sessions/Tuesday.ses"), mark("monday", 2)) << h.lastSettleLog();
         EXPECT_EQ(markAt(h.localTree(), "Sessions/Tuesday.ses"), mark("monday", 2));
     }},
    {"DownloadCutMidBody", [](Harness& h) {
         h.fault({{"action", "truncate"}, {"path", "/getXml"}});
         h.editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2) + std::string(4000, ' '));
         h.settle();
         EXPECT_EQ(markAt(h.localTree(), "Drills/Finishing.drl"), mark("finishing", 2));
     }},
};

// ---- the service's clock an hour off

Case skewed(const char* name, double skew) {
    return {name, [skew](Harness& h) {
                h.skewClock(skew);
                h.createDocumentB("Drills/Cones/Gates.drl", documentText("Gates.drl", "gates", 1));
                ASSERT_TRUE(h.saveA("Drills/Warm-ups/Cone.drl", documentText("Cone.drl", "cone", 1)));
                h.settle();
                h.expectConverged();
                // Changes made after A's last fetch are never missed, whichever clock runs ahead.
                h.editB("Drills/Cones/Gates.drl", documentText("Gates.drl", "gates", 2));
                h.renameB("Drills/Warm-ups/Rondo.drl", "Rondo 2.drl");
                ASSERT_TRUE(h.saveA("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2)));
                h.settle();
                const Tree local = h.localTree();
                EXPECT_EQ(markAt(local, "Drills/Cones/Gates.drl"), mark("gates", 2));
                EXPECT_EQ(markAt(local, "Drills/Warm-ups/Rondo 2.drl"), mark("rondo", 1));
                EXPECT_EQ(markAt(h.cloudTree(), "Drills/Finishing.drl"), mark("finishing", 2));
                for (const char* root : {"Drills", "Sessions"}) {
                    EXPECT_NE(h.storedSeconds(root), -1) << root;
                    EXPECT_LE(h.storedSeconds(root), h.serviceNow()) << root << " stored a time ahead of the service";
                }
            }};
}

const Case kSkewed[] = {
    skewed("ServiceAnHourAhead", 3600),
    skewed("ServiceAnHourBehind", -3600),
    // The baseline's folders are stamped an hour ahead of the clock now: no root can decide them yet, so neither
    // asks the other for a session over them, again and again.
    {"ChangesAheadOfTheServiceAskForNoSessions", [](Harness& h) {
         h.skewClock(-3600);
         for (int i = 0; i < 3; ++i) h.settle(6);
     }},
};

// ---- hostile names from the service

bool hostile(const std::string& path) {
    std::string rest = path;
    for (std::size_t at; (at = rest.find('/')) != std::string::npos; rest = rest.substr(at + 1)) {
        if (!utils::SafePath::isValidSegment(rest.substr(0, at))) return true;
    }
    return !utils::SafePath::isValidSegment(rest) || path.find_first_of("\"'\r\n") != std::string::npos;
}

class HostileNames : public Scenario {};

TEST_F(HostileNames, NothingOutsideTheLibraryChangesAndTheRestSettles) {
    std::filesystem::create_directories(home() + "/Documents/Sentinel");
    std::ofstream(home() + "/Documents/Sentinel/keep.drl") << "sentinel";
    std::ofstream(home() + "/Documents/escape.drl") << "sentinel";
    baseline();
    const auto outside = outsideLibrary();
    // Names the service lists and logs as they are.
    for (const std::string& name : {std::string(".."), std::string("back\\..\\slash.drl"), std::string("quote\"d.drl"),
                                   std::string("apo's.drl"), std::string("line\r\nbreak.drl"),
                                   std::string("nul\0x.drl", 9)}) {
        createDocumentB("Drills/" + name, documentText("x.drl", "hostile", 1));
    }
    createFolderB("Drills/..");
    // Change entries another client might have caused, some naming real items.
    const std::int64_t real = cloudIdOf("Drills/Finishing.drl");
    for (const char* path : {"/Drills/../../escape.drl", "/Drills/../Sentinel/keep.drl", "/etc/passwd", "//Drills/abs.drl",
                             "/Drills/Warm-ups/../../../escape.drl", "/Drills/back\\..\\..\\escape.drl"}) {
        logChangeB("drill", real, path, "Added");
        logChangeB("drill", 999999, path, "Modified");
        logChangeB("drill", real, path, "Deleted");
    }
    logChangeB("folder", cloudIdOf("Drills/Warm-ups"), "/Drills/../../Documents", "Deleted");
    createDocumentB("Drills/Warm-ups/Fine.drl", documentText("Fine.drl", "fine", 1));
    settle();
    EXPECT_EQ(outsideLibrary(), outside);
    expectConverged(hostile, false);
    EXPECT_EQ(markAt(localTree(), "Drills/Warm-ups/Fine.drl"), mark("fine", 1));
    // No session fails for ever: a later settle still ends.
    settle();
    EXPECT_EQ(outsideLibrary(), outside);
}

// ---- an edit here after a download failed: the download waits, and the edit comes later than the cloud's change

struct LateEdit {
    const char* name;
    bool onDisk;     // behind the store's back, or saved through the store
    int second;      // the edit's second after the cloud's change
    long nanos = 250000000;   // its fraction: none as a file system of whole seconds keeps it, or a save on the second
};

void PrintTo(const LateEdit& e, std::ostream* os) { *os << e.name; }

class EditAfterFailedDownload : public Harness, public ::testing::WithParamInterface<LateEdit> {};

TEST_P(EditAfterFailedDownload, TheEditIsKeptAndUploaded) {
    const LateEdit& edit = GetParam();
    const std::string path = "Drills/Finishing.drl";
    syncedLibrary();
    if (HasFatalFailure()) return;
    fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
           {"path", scenario::target::DOWNLOAD}, {"times", -1}});
    editB(path, documentText("Finishing.drl", "finishing", 2));
    const std::int64_t cloudSecond = cloudTree().at(path).time;
    const std::size_t before = fssp().size();
    kick();
    ASSERT_TRUE(waitFor([&] { return sessionEnded(fssp().substr(before), "Drills", false); }))
        << "the download never failed; fssp.log:\n" << fssp().substr(before);
    stopA();
    clearFaults();
    const std::string text = documentText("Finishing.drl", "finishing", 3);
    if (edit.onDisk) writeBehind(path, text);
    else ASSERT_TRUE(bareStore("Drills")->saveXML(scenario::insideRoot(path), text));
    // The save's own time in the chosen second of the service's clock (not skewed here).
    const timespec saved{cloudSecond + edit.second, edit.nanos};
    const timespec times[2] = {saved, saved};
    ASSERT_EQ(::utimensat(AT_FDCWD, (library() + "/" + path).c_str(), times, 0), 0);
    settle();
    expectConverged();
    EXPECT_EQ(markAt(cloudTree(), path), mark("finishing", 3)) << "fssp.log of the settle:\n" << lastSettleLog();
}

const LateEdit kLateEdits[] = {
    {"OnDiskInTheSameSecond", true, 0},
    {"OnDiskInTheNextSecond", true, 1},
    {"SavedInTheSameSecond", false, 0},
    {"SavedInTheNextSecond", false, 1},
    {"OnDiskOnTheWholeSecond", true, 0, 0},
    {"SavedOnTheWholeSecond", false, 0, 0},
    {"OnDiskOnTheNextWholeSecond", true, 1, 0},
};

INSTANTIATE_TEST_SUITE_P(Edits, EditAfterFailedDownload, ::testing::ValuesIn(kLateEdits),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- an edit B makes while A's folder rename is on its way, to a drill A deleted in that folder

// A's fetch has looked at the cloud and the rename waits at the service when B edits the drill: the cloud then lists
// the edit with the rename's time. An edit A never saw wins over A's deletion, as it does without the rename.
struct DeleteAndRename {
    const char* name;
    bool deleteFirst;   // the drill deleted before the folder's rename, or after it
};

void PrintTo(const DeleteAndRename& d, std::ostream* os) { *os << d.name; }

class EditDuringFolderRename : public Harness, public ::testing::WithParamInterface<DeleteAndRename> {};

TEST_P(EditDuringFolderRename, TheEditStandsOverTheDeletion) {
    syncedLibrary();
    if (HasFatalFailure()) return;
    stopA();
    const auto store = bareStore("Drills");
    if (GetParam().deleteFirst) {
        ASSERT_TRUE(store->deleteItem("Warm-ups/Rondo.drl"));
        ASSERT_TRUE(store->renameItem("Warm-ups", "Openers"));
    } else {
        ASSERT_TRUE(store->renameItem("Warm-ups", "Openers"));
        ASSERT_TRUE(store->deleteItem("Openers/Rondo.drl"));
    }
    fault({{"action", "hold"}, {"name", "rename"}, {"path", "^/api/fs$"}, {"methods", {"PATCH"}}, {"after", false}});
    kick();
    ASSERT_TRUE(waitHeld("rename")) << "the rename never went up; fssp.log:\n" << fssp();
    editB("Drills/Warm-ups/Rondo.drl", documentText("Rondo.drl", "rondo", 2));
    release("rename");
    settle();
    expectConverged();
    EXPECT_EQ(markAt(localTree(), "Drills/Openers/Rondo.drl"), mark("rondo", 2))
        << scenario::describe(localTree()) << "fssp.log of the settle:\n" << lastSettleLog();
    EXPECT_EQ(markAt(cloudTree(), "Drills/Openers/Rondo.drl"), mark("rondo", 2));
}

const DeleteAndRename kDeleteAndRename[] = {{"DeletedAfterTheRename", false}, {"DeletedBeforeTheRename", true}};

INSTANTIATE_TEST_SUITE_P(Orders, EditDuringFolderRename, ::testing::ValuesIn(kDeleteAndRename),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- a drill B adds to a folder it renamed, fetched beside the folder list the other root kept from before

// The sessions root's fetch lists the folder changes of both roots and keeps the drills' part, which the drills
// session then takes; B renames a folder and adds a drill to it while that session's own drill changes are on their
// way. The drill lands in the renamed folder, not in a second folder of its name beside it for good: the folder is
// known nowhere here, so the rest of the reply waits for a follow-up session with a folder list of its own. A
// session's own folder list, asked for before its drill changes, can be as far behind; a follow-up asks for both
// lists again, so it waits no further (a folder that never comes cannot hold the drill back for good).
using FolderListBehind = Harness;

TEST_F(FolderListBehind, ADrillAddedToAFolderRenamedSinceLandsInThatFolder) {
    ASSERT_TRUE(createFolderA("Drills/Cones"));
    syncedLibrary();
    if (HasFatalFailure()) return;
    const std::int64_t cones = cloudIdOf("Drills/Cones");
    createFolderB("Drills/Bibs");   // a folder change for the drills root, which asks it for a session
    hold("drills", scenario::target::DRILL_CHANGES, false);
    storeA("Sessions").set_needsSync(true);
    ASSERT_TRUE(waitHeld("drills")) << "no drills session took the kept folder list; fssp.log:\n" << fssp();
    renameB("Drills/Cones", "Openers");
    createDocumentB("Drills/Openers/Cone.drl", documentText("Cone.drl", "cone", 1));
    release("drills");
    settle();
    expectConverged();
    const Tree local = localTree(), cloud = cloudTree();
    EXPECT_EQ(markAt(local, "Drills/Openers/Cone.drl"), mark("cone", 1)) << scenario::describe(local);
    EXPECT_EQ(cloud.contains("Drills/Openers") ? cloud.at("Drills/Openers").cloudId : -1, cones) << scenario::describe(cloud);
    EXPECT_TRUE(local.contains("Drills/Bibs"));
}

// A makes a folder whose first upload is on its way while B makes one of that name with a drill in it; A's session
// lists B's drill but not yet B's folder. The drill belongs to B's folder, not to A's of the same name: brought down
// into A's, it went with A's folder to the copy name once the service's two folders were parted, and stayed there.
TEST_F(FolderListBehind, ADrillInAFolderOfTheNameOfOneNotInTheCloudYetLandsInTheCloudsFolder) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    hold("drills", scenario::target::DRILL_CHANGES, false);
    ASSERT_TRUE(saveA("Drills/Nets/Bib.drl", documentText("Bib.drl", "bib", 1)));
    ASSERT_TRUE(waitHeld("drills")) << "fssp.log:\n" << fssp();
    const std::int64_t nets = createFolderB("Drills/Nets");
    drillInFolderB(*this, nets, "Cone.drl", "cone");
    release("drills");
    settle();
    expectConverged();
    const Tree local = localTree();
    EXPECT_EQ(markAt(local, "Drills/Nets/Cone.drl"), mark("cone", 1)) << scenario::describe(local) << fssp();
    EXPECT_EQ(markAt(local, "Drills/Nets (1)/Bib.drl"), mark("bib", 1)) << scenario::describe(local);
    EXPECT_EQ(cloudIdOf("Drills/Nets"), nets);
}

// ---- an edit in a folder moved here, then a rename, all before the next session

// The session sends the folder's move first, and the service stamps every document below the folder with the
// move's time, a second after the edit. The rename that follows must not take that stamp for another device's
// change and bring the older cloud text down over the edit.
using EditInMovedFolder = Harness;

TEST_F(EditInMovedFolder, ARenameAfterTheFolderMoveKeepsTheEdit) {
    ASSERT_TRUE(createFolderA("Drills/Box"));
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        ASSERT_TRUE(moveA("Drills/Warm-ups", "Drills/Box"));
        ASSERT_TRUE(saveA("Drills/Box/Warm-ups/Rondo.drl", documentText("Rondo.drl", "rondo", 2)));
        const auto edited = std::int64_t(serviceNow());
        ASSERT_TRUE(waitFor([&] { return std::int64_t(serviceNow()) > edited; }));
        ASSERT_TRUE(renameA("Drills/Box/Warm-ups/Rondo.drl", "Rondos.drl"));
    }
    settle();
    expectConverged();
    const Tree local = localTree(), cloud = cloudTree();
    EXPECT_EQ(markAt(local, "Drills/Box/Warm-ups/Rondos.drl"), mark("rondo", 2)) << scenario::describe(local);
    EXPECT_EQ(markAt(cloud, "Drills/Box/Warm-ups/Rondos.drl"), mark("rondo", 2)) << scenario::describe(cloud);
}

// The same when the rename comes after the session that sent the folder's move (a session that moves ends with its
// moves), before the edit went up: the next session's rename still takes the stamp for this device's own move, not
// for a newer text.
TEST_F(EditInMovedFolder, ARenameAfterTheSessionOfTheFolderMoveKeepsTheEdit) {
    ASSERT_TRUE(createFolderA("Drills/Box"));
    syncedLibrary();
    if (HasFatalFailure()) return;
    FlagKeptAtSessionEnd keep(*this, "Drills", "MOVE FOLDER");
    {
        SessionsHeld held(*this);
        ASSERT_TRUE(moveA("Drills/Warm-ups", "Drills/Box"));
        ASSERT_TRUE(saveA("Drills/Box/Warm-ups/Rondo.drl", documentText("Rondo.drl", "rondo", 2)));
        const auto edited = std::int64_t(serviceNow());
        ASSERT_TRUE(waitFor([&] { return std::int64_t(serviceNow()) > edited; }));
    }
    kick();
    ASSERT_TRUE(keep.waitKept());
    {
        SessionsHeld held(*this, std::adopt_lock);
        ASSERT_EQ(markAt(cloudTree(), "Drills/Box/Warm-ups/Rondo.drl"), mark("rondo", 1)) << scenario::describe(cloudTree());
        ASSERT_TRUE(renameA("Drills/Box/Warm-ups/Rondo.drl", "Rondos.drl"));
    }
    settle();
    expectConverged();
    const Tree local = localTree(), cloud = cloudTree();
    EXPECT_EQ(markAt(local, "Drills/Box/Warm-ups/Rondos.drl"), mark("rondo", 2)) << scenario::describe(local);
    EXPECT_EQ(markAt(cloud, "Drills/Box/Warm-ups/Rondos.drl"), mark("rondo", 2)) << scenario::describe(cloud);
    stopA();   // before the hook goes
}

// The other device edited the drill a second before the folder's move: the move's stamp hides that edit, which the
// reply lists under the folder's old place. The rename that follows weighs it and brings it down first, not sending
// the older text over it.
TEST_F(EditInMovedFolder, ARenameAfterTheFolderMoveKeepsTheOtherDevicesEarlierEdit) {
    ASSERT_TRUE(createFolderA("Drills/Box"));
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        editB("Drills/Warm-ups/Rondo.drl", documentText("Rondo.drl", "rondo", 2));
        const auto edited = std::int64_t(serviceNow());
        ASSERT_TRUE(waitFor([&] { return std::int64_t(serviceNow()) > edited; }));
        ASSERT_TRUE(moveA("Drills/Warm-ups", "Drills/Box"));
        ASSERT_TRUE(renameA("Drills/Box/Warm-ups/Rondo.drl", "Rondos.drl"));
    }
    settle();
    expectConverged();
    const Tree local = localTree(), cloud = cloudTree();
    EXPECT_EQ(markAt(local, "Drills/Box/Warm-ups/Rondos.drl"), mark("rondo", 2)) << scenario::describe(local);
    EXPECT_EQ(markAt(cloud, "Drills/Box/Warm-ups/Rondos.drl"), mark("rondo", 2)) << scenario::describe(cloud);
}

// ---- a drill renamed here, then its folder renamed or moved, after the other device's edit

// The session sends the folder's move first: the cloud then holds the drill under the folder's new place, not where
// the drill's rename says it came from. The rename still finds it there and brings the other device's edit down
// before it sends the text, instead of putting the older copy over it.
class RenamedThenItsFolderMoved : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(RenamedThenItsFolderMoved, TheOtherDevicesEditStands) {
    const bool folderMoved = GetParam();
    const std::string folder = folderMoved ? "Drills/Box/Warm-ups" : "Drills/Cool-downs";
    useSimulatedClock();
    ASSERT_TRUE(createFolderA("Drills/Box"));
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        editB("Drills/Warm-ups/Rondo.drl", documentText("Rondo.drl", "rondo", 2));
        advanceClock(1);
        ASSERT_TRUE(renameA("Drills/Warm-ups/Rondo.drl", "Rondos.drl"));
        ASSERT_TRUE(folderMoved ? moveA("Drills/Warm-ups", "Drills/Box") : renameA("Drills/Warm-ups", "Cool-downs"));
        advanceClock(3);
    }
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()})
        EXPECT_EQ(markAt(tree, folder + "/Rondos.drl"), mark("rondo", 2)) << scenario::describe(tree);
}

INSTANTIATE_TEST_SUITE_P(Drills, RenamedThenItsFolderMoved, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "FolderMoved" : "FolderRenamed"); });

// ---- a document renamed here after the other device edited it and moved it into a folder

// The session's listing holds the root, not the folder the document went into, and sends the rename first. The rename
// still finds the cloud's copy where the reply's last change put it and brings the other device's edit down before
// it sends the text, instead of putting the older copy over it.
class RenamedAfterTheOtherDeviceMovedItIntoAFolder : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(RenamedAfterTheOtherDeviceMovedItIntoAFolder, TheOtherDevicesEditStands) {
    const bool drill = GetParam();
    const std::string root = drill ? "Drills" : "Sessions", name = drill ? "Finishing" : "Monday";
    const std::string ext = drill ? ".drl" : ".ses", identity = drill ? "finishing" : "monday";
    useSimulatedClock();
    ASSERT_TRUE(createFolderA(root + "/Box"));
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        editB(root + "/" + name + ext, documentText(name + ext, identity, 2));
        advanceClock(1);
        moveB(root + "/" + name + ext, root + "/Box");
        advanceClock(1);
        ASSERT_TRUE(renameA(root + "/" + name + ext, "Renamed" + ext));
        advanceClock(3);
    }
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()})
        EXPECT_EQ(markAt(tree, root + "/Box/Renamed" + ext), mark(identity.c_str(), 2)) << scenario::describe(tree);
}

INSTANTIATE_TEST_SUITE_P(Documents, RenamedAfterTheOtherDeviceMovedItIntoAFolder, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Drill" : "Session"); });

// The other device edits a document in a folder and moves the folder into another; A renames the document before it
// hears of either. The session that hears of them moves the folder here and ends, and A renames the folder before
// the next one, which sends the folder's rename first and then the document's: the rename still finds the cloud's
// copy, which the folder's rename took along from where the reply left it, and brings the edit down before it sends
// the text.
class RenamedThenItsMovedFolderRenamed : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(RenamedThenItsMovedFolderRenamed, TheOtherDevicesEditStands) {
    const bool drill = GetParam();
    const std::string root = drill ? "Drills" : "Sessions", name = drill ? "Finishing" : "Monday";
    const std::string ext = drill ? ".drl" : ".ses", identity = drill ? "finishing" : "monday";
    useSimulatedClock();
    ASSERT_TRUE(createFolderA(root + "/Box"));
    ASSERT_TRUE(createFolderA(root + "/Shelf"));
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(moveA(root + "/" + name + ext, root + "/Box"));
    settle();
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        editB(root + "/Box/" + name + ext, documentText(name + ext, identity, 2));
        advanceClock(1);
        moveB(root + "/Box", root + "/Shelf");
        advanceClock(1);
        ASSERT_TRUE(renameA(root + "/Box/" + name + ext, "Renamed" + ext));
        advanceClock(3);
    }
    FlagKeptAtSessionEnd keep(*this, root, "CV2: MOVE LOCAL QUEUE");
    kick();
    ASSERT_TRUE(keep.waitKept()) << fssp();
    {
        SessionsHeld held(*this, std::adopt_lock);
        ASSERT_TRUE(renameA(root + "/Shelf/Box", "Crate")) << scenario::describe(localTree());
        advanceClock(1);
    }
    settle();
    expectConverged();
    stopA();   // before the hook goes
    for (const Tree& tree : {localTree(), cloudTree()})
        EXPECT_EQ(markAt(tree, root + "/Shelf/Crate/Renamed" + ext), mark(identity.c_str(), 2))
            << scenario::describe(tree) << "fssp.log of the settle:\n" << lastSettleLog();
}

INSTANTIATE_TEST_SUITE_P(Documents, RenamedThenItsMovedFolderRenamed, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Drill" : "Session"); });

// ---- a folder moved into one the other device deleted, which then takes the moved folder's name

// Standing again here for what was moved into it, the deleted folder is new to the cloud, which still knows the moved
// folder by that name at the top: the move waits for the new folder to go up, instead of being sent into the moved
// folder itself, which the service refuses in every session.
TEST_F(Harness, AFolderMovedIntoADeletedOneGivenItsNameGoesIntoIt) {
    ASSERT_TRUE(createFolderA("Drills/Box"));
    syncedLibrary();
    if (HasFatalFailure()) return;
    deleteB("Drills/Box");
    FlagKeptAtSessionEnd keep(*this, "Drills", "CLOUD_ACTION_CLOUD_DELETED");
    {
        SessionsHeld held(*this);
        ASSERT_TRUE(moveA("Drills/Warm-ups", "Drills/Box"));
    }
    kick();
    ASSERT_TRUE(keep.waitKept());
    {
        SessionsHeld held(*this, std::adopt_lock);
        ASSERT_TRUE(renameA("Drills/Box", "Warm-ups"));
    }
    settle();
    expectConverged();
    for (const Tree& tree : {cloudTree(), localTree()})
        EXPECT_EQ(markAt(tree, "Drills/Warm-ups/Warm-ups/Rondo.drl"), mark("rondo", 1)) << scenario::describe(tree);
    stopA();   // before the hook goes
}

// ---- a document saved here while the session removes the folder the other device deleted

// The session's reply lists the folder's deletion but not yet the document's own, as a follow-up that spares the
// drills' reply sees it, so the document goes only with its folder. The save lands after the session listed the
// library and decided the removal, before the store journals it: removed with the folder, the coach's text was on
// neither device. It stays, with the folders above it, and goes up again as a new document.
struct SavedInDeleted {
    const char* name;
    const char* document;   // in Drills/Warm-ups, which B deletes
    const char* identity;
};

void PrintTo(const SavedInDeleted& c, std::ostream* os) { *os << c.name; }

class SavedWhileItsFolderIsRemoved : public Harness, public ::testing::WithParamInterface<SavedInDeleted> {};

TEST_P(SavedWhileItsFolderIsRemoved, IsKeptAndGoesUpAgain) {
    const SavedInDeleted& c = GetParam();
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    const std::string document = c.document, name = document.substr(document.rfind('/') + 1);
    if (!localTree().contains(document)) {
        const std::string folder = document.substr(0, document.rfind('/'));
        if (!localTree().contains(folder)) ASSERT_TRUE(createFolderA(folder));
        ASSERT_TRUE(saveA(document, documentText(name.c_str(), c.identity, 1)));
        settle();
    }
    stopA();
    PausedAtStep pause("Drills", "removeLocalQueue");
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        deleteB("Drills/Warm-ups");
        fault({{"action", "reply"}, {"status", 200}, {"body", R"({"Success":true,"Data":[]})"},
               {"contentType", "application/json; charset=utf-8"}, {"path", scenario::target::DRILL_CHANGES}});
        advanceClock(1);
    }
    kick();
    ASSERT_TRUE(waitFor([&] { return pause.reached(); }));
    advanceClock(0.5);
    ASSERT_TRUE(editBehind(document, [&] { return documentText(name.c_str(), c.identity, 2); }));
    pause.go();
    settle();
    expectConverged();
    stopA();   // before the hook goes
    for (const Tree& tree : {localTree(), cloudTree()})
        EXPECT_EQ(markAt(tree, document), mark(c.identity, 2)) << scenario::describe(tree);
}

const SavedInDeleted kSavedInDeleted[] = {
    {"InTheFolder", "Drills/Warm-ups/Rondo.drl", "rondo"},
    {"InAFolderInIt", "Drills/Warm-ups/Inner/Cone.drl", "cone"},
};

INSTANTIATE_TEST_SUITE_P(Documents, SavedWhileItsFolderIsRemoved, ::testing::ValuesIn(kSavedInDeleted),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- an item moved into a new folder, then that folder deleted, before the next session

// The folder never reached the cloud, the item did: its deletion must still go up from where the cloud holds it,
// not be dropped with the new folder's journal rows, which would leave the cloud's copy to come back.
struct MovedIntoNew {
    const char* path;
    const char* folder;
    const char* label;
};
const MovedIntoNew kMovedIntoNew[] = {{"Sessions/Monday.ses", "Sessions/Week", "Session"},
                                      {"Drills/Warm-ups", "Drills/Box", "DrillFolder"}};
void PrintTo(const MovedIntoNew& m, std::ostream* os) { *os << m.label; }

class DeletedWithNewFolder : public Harness, public ::testing::WithParamInterface<MovedIntoNew> {};

TEST_P(DeletedWithNewFolder, TheItemLeavesTheCloud) {
    const std::string path = GetParam().path, folder = GetParam().folder;
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        ASSERT_TRUE(createFolderA(folder));
        ASSERT_TRUE(moveA(path, folder));
        ASSERT_TRUE(deleteA(folder));
    }
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        for (const auto& [p, item] : tree)
            EXPECT_TRUE(p != path && !p.starts_with(path + "/") && !p.starts_with(folder)) << scenario::describe(tree);
    }
}

INSTANTIATE_TEST_SUITE_P(Items, DeletedWithNewFolder, ::testing::ValuesIn(kMovedIntoNew),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- a document moved and edited here, its move sent but not its text, then deleted here

// The session that sent the move ended before the edit went up, so the next fetch lists the move again: this
// device's own change, later than the edit, must not count as the cloud's change beating the deletion.
using DeletedAfterItsMoveWent = Harness;

TEST_F(DeletedAfterItsMoveWent, TheDocumentLeavesTheCloud) {
    ASSERT_TRUE(createFolderA("Sessions/Week"));
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        ASSERT_TRUE(moveA("Sessions/Monday.ses", "Sessions/Week"));
        writeBehind("Sessions/Week/Monday.ses", documentText("Monday.ses", "monday", 2));
        const auto edited = std::int64_t(serviceNow());
        ASSERT_TRUE(waitFor([&] { return std::int64_t(serviceNow()) > edited; }));
        fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
               {"path", "^/api/session/\\d+"}, {"methods", {"POST"}}});
    }
    const std::size_t mark = fssp().size();
    kick();
    ASSERT_TRUE(waitFor([&] { return sessionEnded(fssp().substr(mark), "Sessions", false); }));
    ASSERT_EQ(countRequests("POST", "^/api/session/Move"), 1);
    ASSERT_TRUE(deleteA("Sessions/Week/Monday.ses"));
    settle();
    expectConverged();
    EXPECT_FALSE(localTree().contains("Sessions/Week/Monday.ses")) << scenario::describe(localTree());
    EXPECT_FALSE(cloudTree().contains("Sessions/Week/Monday.ses")) << scenario::describe(cloudTree());
}

// ---- a document renamed back on both devices, edited on the other one

// A renames a document, B renames it back and edits it, then A (not yet in step) renames it back as well. The
// cloud lists the document under the name A gives it, not under the one A renames it from: the rename, which sends
// A's text, must still see B's newer text and take it first, not put the older one back over B's edit.
struct RenamedBack {
    const char* path;
    const char* otherName;
    const char* label;
};
const RenamedBack kRenamedBack[] = {{"Sessions/Monday.ses", "Tuesday.ses", "monday"},
                                    {"Drills/Finishing.drl", "Openers.drl", "finishing"}};

class RenamedBackOnBoth : public Harness, public ::testing::WithParamInterface<RenamedBack> {};

TEST_P(RenamedBackOnBoth, TheOtherDevicesEditStands) {
    const std::string path = GetParam().path;
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::string other = path.substr(0, path.rfind('/') + 1) + GetParam().otherName;
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(renameA(path, GetParam().otherName));
    settle();
    expectConverged();
    {
        SessionsHeld held(*this);
        const auto synced = std::int64_t(serviceNow());
        ASSERT_TRUE(waitFor([&] { return std::int64_t(serviceNow()) > synced; }));
        renameB(other, name);
        editB(path, documentText(name, GetParam().label, 2));
        const auto edited = std::int64_t(serviceNow());
        ASSERT_TRUE(waitFor([&] { return std::int64_t(serviceNow()) > edited; }));
        ASSERT_TRUE(renameA(other, name));
    }
    settle();
    expectConverged();
    const Tree local = localTree(), cloud = cloudTree();
    EXPECT_EQ(markAt(local, path), mark(GetParam().label, 2)) << scenario::describe(local);
    EXPECT_EQ(markAt(cloud, path), mark(GetParam().label, 2)) << scenario::describe(cloud);
}

INSTANTIATE_TEST_SUITE_P(Orders, RenamedBackOnBoth, ::testing::ValuesIn(kRenamedBack),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- a document renamed to one name on both devices, then deleted here

// B's rename is later than the deletion's last sync, so the document comes back. The cloud already holds it at the
// name A gave it: the deletion's move marks name a place the cloud no longer has, and must not make A forget the
// document while the cloud keeps it. The session runs seconds after the rename, so no later fetch lists it again.
class RenamedOnBothDeletedHere : public Harness, public ::testing::WithParamInterface<RenamedBack> {};

TEST_P(RenamedOnBothDeletedHere, TheOtherDevicesRenameBringsItBack) {
    const std::string path = GetParam().path;
    const std::string renamed = path.substr(0, path.rfind('/') + 1) + GetParam().otherName;
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        renameB(path, GetParam().otherName);
        ASSERT_TRUE(renameA(path, GetParam().otherName));
        ASSERT_TRUE(deleteA(renamed));
        advanceClock(3);
    }
    settle();
    expectConverged();
    const Tree local = localTree(), cloud = cloudTree();
    EXPECT_EQ(markAt(local, renamed), mark(GetParam().label, 1)) << scenario::describe(local);
    EXPECT_EQ(markAt(cloud, renamed), mark(GetParam().label, 1)) << scenario::describe(cloud);
}

INSTANTIATE_TEST_SUITE_P(Documents, RenamedOnBothDeletedHere, ::testing::ValuesIn(kRenamedBack),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- a document deleted here while a session that brings the other device's later edit of it runs

// A deletes the document after its session listed the library and before the fetch: the fetch brings B's later
// edit back over the deletion, while the listing still holds the document, so the download waits for another
// session. Before that session A moves another document onto its name (`other`, in step or never up), which takes
// the waiting row: B's edit must still come down (the next fetch lists it again) and stand on both sides once.
struct DeletedWhileItsEditComes {
    const char* label;
    const char* path;
    const char* identity;
    const char* other;   // a document in step with the cloud, or (`otherNew`) one made here after the session
    bool otherNew;
};
const DeletedWhileItsEditComes kDeletedWhileItsEditComes[] = {
    {"DrillNewMovedOntoIt", "Drills/Finishing.drl", "finishing", "Drills/Cones/Finishing.drl", true},
    {"SessionInStepRenamedOntoIt", "Sessions/Monday.ses", "monday", "Sessions/Friday.ses", false},
};

class DeletedWhileItsEditComesDown : public Harness,
                                     public ::testing::WithParamInterface<DeletedWhileItsEditComes> {};

TEST_P(DeletedWhileItsEditComesDown, TheEditStandsOnBothSides) {
    const auto& p = GetParam();
    const std::string path = p.path, root = path.substr(0, path.find('/'));
    const std::string name = path.substr(path.rfind('/') + 1), other = p.other;
    const std::string otherFolder = other.substr(0, other.rfind('/'));
    const std::string otherName = other.substr(other.rfind('/') + 1);
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    if (otherFolder != root) ASSERT_TRUE(createFolderA(otherFolder));
    if (!p.otherNew) ASSERT_TRUE(saveA(other, documentText(otherName, "other", 1)));
    settle();
    expectConverged();
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        editB(path, documentText(name, p.identity, 2));
        advanceClock(3);
    }
    {
        FlagKeptAtSessionEnd keep(*this, root, "CV2: DETERMINE ACTIONS: CLOUD ONLY");
        PausedAtStep pause(root, "getIncrementalCloudUpdates");
        kick();
        ASSERT_TRUE(waitFor([&] { return pause.reached(); }));
        ASSERT_TRUE(deleteA(path));
        pause.go();
        ASSERT_TRUE(keep.waitKept());
        SessionsHeld held(*this, std::adopt_lock);
        if (p.otherNew) ASSERT_TRUE(saveA(other, documentText(otherName, "other", 1)));
        const std::string folder = path.substr(0, path.rfind('/'));
        ASSERT_TRUE(otherFolder != folder ? moveA(other, folder) : renameA(other, name));
        advanceClock(3);
    }
    settle();
    expectConverged();
    EXPECT_EQ(twiceInTheCloud(), std::vector<std::string>{});
    for (const Tree& tree : {localTree(), cloudTree()}) {
        const auto count = [&](const char* identity, int version) {
            return std::count_if(tree.begin(), tree.end(), [&](const auto& item) {
                return !item.second.folder && documentMark(item.second.bytes) == mark(identity, version);
            });
        };
        EXPECT_EQ(count(p.identity, 2), 1) << scenario::describe(tree) << "fssp.log:\n" << fssp();
        EXPECT_EQ(count("other", 1), 1) << scenario::describe(tree);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, DeletedWhileItsEditComesDown, ::testing::ValuesIn(kDeletedWhileItsEditComes),
                         [](const auto& info) { return std::string(info.param.label); });

// The same for a folder, with a drill in it or empty: it comes back on both sides, not only in the cloud.
class FolderRenamedOnBothDeletedHere : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(FolderRenamedOnBothDeletedHere, TheOtherDevicesRenameBringsItBack) {
    const bool empty = GetParam();
    const std::string folder = empty ? "Drills/Cones" : "Drills/Warm-ups";
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    if (empty) {
        ASSERT_TRUE(createFolderA(folder));
        settle();
        expectConverged();
    }
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        renameB(folder, "Cool-downs");
        ASSERT_TRUE(renameA(folder, "Cool-downs"));
        ASSERT_TRUE(deleteA("Drills/Cool-downs"));
        advanceClock(3);
    }
    settle();
    expectConverged();
    EXPECT_TRUE(localTree().contains("Drills/Cool-downs")) << scenario::describe(localTree());
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderRenamedOnBothDeletedHere, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Empty" : "WithADrill"); });

// ---- a folder deleted here while the other device moved a document into it, then another renamed onto its name

// The cloud then holds the document in the folder deleted here, whose removal it refuses while the document is in
// it, and the folder renamed here under the same name. The deleted folder comes back, as it does when the cloud moves
// anything into it, at the name the other folder left, where its deletion was kept; that name goes up, and the cloud
// holds one folder of each name, as this device does.
class MovedIntoAFolderDeletedAndReplacedHere : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(MovedIntoAFolderDeletedAndReplacedHere, TheDeletedFolderComesBackWithIt) {
    const bool edited = GetParam();
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(createFolderA("Sessions/F1"));
    ASSERT_TRUE(createFolderA("Sessions/F2"));
    settle();
    expectConverged();
    advanceClock(3);
    settle();
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        moveB("Sessions/Monday.ses", "Sessions/F1");
        if (edited) {
            ASSERT_TRUE(saveA("Sessions/Monday.ses", documentText("Monday.ses", "monday", 2)));
        }
        ASSERT_TRUE(deleteA("Sessions/F1"));
        ASSERT_TRUE(renameA("Sessions/F2", "F1"));
        advanceClock(3);
    }
    settle();
    expectConverged();
    const Tree local = localTree(), cloud = cloudTree();
    EXPECT_EQ(markAt(local, "Sessions/F2/Monday.ses"), mark("monday", edited ? 2 : 1)) << scenario::describe(local);
    EXPECT_EQ(markAt(cloud, "Sessions/F2/Monday.ses"), mark("monday", edited ? 2 : 1)) << scenario::describe(cloud);
    EXPECT_TRUE(local.contains("Sessions/F1")) << scenario::describe(local);
}

INSTANTIATE_TEST_SUITE_P(Sessions, MovedIntoAFolderDeletedAndReplacedHere, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "EditedHere" : "Unchanged"); });

// ---- a folder renamed by the other device, which then made a new one of the old name

// A made a folder inside its copy of the folder before a session saw either change: the folder made here goes up
// into the renamed folder, where the cloud holds it, and comes along with the rename. The new cloud folder of the
// old name comes down empty beside it; joined to the folder here before the rename ran, it took what A made in the
// old one while the renamed folder came down empty, and the cloud and this device kept the made folder apart.
TEST_F(Harness, AFolderRenamedThereAndReplacedByANewOneTakesWhatWasMadeInItHere) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(createFolderA("Sessions/F1"));
    settle();
    expectConverged();
    const std::int64_t renamed = cloudIdOf("Sessions/F1");
    std::int64_t made = -1;
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        renameB("Sessions/F1", "F3");
        made = createFolderB("Sessions/F1");
        ASSERT_TRUE(createFolderA("Sessions/F1/F3"));
        advanceClock(3);
    }
    settle();
    expectConverged();
    const Tree local = localTree();
    EXPECT_TRUE(local.contains("Sessions/F3/F3")) << scenario::describe(local) << fssp();
    EXPECT_FALSE(local.contains("Sessions/F1/F3")) << scenario::describe(local);
    EXPECT_TRUE(local.contains("Sessions/F1")) << scenario::describe(local);
    EXPECT_EQ(cloudIdOf("Sessions/F3"), renamed);
    EXPECT_EQ(cloudIdOf("Sessions/F1"), made);
}

// ---- a folder made on disk, a drill saved into it and the folder renamed, all before a session saw the folder

// The folder has no row yet, its new drill has one: the rename takes that row along, so none is left naming the old
// place, and the drill goes up once, from the new one.
TEST_F(Harness, AFolderMadeOnDiskAndRenamedHereTakesTheRowOfTheDrillSavedInIt) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        std::filesystem::create_directories(library() + "/Drills/F3");
        ASSERT_TRUE(saveA("Drills/F3/a.drl", documentText("a.drl", "ay", 1)));
        ASSERT_TRUE(renameA("Drills/F3", "F1"));
        advanceClock(3);
    }
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_EQ(markAt(tree, "Drills/F1/a.drl"), mark("ay", 1)) << scenario::describe(tree);
        EXPECT_FALSE(tree.contains("Drills/F3")) << scenario::describe(tree);
    }
}

// ---- a folder deleted here that stands again, renamed here before a session saw it standing

// The other device edited a drill in a folder deleted here: the drill comes down, the cloud refuses the folder's
// removal, and the folder stands again. Renamed here before the next session, it is the cloud's folder renamed, not
// a folder new beside it that takes the drill up a second time.
TEST_F(Harness, AFolderStandingAgainAndRenamedHereIsTheCloudsFolderRenamed) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    // The session whose removal the cloud refuses keeps the session flag as it ends: the rename comes next.
    FlagKeptAtSessionEnd keep(*this, "Drills", "REMOVE Warm-ups: FAIL");
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        editB("Drills/Warm-ups/Rondo.drl", documentText("Rondo.drl", "rondo", 2));
        ASSERT_TRUE(deleteA("Drills/Warm-ups"));
        advanceClock(3);
    }
    kick();
    ASSERT_TRUE(keep.waitKept());
    {
        SessionsHeld held(*this, std::adopt_lock);
        ASSERT_EQ(markAt(localTree(), "Drills/Warm-ups/Rondo.drl"), mark("rondo", 2)) << scenario::describe(localTree());
        ASSERT_TRUE(renameA("Drills/Warm-ups", "Cool-downs"));
        advanceClock(3);
    }
    settle();
    expectConverged();
    const Tree local = localTree();
    EXPECT_EQ(markAt(local, "Drills/Cool-downs/Rondo.drl"), mark("rondo", 2)) << scenario::describe(local);
    EXPECT_FALSE(local.contains("Drills/Warm-ups")) << scenario::describe(local);
    stopA();   // before the hook goes
}

// ---- a document renamed on the other device and back, edited here in between

// The renames change no text: the edit here is the later text, though the rename back came after it.
TEST_F(Harness, AnEditBetweenTheOtherDevicesRenameAndItsRenameBackStands) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        renameB("Sessions/Monday.ses", "Tuesday.ses");
        advanceClock(1);
        writeBehind("Sessions/Monday.ses", documentText("Monday.ses", "monday", 2));
        advanceClock(1);
        renameB("Sessions/Tuesday.ses", "Monday.ses");
        advanceClock(3);
    }
    settle();
    expectConverged();
    EXPECT_EQ(markAt(localTree(), "Sessions/Monday.ses"), mark("monday", 2)) << scenario::describe(localTree());
    EXPECT_EQ(markAt(cloudTree(), "Sessions/Monday.ses"), mark("monday", 2)) << scenario::describe(cloudTree());
}

// The same edit, the drill then renamed here: the rename sends the text, and the cloud's only changes since this
// device was last in step, the rename there and the rename back, bring no newer text over it. The edit is journalled
// by the rename's own session, or by one before it that had fetched before the rename there and whose upload was
// refused.
class EditBetweenTheOtherDevicesRenames : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(EditBetweenTheOtherDevicesRenames, GoesUpWithARenameHere) {
    const bool refusedBefore = GetParam();
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    const auto renameThereAndEditHere = [&] {
        renameB("Drills/Finishing.drl", "Openers.drl");
        advanceClock(1);
        writeBehind("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
        advanceClock(1);
    };
    std::optional<PausedAtStep> pause;
    std::optional<FlagKeptAtSessionEnd> refusedEnd;
    std::optional<SessionsHeld> held;
    if (refusedBefore) {
        stopA();
        pause.emplace("Drills", "updateCloudActionsByDatabase");
        refusedEnd.emplace(*this, "Drills", "UPLOAD Finishing.drl: FAIL");
        advancePast(std::int64_t(serviceNow()));
        kick();
        ASSERT_TRUE(waitFor([&] { return pause->reached(); }));
        renameThereAndEditHere();
        scenario::Json refused = scenario::faultKinds()[0].spec;
        ASSERT_EQ(std::string(scenario::faultKinds()[0].name), "Unauthorised");
        refused["path"] = scenario::target::DRILL_BY_ID;
        refused["times"] = -1;
        fault(refused);
        pause->go();
        ASSERT_TRUE(refusedEnd->waitKept()) << fssp();
        held.emplace(*this, std::adopt_lock);
        clearFaults();
    } else {
        held.emplace(*this);
        advancePast(std::int64_t(serviceNow()));
        renameThereAndEditHere();
    }
    renameB("Drills/Openers.drl", "Finishing.drl");
    advanceClock(1);
    ASSERT_TRUE(renameA("Drills/Finishing.drl", "Closing.drl")) << scenario::describe(localTree());
    advanceClock(3);
    held.reset();
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()})
        EXPECT_EQ(markAt(tree, "Drills/Closing.drl"), mark("finishing", 2)) << scenario::describe(tree);
    stopA();   // before the hook goes
}

INSTANTIATE_TEST_SUITE_P(Drills, EditBetweenTheOtherDevicesRenames, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "ItsFirstUploadRefused" : "InTheRenamesSession");
});

// ---- a folder moved or renamed here, then deleted, before the cloud saw either

// A drill moved here into a folder then deleted with it, edited on the other device after: the edit stands, and the
// drill comes back where the cloud holds it; the folder stays deleted on both sides. The same when the other device
// deleted that folder too, before its edit (`thereToo`): the folder's removal, decided first, must not take the
// drill's way back with it (the drill's row went with the folder's, and the cloud kept the drill).
class MovedIntoAFolderDeletedHere : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(MovedIntoAFolderDeletedHere, TheDrillComesBackWhereTheCloudHoldsIt) {
    const bool thereToo = GetParam();
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        if (thereToo) deleteB("Drills/Warm-ups");
        editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
        ASSERT_TRUE(moveA("Drills/Finishing.drl", "Drills/Warm-ups"));
        ASSERT_TRUE(deleteA("Drills/Warm-ups"));
        advanceClock(3);
    }
    settle();
    expectConverged();
    const Tree local = localTree();
    EXPECT_EQ(markAt(local, "Drills/Finishing.drl"), mark("finishing", 2)) << scenario::describe(local);
    EXPECT_FALSE(local.contains("Drills/Warm-ups")) << scenario::describe(local);
}

INSTANTIATE_TEST_SUITE_P(Drills, MovedIntoAFolderDeletedHere, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "DeletedThereToo" : "OnlyHere"); });

// A folder renamed here and then deleted, while the other device made a drill in it or moved one into it: the folder
// stands again, under the cloud's name, with that drill and without what was deleted in it here. The folder's
// deletion waits at its new name, naming the cloud's as its origin: its removal would be refused for good (the cloud
// holds a drill this device never saw) and the drill wait for a folder that never comes, so the deletion goes back
// to the cloud's name, where the drill stands again as anywhere else.
class RenamedThenDeletedHere : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(RenamedThenDeletedHere, TheFolderStandsAgainForADrillTheOtherDevicePutInIt) {
    const bool moved = GetParam();
    const std::string drill = moved ? "Drills/Warm-ups/Finishing.drl" : "Drills/Warm-ups/Passing.drl";
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    // The folder's own change is older than the fetch that brings the drill.
    advanceClock(3);
    settle();
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        if (moved) moveB("Drills/Finishing.drl", "Drills/Warm-ups");
        else createDocumentB(drill, documentText("Passing.drl", "passing", 1));
        ASSERT_TRUE(renameA("Drills/Warm-ups", "Cool-downs"));
        ASSERT_TRUE(deleteA("Drills/Cool-downs"));
        advanceClock(3);
    }
    settle();
    expectConverged();
    const Tree local = localTree();
    EXPECT_EQ(markAt(local, drill), mark(moved ? "finishing" : "passing", 1)) << scenario::describe(local);
    EXPECT_FALSE(local.contains("Drills/Warm-ups/Rondo.drl")) << scenario::describe(local);
}

INSTANTIATE_TEST_SUITE_P(Folders, RenamedThenDeletedHere, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "MovedInto" : "MadeIn"); });

// A folder renamed here and then deleted, listed again by a fetch whose session first makes the other device's rename
// of a session here: the folders that rename may need are made ready, but this one is still where the cloud holds it
// and its deletion's removal goes up from there. Made ready, it came down beside the deletion as a second row of its
// cloud id, and its removal was never made.
TEST_F(Harness, AFolderRenamedThenDeletedHereIsNotMadeReadyForTheOtherDevicesRename) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(createFolderA("Sessions/Box"));
    settle();
    {
        SessionsHeld held(*this);
        renameB("Sessions/Monday.ses", "Tuesday.ses");
        ASSERT_TRUE(renameA("Sessions/Box", "Crate"));
        ASSERT_TRUE(deleteA("Sessions/Crate"));
        advanceClock(3);
    }
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_FALSE(tree.contains("Sessions/Box")) << scenario::describe(tree);
        EXPECT_EQ(markAt(tree, "Sessions/Tuesday.ses"), mark("monday", 1)) << scenario::describe(tree);
    }
}

// ---- a folder deleted here after the other device changed a drill in it, then another renamed onto its name

// The other device renamed the drill (this device had made the rename here too) or edited it, later than the
// deletion: the drill comes back. Its folder's deletion, with the drill's, was kept where the other folder came from:
// the drill comes back in there, the folder standing again as the cloud's, which takes that name. Brought back under
// the cloud's name, it came down into the other folder, and the cloud refused the deleted folder's removal for ever.
class ChangedInAFolderDeletedAndReplacedHere : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(ChangedInAFolderDeletedAndReplacedHere, TheDrillComesBackInTheDeletedFolder) {
    const bool renamed = GetParam();
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_GT(createFolderB("Drills/Box"), 0);
    ASSERT_TRUE(createFolderA("Drills/Crate"));
    settle();
    advanceClock(3);
    moveB("Drills/Finishing.drl", "Drills/Box");
    settle();
    advanceClock(3);
    // The session that makes the rename here keeps the flag as it ends: the deletion comes before the download that
    // gives the drill the rename's time.
    std::optional<FlagKeptAtSessionEnd> keep;
    if (renamed) {
        keep.emplace(*this, "Drills", "MOVE LOCAL QUEUE:  Box/Passing.drl");
        renameB("Drills/Box/Finishing.drl", "Passing.drl");
        kick();
        ASSERT_TRUE(keep->waitKept());
    }
    const std::string name = renamed ? "Passing.drl" : "Finishing.drl";
    {
        std::optional<SessionsHeld> held;
        if (renamed) held.emplace(*this, std::adopt_lock);
        else held.emplace(*this);
        advancePast(std::int64_t(serviceNow()));
        if (!renamed) editB("Drills/Box/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
        ASSERT_TRUE(localTree().contains("Drills/Box/" + name)) << scenario::describe(localTree());
        ASSERT_TRUE(deleteA("Drills/Box"));
        ASSERT_TRUE(renameA("Drills/Crate", "Box"));
        advanceClock(3);
    }
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_EQ(markAt(tree, "Drills/Crate/" + name), mark("finishing", renamed ? 1 : 2)) << scenario::describe(tree);
        EXPECT_FALSE(tree.contains("Drills/Box/" + name)) << scenario::describe(tree);
        EXPECT_TRUE(tree.contains("Drills/Box")) << scenario::describe(tree);
    }
    stopA();   // before the hook goes
}

INSTANTIATE_TEST_SUITE_P(Drills, ChangedInAFolderDeletedAndReplacedHere, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "RenamedThere" : "EditedThere"); });

// ---- both devices on one simulated clock, ahead of the wall clock

// A's engine and the service read one clock: the times A leaves (a save, an edit behind the store's back, the
// journal's rows, the server time it keeps) and the cloud's agree, though none is near the wall clock's. (Half an
// hour: the sign-in's token stays valid.)
using SimulatedClock = Harness;

TEST_F(SimulatedClock, BothSidesAgreeAheadOfTheWallClock) {
    const std::int64_t ahead = std::int64_t(std::time(nullptr)) + 1800;
    useSimulatedClock();
    advanceClock(1800);
    syncedLibrary();
    if (HasFatalFailure()) return;
    editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
    writeBehind("Drills/Warm-ups/Rondo.drl", documentText("Rondo.drl", "rondo", 2));
    ASSERT_TRUE(saveA("Sessions/Monday.ses", documentText("Monday.ses", "monday", 2)));
    settle();
    expectConverged();
    const Tree local = localTree(), cloud = cloudTree();
    for (const char* path : {"Drills/Warm-ups/Rondo.drl", "Drills/Finishing.drl", "Sessions/Monday.ses"}) {
        ASSERT_TRUE(cloud.contains(path)) << path;
        EXPECT_GE(cloud.at(path).time, ahead) << path;
    }
    EXPECT_EQ(markAt(cloud, "Drills/Warm-ups/Rondo.drl"), mark("rondo", 2)) << scenario::describe(cloud);
    EXPECT_EQ(markAt(local, "Drills/Finishing.drl"), mark("finishing", 2)) << scenario::describe(local);
    EXPECT_EQ(markAt(cloud, "Sessions/Monday.ses"), mark("monday", 2)) << scenario::describe(cloud);
    for (const char* root : {"Drills", "Sessions"}) EXPECT_GE(storedSeconds(root), ahead) << root;
}

// The other device makes a folder in one renamed here and renames a drill, before this device's rename reaches the
// cloud: the new folder comes down into the renamed one, and no row stays at its old path.
TEST_F(Harness, AFolderTheOtherDeviceMadeInOneRenamedHereComesDownIntoIt) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        createFolderB("Drills/Warm-ups/Cones");
        renameB("Drills/Finishing.drl", "Openers.drl");
        ASSERT_TRUE(renameA("Drills/Warm-ups", "Grid"));
        advanceClock(3);
    }
    settle();
    expectConverged();
    EXPECT_TRUE(cloudTree().contains("Drills/Grid/Cones")) << scenario::describe(cloudTree());
}

// Both devices make a folder of one name, the other device while this one's upload is on its way; this device's, made
// later in the cloud, holds a folder of its own. The cloud holds two folders of that name until this one takes the
// copy name: the inner folder goes into this device's folder, not into the other's.
TEST_F(Harness, AFolderMadeInAFolderBothDevicesMadeGoesIntoThisDevicesFolder) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    hold("upload", "^/api/fs$", false);
    ASSERT_TRUE(createFolderA("Sessions/Week"));
    ASSERT_TRUE(createFolderA("Sessions/Week/Day"));
    ASSERT_TRUE(waitHeld("upload"));
    createFolderB("Sessions/Week");
    release("upload");
    settle();
    expectConverged();
    const Tree cloud = cloudTree();
    EXPECT_TRUE(cloud.contains("Sessions/Week (1)/Day")) << scenario::describe(cloud);
    EXPECT_FALSE(cloud.contains("Sessions/Week/Day")) << scenario::describe(cloud);
}

// The other device renames a folder onto the name of one made here, not yet in the cloud, and this device deletes
// the folder before it hears of the rename. The rename is the later change, so the cloud's folder stands again, at
// the name it took: the two are one folder here and in the cloud, with what was made here in it. Also when the same
// reply moves a document (the moves go first, with the folders they need prepared).
class FolderRenamedOntoANewOneHere : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(FolderRenamedOntoANewOneHere, TheyAreOneFolder) {
    const bool withAMove = GetParam();
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(createFolderA("Sessions/F3"));
    ASSERT_TRUE(saveA("Sessions/F3/Tuesday.ses", documentText("Tuesday.ses", "tuesday", 1)));
    settle();
    expectConverged();
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        renameB("Sessions/F3", "F1");
        if (withAMove) renameB("Sessions/Monday.ses", "Friday.ses");
        ASSERT_TRUE(createFolderA("Sessions/F1"));
        ASSERT_TRUE(saveA("Sessions/F1/Wednesday.ses", documentText("Wednesday.ses", "wednesday", 1)));
        ASSERT_TRUE(deleteA("Sessions/F3"));
        advanceClock(3);
    }
    settle();
    expectConverged();
    const Tree cloud = cloudTree();
    EXPECT_EQ(markAt(cloud, "Sessions/F1/Wednesday.ses"), mark("wednesday", 1)) << scenario::describe(cloud);
}

INSTANTIATE_TEST_SUITE_P(Sessions, FolderRenamedOntoANewOneHere, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "WithAMove" : "Alone"); });

// ---- a folder renamed here onto the name of a new folder the other device moved it into

// The other device makes a folder and moves this device's folder into it; before this device hears of either, the
// coach renames the folder onto the new folder's name. The rename goes up first and the cloud nests the folder in
// the new one of its own name: here it must step aside before the cloud's folder can come down at its place, and
// then go into it with what it holds.
struct RenamedOntoItsNewParent {
    const char* name;
    const char* root;
    const char* document;   // inside the folder; none: an empty folder
};

void PrintTo(const RenamedOntoItsNewParent& c, std::ostream* os) { *os << c.name; }

class FolderRenamedOntoItsNewParent : public Harness, public ::testing::WithParamInterface<RenamedOntoItsNewParent> {};

TEST_P(FolderRenamedOntoItsNewParent, GoesIntoTheCloudsFolderWithWhatItHolds) {
    const auto& c = GetParam();
    const std::string root = c.root, folder = root + "/F1";
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(createFolderA(folder));
    if (c.document) ASSERT_TRUE(saveA(folder + "/" + c.document, documentText(c.document, "inside", 1)));
    settle();
    expectConverged();
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        createFolderB(root + "/F3");
        moveB(folder, root + "/F3");
        ASSERT_TRUE(renameA(folder, "F3"));
        advanceClock(3);
    }
    settle();
    expectConverged();
    const Tree cloud = cloudTree();
    EXPECT_TRUE(cloud.contains(root + "/F3/F3")) << scenario::describe(cloud);
    if (c.document)
        EXPECT_EQ(markAt(cloud, root + "/F3/F3/" + c.document), mark("inside", 1)) << scenario::describe(cloud);
}

const RenamedOntoItsNewParent kRenamedOntoItsNewParent[] = {
    {"EmptySessionsFolder", "Sessions", nullptr},
    {"DrillsFolderWithADrill", "Drills", "Cones.drl"},
};

INSTANTIATE_TEST_SUITE_P(Folders, FolderRenamedOntoItsNewParent, ::testing::ValuesIn(kRenamedOntoItsNewParent),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- a drill renamed back here while its rename is on its way to the cloud

// The cloud takes the rename; the drill is back at its old name here, which must go up too (its journal row keeps the
// move to send). Also onto the name of a drill deleted here, whose removal must still go up.
class RenamedBackWhileItsRenameIsSent : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(RenamedBackWhileItsRenameIsSent, TheNameHereStands) {
    const bool ontoDeleted = GetParam();
    const std::string other = ontoDeleted ? "Finishing.drl" : "Cones.drl";
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(saveA("Drills/b.drl", documentText("b.drl", "bee", 1)));
    settle();
    expectConverged();
    hold("rename", scenario::target::DRILL_BY_ID, false);
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        if (ontoDeleted) ASSERT_TRUE(deleteA("Drills/Finishing.drl"));
        ASSERT_TRUE(renameA("Drills/b.drl", other));
        advanceClock(3);
    }
    ASSERT_TRUE(waitHeld("rename"));
    ASSERT_TRUE(renameA("Drills/" + other, "b.drl"));
    release("rename");
    settle();
    expectConverged();
    const Tree cloud = cloudTree();
    EXPECT_EQ(markAt(cloud, "Drills/b.drl"), mark("bee", 1)) << scenario::describe(cloud);
    EXPECT_FALSE(cloud.contains("Drills/" + other)) << scenario::describe(cloud);
}

INSTANTIATE_TEST_SUITE_P(Drills, RenamedBackWhileItsRenameIsSent, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "OntoADeletedOne" : "Alone"); });

// ---- a drill renamed here while the answer to its upload is on its way

// The cloud took the text under the first name; the rename here is the later change and goes up after it. Also
// with a new drill saved at the first name meanwhile, which is a drill of its own and goes up beside it. A new drill
// and an edit of one in step alike.
struct RenamedWhileUploaded {
    const char* name;
    bool edit, newAtOldName;
};
const RenamedWhileUploaded kRenamedWhileUploaded[] = {
    {"NewAlone", false, false},
    {"NewAndANewOneAtItsName", false, true},
    {"EditAlone", true, false},
    {"EditAndANewOneAtItsName", true, true},
};
class RenamedWhileItsUploadIsAnswered : public Harness, public ::testing::WithParamInterface<RenamedWhileUploaded> {};

TEST_P(RenamedWhileItsUploadIsAnswered, TheNewNameStands) {
    const auto& p = GetParam();
    const std::string path = p.edit ? "Drills/Finishing.drl" : "Drills/b.drl";
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    hold("upload", p.edit ? scenario::target::DRILL_BY_ID : scenario::target::NEW_UPLOAD, true);
    ASSERT_TRUE(saveA(path, documentText("b.drl", "bee", 2)));
    ASSERT_TRUE(waitHeld("upload"));
    ASSERT_TRUE(renameA(path, "c.drl"));
    if (p.newAtOldName) ASSERT_TRUE(saveA(path, documentText("b.drl", "other", 1)));
    release("upload");
    settle();
    expectConverged();
    const Tree cloud = cloudTree();
    EXPECT_EQ(markAt(cloud, "Drills/c.drl"), mark("bee", 2)) << scenario::describe(cloud) << lastSettleLog();
    if (p.newAtOldName)
        EXPECT_EQ(markAt(cloud, path), mark("other", 1)) << scenario::describe(cloud);
    else
        EXPECT_FALSE(cloud.contains(path)) << scenario::describe(cloud);
}

INSTANTIATE_TEST_SUITE_P(Drills, RenamedWhileItsUploadIsAnswered, ::testing::ValuesIn(kRenamedWhileUploaded),
                         [](const auto& info) { return std::string(info.param.name); });

// A new drill's upload the service made but whose answer was lost: the drill of its name found in the cloud then
// holds this device's own text. Edited here before that copy came down, the edit goes up over it, and no copy of
// the first text, which the edit was made over, is kept beside it.
TEST_F(Harness, ANewDrillEditedBeforeItsUnansweredUploadCameDownKeepsNoCopyOfItsFirstText) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    // Made on disk a while before it goes up: the cloud's copy is later than the file.
    {
        SessionsHeld held(*this);
        writeBehind("Drills/c.drl", documentText("c.drl", "cee", 1));
        advanceClock(5);
    }
    fault({{"action", "dropAfterStatus"}, {"path", "^/api/drills\\?"}});
    std::size_t from = fssp().size();
    kick();
    ASSERT_TRUE(waitFor([&] { return sessionEnded(fssp().substr(from), "Drills", false); }));
    ASSERT_NE(fssp().find("UPLOAD WITHOUT ANSWER FOUND IN THE CLOUD c.drl", from), std::string::npos) << fssp();
    // The next session fetches the cloud's copy to weigh it, decides to bring it down, and cannot.
    fault({{"action", "delay"}, {"ms", 0}, {"path", scenario::target::DOWNLOAD}});
    fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
           {"path", scenario::target::DOWNLOAD}});
    from = fssp().size();
    kick();
    ASSERT_TRUE(waitFor([&] { return sessionEnded(fssp().substr(from), "Drills", false); }));
    advanceClock(1);
    writeBehind("Drills/c.drl", documentText("c.drl", "cee", 2));
    advanceClock(1);
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_EQ(markAt(tree, "Drills/c.drl"), mark("cee", 2)) << scenario::describe(tree) << lastSettleLog();
        for (const auto& [path, item] : tree)
            if (path != "Drills/c.drl") EXPECT_NE(markAt(tree, path), mark("cee", 1)) << scenario::describe(tree);
    }
}

// A new drill's upload the service made but whose answer was lost, beside a new folder of a name the other device
// made too: the next session's fetch parts the two folders and leaves the rest of its changes for a follow-up. The
// drill waits for the fetch that links it to the cloud's copy instead of going up a second time beside it.
TEST_F(Harness, ANewDrillWhoseUploadLostItsAnswerGoesUpOnceWhenTheNextFetchLeavesAFollowUp) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        ASSERT_TRUE(createFolderA("Drills/F1"));
        writeBehind("Drills/b.drl", documentText("b.drl", "bee", 1));
        advanceClock(5);
    }
    fault({{"action", "truncate"}, {"path", scenario::target::NEW_UPLOAD}});
    // Nothing found when the lost answer comes back: the cloud's copy is first seen in the next fetch.
    fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
           {"path", scenario::target::LISTING}});
    // The other device's folder comes after this session's fetch, before this device's goes up.
    hold("folder", "^/api/fs$", false);
    const std::size_t from = fssp().size();
    kick();
    ASSERT_TRUE(waitHeld("folder"));
    createFolderB("Drills/F1");
    release("folder");
    ASSERT_TRUE(waitFor([&] { return sessionEnded(fssp().substr(from), "Drills", false); }));
    ASSERT_EQ(fssp().find("UPLOAD WITHOUT ANSWER FOUND IN THE CLOUD", from), std::string::npos) << fssp();
    clearFaults();
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        int copies = 0;
        for (const auto& [path, item] : tree) copies += markAt(tree, path) == mark("bee", 1);
        EXPECT_EQ(copies, 1) << scenario::describe(tree) << lastSettleLog();
        EXPECT_EQ(markAt(tree, "Drills/b.drl"), mark("bee", 1)) << scenario::describe(tree);
    }
}

// ---- a drill deleted here while the other device renamed it onto the name of one renamed so here

// The rename there is the later change, so the deleted drill stands again; this device's rename went up first and
// the removal failed, so the cloud holds two drills of that name. Both stay, under two names, on both sides.
TEST_F(Harness, ADeletedDrillRenamedThereOntoTheNameOfOneRenamedHereStandsBesideIt) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(saveA("Drills/b.drl", documentText("b.drl", "bee", 1)));
    settle();
    expectConverged();
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        renameB("Drills/Finishing.drl", "a.drl");
        advanceClock(1);
        ASSERT_TRUE(deleteA("Drills/Finishing.drl"));
        ASSERT_TRUE(renameA("Drills/b.drl", "a.drl"));
        fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
               {"path", scenario::target::DRILL_BY_ID}, {"methods", scenario::Json::array({"DELETE"})}});
        advanceClock(3);
    }
    settle();
    expectConverged();
    std::set<std::pair<std::string, int>> marks;
    const Tree cloud = cloudTree();
    for (const auto& [path, item] : cloud)
        if (const auto m = markAt(cloud, path)) marks.insert(*m);
    EXPECT_TRUE(marks.contains(mark("bee", 1)) && marks.contains(mark("finishing", 1))) << scenario::describe(cloud);
}

// A session edited on disk here while the other device renamed it onto the name of one it deleted: the rename comes
// down first, then the one it displaced goes, each in a session of its own, and the cloud's rename, listed again
// meanwhile, is no newer text than the edit, which goes up after both.
TEST_F(Harness, AnEditOnDiskOfASessionRenamedThereOntoADeletedOneGoesUp) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(saveA("Sessions/s.ses", documentText("s.ses", "ess", 1)));
    ASSERT_TRUE(saveA("Sessions/t.ses", documentText("t.ses", "tee", 1)));
    settle();
    expectConverged();
    // A later fetch time, so the cloud's next listing no longer holds the uploads.
    advanceClock(2);
    settle();
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        deleteB("Sessions/t.ses");
        advanceClock(1);
        writeBehind("Sessions/s.ses", documentText("s.ses", "ess", 2));
        advanceClock(1);
        renameB("Sessions/s.ses", "t.ses");
        advanceClock(1);
    }
    settle();
    expectConverged();
    EXPECT_EQ(markAt(cloudTree(), "Sessions/t.ses"), mark("ess", 2)) << "fssp.log of the settle:\n" << lastSettleLog();
}

// A drill the other device edited again after it came down here, moved here into a folder and renamed before the
// next listing: the move sends no text, so the row it brings to the move's time no longer vouches for the copy here,
// and the rename sends the other device's edit, not the older copy over it.
TEST_F(Harness, ADownloadedDrillMovedAndRenamedHereKeepsTheOtherDevicesLaterEdit) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    advancePast(std::int64_t(serviceNow()));
    editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
    advanceClock(1);
    settle();
    ASSERT_EQ(markAt(localTree(), "Drills/Finishing.drl"), mark("finishing", 2));
    stopA();
    // The session that sends the move keeps the session flag as it ends: no listing comes before the rename.
    FlagKeptAtSessionEnd keep(*this, "Drills", "MOVE DRILL");
    advancePast(std::int64_t(serviceNow()));
    editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 3));
    advanceClock(1);
    ASSERT_TRUE(bareStore("Drills")->moveItem("Finishing.drl", "Warm-ups"));
    kick();
    ASSERT_TRUE(keep.waitKept());
    {
        SessionsHeld held(*this, std::adopt_lock);
        advanceClock(1);
        ASSERT_TRUE(renameA("Drills/Warm-ups/Finishing.drl", "Shooting.drl"));
        advanceClock(1);
    }
    settle();
    expectConverged();
    EXPECT_EQ(markAt(cloudTree(), "Drills/Warm-ups/Shooting.drl"), mark("finishing", 3))
        << "fssp.log of the settle:\n" << lastSettleLog();
    stopA();   // before the hook goes
}

// A drill edited on disk here, renamed on the other device a second later and renamed here to the same name before
// this device heard of it: the cloud's rename changed no text, so the rename here sends the edit, not the cloud's
// older copy over it. An edit the other device made after this one, before its rename, is the later text and stands.
class RenamedOnBothAfterAnEditHere : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(RenamedOnBothAfterAnEditHere, TheLaterTextStands) {
    const bool otherDeviceEdits = GetParam();
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        writeBehind("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
        advanceClock(1);
        if (otherDeviceEdits) {
            editB("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 3));
            advanceClock(1);
        }
        renameB("Drills/Finishing.drl", "Shooting.drl");
        advanceClock(1);
        ASSERT_TRUE(renameA("Drills/Finishing.drl", "Shooting.drl"));
        advanceClock(1);
    }
    settle();
    expectConverged();
    EXPECT_EQ(markAt(cloudTree(), "Drills/Shooting.drl"), mark("finishing", otherDeviceEdits ? 3 : 2))
        << "fssp.log of the settle:\n" << lastSettleLog();
}

INSTANTIATE_TEST_SUITE_P(Drills, RenamedOnBothAfterAnEditHere, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TheOtherDeviceEditsAfterIt" : "OnlyRenamedThere"; });

// B renames a document, edits it and makes a new one under its old name; A renames its unchanged copy to the same
// name, before its session fetches (`afterTheFetch` false) or while that session decides, after the fetch, which then
// missed B's changes. The rename sends A's text: the cloud's listing of the old name shows B's new document there, not
// this one, and B's edit must still be looked for where the cloud now holds it, or A's older text replaces it.
class RenamedOnBothOverANewOneThere : public Harness, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(RenamedOnBothOverANewOneThere, TheOtherDevicesEditStands) {
    const auto& [drill, afterTheFetch] = GetParam();
    const std::string root = drill ? "Drills" : "Sessions", extension = drill ? ".drl" : ".ses";
    const std::string oldName = "Finishing" + extension, newName = "Shooting" + extension;
    const std::string oldPath = root + "/" + oldName, newPath = root + "/" + newName;
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    if (!drill) {
        ASSERT_TRUE(saveA(oldPath, documentText(oldName, "finishing", 1)));
        settle();
    }
    stopA();
    const auto otherDevice = [&] {
        renameB(oldPath, newName);
        advanceClock(1);
        editB(newPath, documentText(newName, "finishing", 2));
        advanceClock(1);
        createDocumentB(oldPath, documentText(oldName, "new", 1));
        advanceClock(1);
    };
    std::optional<PausedAtStep> pause;
    if (afterTheFetch) pause.emplace(root, "updateCloudActionsByDatabase");
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        if (!afterTheFetch) otherDevice();
        ASSERT_TRUE(renameA(oldPath, newName));
        advanceClock(1);
    }
    kick();
    if (pause) {
        ASSERT_TRUE(waitFor([&] { return pause->reached(); }));
        otherDevice();
        pause->go();
    }
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_EQ(markAt(tree, newPath), mark("finishing", 2))
            << scenario::describe(tree) << "fssp.log of the settle:\n" << lastSettleLog();
        EXPECT_EQ(markAt(tree, oldPath), mark("new", 1)) << scenario::describe(tree);
    }
    stopA();   // before the hook goes
}

INSTANTIATE_TEST_SUITE_P(Documents, RenamedOnBothOverANewOneThere,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()), [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Drill" : "Session") +
                                    (std::get<1>(info.param) ? "AfterTheFetch" : "BeforeTheFetch");
                         });

// B makes a drill in a folder while A saves one there; A's first session fails at the folder's listing, the drill to
// come down waiting in the journal. In the next session, after its fetch, A renames its drill onto the name of B's:
// the rename takes the row of B's drill, which must still come down, not be forgotten here while the cloud keeps it.
TEST_F(Harness, ADrillRenamedHereOntoOneWaitingToComeDownWhileItsSessionDecidesIsNotForgotten) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    stopA();
    PausedAtStep pause("Drills", "updateCloudActionsByDatabase", 2);
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        createDocumentB("Drills/Warm-ups/b.drl", documentText("b.drl", "bee", 1));
        ASSERT_TRUE(saveA("Drills/Warm-ups/c.drl", documentText("c.drl", "cee", 1)));
        fault({{"action", "reply"}, {"status", 200}, {"body", "<html><body>Service busy</body></html>"},
               {"path", scenario::target::LISTING}});
        advanceClock(1);
    }
    renameWhilePausedAndSettle(pause, "Drills/Warm-ups/c.drl", "b.drl");
    stopA();   // before the hook goes
}

// B makes a drill in a folder and deletes another folder; A's session removes that folder here first and leaves the
// drill's download to its follow-up, which spares the reply the first one decided. While the follow-up runs, A renames
// a drill of its own onto the name of B's: the rename takes the row of B's drill, which must still be weighed, not
// forgotten while the cloud keeps it (A's drill went up beside it under the same name).
TEST_F(Harness, ADrillRenamedHereOntoOneWaitingToComeDownWhileTheFollowUpSparesItsReplyIsNotForgotten) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(createFolderA("Drills/Old"));
    settle();
    stopA();
    PausedAtStep pause("Drills", "updateCloudActionsByDatabase", 2);
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        createDocumentB("Drills/Warm-ups/b.drl", documentText("b.drl", "bee", 1));
        deleteB("Drills/Old");
        ASSERT_TRUE(saveA("Drills/Warm-ups/c.drl", documentText("c.drl", "cee", 1)));
        advanceClock(1);
    }
    renameWhilePausedAndSettle(pause, "Drills/Warm-ups/c.drl", "b.drl");
    stopA();   // before the hook goes
}

// B edits a session A renames; A renames it back while the session that planned the first rename is about to send
// it (`onItsWay` false) or while it is on its way. Sent from the stale plan, the rename put A's older copy up under
// the first name, over B's edit; once the cloud held the first name, its listing moved the session here back to it,
// undoing the coach's last rename.
class RenamedBackHere : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(RenamedBackHere, WhileItsRenameGoesUpKeepsTheNameAndTheOtherDevicesEdit) {
    const bool onItsWay = GetParam();
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    stopA();
    std::optional<PausedAtStep> pause;
    if (!onItsWay) pause.emplace("Sessions", "moveQueue");
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        editB("Sessions/Monday.ses", documentText("Monday.ses", "monday", 2));
        advanceClock(1);
        ASSERT_TRUE(renameA("Sessions/Monday.ses", "Tuesday.ses"));
        advanceClock(1);
        if (onItsWay) hold("rename", "^/api/session/\\d+$", true);
    }
    kick();
    ASSERT_TRUE(waitFor([&] { return pause ? pause->reached() : isHeld("rename"); }));
    ASSERT_TRUE(renameA("Sessions/Tuesday.ses", "Monday.ses"));
    if (pause) pause->go();
    else release("rename");
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_FALSE(tree.contains("Sessions/Tuesday.ses")) << scenario::describe(tree);
        // On its way, the rename took A's copy up before the rename back: B's edit was in step here already then.
        EXPECT_EQ(markAt(tree, "Sessions/Monday.ses"), mark("monday", 2)) << scenario::describe(tree);
    }
    stopA();   // before the hook goes
}

INSTANTIATE_TEST_SUITE_P(Sessions, RenamedBackHere, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnItsWay" : "BeforeItIsSent"; });

// B edits a session; A renames it after the session that fetches B's edit has listed the library, and renames it back
// before that session reconciles its journal. The edit waits behind the rename, which goes first; back at the name
// the cloud holds, the name written into the text went up at once as an edit, over B's edit, which no rule had
// weighed.
TEST_F(Harness, ASessionRenamedAndBackWhileItsSessionDecidesKeepsTheOtherDevicesEdit) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    stopA();
    std::atomic<int> renamed = 0;
    const auto hook = testsupport::ScopedHook::viaSetter(
        &utils::FileSystem::setStepHookForTests, [&](const std::string& root, const std::string& step) {
            if (root != "Sessions") return;
            if (step == "getIncrementalCloudUpdates" && renamed == 0 && renameA("Sessions/Monday.ses", "Tuesday.ses"))
                renamed = 1;
            if (step == "updateCloudActionsByDatabase" && renamed == 1 &&
                renameA("Sessions/Tuesday.ses", "Monday.ses"))
                renamed = 2;
        });
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        editB("Sessions/Monday.ses", documentText("Monday.ses", "monday", 2));
        advanceClock(1);
    }
    kick();
    settle();
    ASSERT_EQ(renamed, 2);
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_FALSE(tree.contains("Sessions/Tuesday.ses")) << scenario::describe(tree);
        EXPECT_EQ(markAt(tree, "Sessions/Monday.ses"), mark("monday", 2)) << scenario::describe(tree);
    }
    stopA();   // before the hook goes
}

// B deletes a sessions folder and makes a new one of another name; A renames its copy of the deleted one onto that
// name while the session that decided both (remove the one here, bring the new one down) runs. The rename took the
// new folder's row, waiting for its download: the fetch counted as decided and the new folder never came down.
TEST_F(Harness, AFolderRenamedHereOntoTheNameOfOneWaitingToComeDownStillComesDown) {
    useSimulatedClock();
    ASSERT_TRUE(createFolderA("Sessions/F1"));
    settle();
    expectConverged();
    if (HasFatalFailure()) return;
    stopA();
    PausedAtStep pause("Sessions", "updateCloudActionsByFileSystem");
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        deleteB("Sessions/F1");
        ASSERT_GT(createFolderB("Sessions/F2"), 0);
        advanceClock(1);
    }
    kick();
    ASSERT_TRUE(waitFor([&] { return pause.reached(); }));
    ASSERT_TRUE(renameA("Sessions/F1", "F2"));
    pause.go();
    settle();
    expectConverged();
    EXPECT_TRUE(localTree().contains("Sessions/F2")) << scenario::describe(localTree());
    stopA();   // before the hook goes
}

// B renames the folder of a session; A renames the session after the session that brings B's rename down has decided
// it, and the rename goes up no more (refused on its way, or left by the cloud's move). The local move puts the
// session back at the cloud's name: the name A's rename wrote into the text, with the file's time kept, was then
// neither sent nor replaced, and A kept a text the cloud never had while both counted as in step.
class RenamedWhileTheCloudsMoveWaits : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(RenamedWhileTheCloudsMoveWaits, SendsTheNameItsRenameWrote) {
    const bool refused = GetParam();
    useSimulatedClock();
    ASSERT_TRUE(createFolderA("Sessions/F1"));
    ASSERT_TRUE(saveA("Sessions/F1/t.ses", documentText("t.ses", "t", 1)));
    settle();
    expectConverged();
    if (HasFatalFailure()) return;
    stopA();
    PausedAtStep pause("Sessions", "updateCloudActionsByFileSystem");
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        renameB("Sessions/F1", "F2");
        advanceClock(1);
    }
    kick();
    ASSERT_TRUE(waitFor([&] { return pause.reached(); }));
    ASSERT_TRUE(renameA("Sessions/F1/t.ses", "s.ses"));
    if (refused) {
        scenario::Json spec = scenario::faultKinds()[6].spec;
        ASSERT_STREQ(scenario::faultKinds()[6].name, "NotJson");
        spec["path"] = scenario::target::FOLDER_MOVE;
        fault(spec);
    }
    pause.go();
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_FALSE(tree.contains("Sessions/F2/s.ses")) << scenario::describe(tree);
        EXPECT_EQ(markAt(tree, "Sessions/F2/t.ses"), mark("t", 1)) << scenario::describe(tree);
    }
    stopA();   // before the hook goes
}

INSTANTIATE_TEST_SUITE_P(Sessions, RenamedWhileTheCloudsMoveWaits, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "RefusedOnItsWay" : "LeftByTheMove"; });

// B edits a session A edited too and renames its folder; A deletes the folder while the session that brings the
// rename down fetches B's text to keep beside A's edit, after it listed the folder here. The decisions put the
// session's deletion at the cloud's place with B's time, and the local move, finding its row already there, took the
// session as moved: a synced row stood for nothing here, and B's text, never kept here, only came back by that.
// A's own edit went with the folder the coach deleted; B's text stays, once, in the folder's new place.
TEST_F(Harness, AFolderDeletedHereWhileTheCloudsRenameOfItComesDownKeepsTheCloudsText) {
    useSimulatedClock();
    ASSERT_TRUE(createFolderA("Sessions/F1"));
    ASSERT_TRUE(saveA("Sessions/F1/t.ses", documentText("t.ses", "t", 1)));
    settle();
    expectConverged();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        ASSERT_TRUE(saveA("Sessions/F1/t.ses", documentText("t.ses", "t", 2)));
        editB("Sessions/F1/t.ses", documentText("t.ses", "b", 2));
        renameB("Sessions/F1", "F2");
        advanceClock(1);
        hold("text", scenario::target::DOWNLOAD, true);
    }
    kick();
    ASSERT_TRUE(waitHeld("text"));
    ASSERT_TRUE(deleteA("Sessions/F1"));
    dropHold("text");
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_EQ(markAt(tree, "Sessions/F2/t.ses"), mark("b", 2)) << scenario::describe(tree);
        EXPECT_EQ(std::count_if(tree.begin(), tree.end(), [](const auto& e) { return !e.second.folder; }), 1)
            << scenario::describe(tree);
    }
}

// B renames a folder and makes a folder in it; A makes a folder of the new name. The rename comes down onto A's
// folder, which steps aside first: it took with it the row of B's new folder, waiting below that name for its
// download, and the next session, finding neither that folder here nor a cloud folder at the row's new place,
// forgot it: B's folder never came down.
TEST_F(Harness, AFolderRenamedThereOntoTheNameOfOneMadeHereStillBringsWhatItHolds) {
    useSimulatedClock();
    ASSERT_TRUE(createFolderA("Drills/F1"));
    settle();
    expectConverged();
    if (HasFatalFailure()) return;
    stopA();
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        renameB("Drills/F1", "F2");
        ASSERT_GT(createFolderB("Drills/F2/F3"), 0);
        advanceClock(1);
        ASSERT_TRUE(createFolderA("Drills/F2"));
        advanceClock(1);
    }
    kick();
    settle();
    expectConverged();
    EXPECT_TRUE(localTree().contains("Drills/F2/F3")) << scenario::describe(localTree());
}

// B renames a drill onto a name A renamed another drill to and deleted it, before A sent either: the cloud's rename
// comes down onto the path of A's deletion, waiting to go up. Its row took the deletion's place, and the deleted
// drill stayed in the cloud, unknown here.
TEST_F(Harness, ADeletionHereWaitingAtTheNameADrillIsRenamedToThereStillGoesUp) {
    useSimulatedClock();
    ASSERT_TRUE(saveA("Drills/a.drl", documentText("a.drl", "a", 1)));
    ASSERT_TRUE(saveA("Drills/b.drl", documentText("b.drl", "b", 1)));
    settle();
    expectConverged();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        renameB("Drills/a.drl", "c.drl");
        advanceClock(1);
        ASSERT_TRUE(renameA("Drills/b.drl", "c.drl"));
        advanceClock(1);
        ASSERT_TRUE(deleteA("Drills/c.drl"));
        advanceClock(1);
    }
    kick();
    settle();
    expectConverged();
    const Tree cloud = cloudTree();
    EXPECT_FALSE(cloud.contains("Drills/b.drl")) << scenario::describe(cloud);
    EXPECT_EQ(markAt(cloud, "Drills/c.drl"), mark("a", 1)) << scenario::describe(cloud);
}

// B renames a folder and makes one in it; A's session brings the rename down, and before the new folder's download
// runs A renames the folder again and deletes it. The new folder's row, waiting below, was looked for in the cloud
// under the folder's name here instead of where the cloud holds it, taken for removed there and forgotten: the cloud
// refused the folder's removal, for the folder in it, in every session.
TEST_F(Harness, AFolderRenamedAndDeletedHereWhileWhatItGotThereWaitsToComeDownSettles) {
    useSimulatedClock();
    ASSERT_TRUE(createFolderA("Drills/F2"));
    settle();
    expectConverged();
    if (HasFatalFailure()) return;
    stopA();
    PausedAtStep pause("Drills", "moveLocalQueueEnd");
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        renameB("Drills/F2", "F1");
        ASSERT_GT(createFolderB("Drills/F1/F3"), 0);
        advanceClock(1);
    }
    kick();
    ASSERT_TRUE(waitFor([&] { return pause.reached(); }));
    ASSERT_TRUE(renameA("Drills/F1", "F3"));
    ASSERT_TRUE(deleteA("Drills/F3"));
    pause.go();
    settle();
    expectConverged();
    // The folder B made, never seen here, keeps the deleted one.
    EXPECT_TRUE(localTree().contains("Drills/F3/F3")) << scenario::describe(localTree());
    stopA();   // before the hook goes
}

// B deletes a folder with two drills; A edits one of them. The edit keeps the folder and that drill, and the session
// that decided so ends without removing the other drill (its folder is not in the cloud to upload into). The next
// session weighs the deletion again: the other drill's row then held the time of the first decision, not of its
// sync, so the drill looked saved here since and went up again, at the text B had replaced before deleting it.
TEST_F(Harness, ADeletionThereDecidedAgainStillRemovesTheDrillNotChangedHere) {
    useSimulatedClock();
    ASSERT_TRUE(createFolderA("Drills/F1"));
    ASSERT_TRUE(saveA("Drills/F1/a.drl", documentText("a.drl", "a", 1)));
    ASSERT_TRUE(saveA("Drills/F1/b.drl", documentText("b.drl", "b", 1)));
    settle();
    expectConverged();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        editB("Drills/F1/a.drl", documentText("a.drl", "a", 2));
        advanceClock(1);
        deleteB("Drills/F1");
        advanceClock(1);
        ASSERT_TRUE(saveA("Drills/F1/b.drl", documentText("b.drl", "b", 2)));
        advanceClock(1);
        fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
               {"path", scenario::target::LISTING}});
    }
    ASSERT_TRUE(runSessions(1));
    clearFaults();
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_FALSE(tree.contains("Drills/F1/a.drl")) << scenario::describe(tree);
        EXPECT_EQ(markAt(tree, "Drills/F1/b.drl"), mark("b", 2)) << scenario::describe(tree);
    }
}

// A's upload of a drill and B's rename of it and back in one reply; A edits it. The session weighs the edit against the sync the row holds (the renames
// bring no text) and keeps it, but its upload fails; the next session finds the row holding the edit's time, took the
// renames' time for a newer text and brought B's copy down over the edit.
TEST_F(Harness, AnEditKeptOverRenamesThereAndBackSurvivesAFailedUpload) {
    useSimulatedClock();
    ASSERT_TRUE(saveA("Drills/b.drl", documentText("b.drl", "b", 1)));
    settle();
    expectConverged();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        // In the second of the upload: the reply that lists the renames lists the upload first.
        renameB("Drills/b.drl", "a.drl");
        advanceClock(1);
        writeBehind("Drills/b.drl", documentText("b.drl", "b", 2));
        advanceClock(1);
        renameB("Drills/a.drl", "b.drl");
        advanceClock(1);
        fault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
               {"path", scenario::target::DRILL_BY_ID}, {"methods", scenario::Json::array({"PUT"})}});
    }
    ASSERT_TRUE(runSessions(1));
    clearFaults();
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()})
        EXPECT_EQ(markAt(tree, "Drills/b.drl"), mark("b", 2)) << scenario::describe(tree);
}

// A edits a drill on disk and moves its folder up; the service makes the move but its answer is lost, and the
// engine sends the move again. Each move lists the drill once more at the folder's new place: the second listing,
// where the drill already was, was taken for a change of its text newer than the edit, and the cloud's older copy
// came down over the edit. Both moves in one second, and the second one a second later.
void editHereOverAFolderMoveSentTwice(Harness& h, bool nextSecond) {
    h.useSimulatedClock();
    ASSERT_TRUE(h.createFolderA("Drills/F1"));
    ASSERT_TRUE(h.createFolderA("Drills/F1/F3"));
    ASSERT_TRUE(h.saveA("Drills/F1/F3/b.drl", documentText("b.drl", "b", 1)));
    h.settle();
    h.expectConverged();
    if (::testing::Test::HasFatalFailure()) return;
    h.advanceClock(1);
    h.writeBehind("Drills/F1/F3/b.drl", documentText("b.drl", "b", 2));
    h.advanceClock(1);
    h.fault({{"action", "dropAfterStatus"}, {"path", scenario::target::FOLDER_MOVE}});
    h.clearRequests();
    ASSERT_TRUE(h.moveA("Drills/F1/F3", "Drills"));
    if (nextSecond) {
        ASSERT_TRUE(h.runSessions(1));
        h.advanceClock(1);
    }
    h.settle();
    h.clearFaults();
    h.settle();
    h.expectConverged();
    EXPECT_EQ(h.countRequests("POST", scenario::target::FOLDER_MOVE), 2) << h.lastSettleLog();
    for (const Tree& tree : {h.localTree(), h.cloudTree()})
        EXPECT_EQ(markAt(tree, "Drills/F3/b.drl"), mark("b", 2)) << scenario::describe(tree) << h.lastSettleLog();
}

TEST_F(Harness, AnEditHereSurvivesAFolderMoveSentAgainInTheSecondItsAnswerWasLost) {
    editHereOverAFolderMoveSentTwice(*this, false);
}

TEST_F(Harness, AnEditHereSurvivesAFolderMoveSentAgainASecondAfterItsAnswerWasLost) {
    editHereOverAFolderMoveSentTwice(*this, true);
}

// ---- a drill moved here into another folder and saved before the move went up

// The save's upload carries the drill's name, not its folder: the move goes up first and the edit after it, instead of
// the cloud keeping the drill where it was and the next listing taking it back there. Also when the other device made
// a drill of that name in that folder meanwhile (`madeThere`): both stay, the other's, made later, under the copy name,
// instead of the other's taking this one's row and edit while the cloud keeps this one, unknown here.
class MovedAndSavedHere : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(MovedAndSavedHere, TheMoveGoesUpBeforeTheEdit) {
    const bool madeThere = GetParam();
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        if (madeThere)
            createDocumentB("Drills/Warm-ups/Finishing.drl", documentText("Finishing.drl", "finishing-b", 1));
        advanceClock(1);
        ASSERT_TRUE(moveA("Drills/Finishing.drl", "Drills/Warm-ups"));
        advanceClock(1);
        ASSERT_TRUE(saveA("Drills/Warm-ups/Finishing.drl", documentText("Finishing.drl", "finishing", 2)));
        advanceClock(3);
    }
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_EQ(markAt(tree, "Drills/Warm-ups/Finishing.drl"), mark("finishing", 2)) << scenario::describe(tree);
        EXPECT_FALSE(tree.contains("Drills/Finishing.drl")) << scenario::describe(tree);
        if (madeThere)
            EXPECT_EQ(markAt(tree, "Drills/Warm-ups/Finishing (1).drl"), mark("finishing-b", 1))
                << scenario::describe(tree);
    }
}

INSTANTIATE_TEST_SUITE_P(Drills, MovedAndSavedHere, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "OntoANameMadeThere" : "Alone"); });

// ---- a folder renamed here onto the name of another, while the other device moved it out beside that one

// The rename lands beside the other folder in the cloud, which then holds two folders of one name. The one the cloud
// made later takes the copy name in the cloud and here, instead of the one here being moved aside under a temporary
// name, which every session then tried to move into the other and the cloud refused. The other folder is the one
// that held it (made earlier), or one made after it.
struct RenamedOutCase {
    const char* name;
    const char* renamedTo;     // the name the inner folder takes here
    const char* innerEndsAt;   // where its session ends up
    const char* otherEndsAt;   // where the other folder's session ends up
};

class RenamedOntoAFolderWhileMovedOut : public Harness, public ::testing::WithParamInterface<RenamedOutCase> {};

TEST_P(RenamedOntoAFolderWhileMovedOut, BothFoldersStand) {
    const RenamedOutCase& c = GetParam();
    const bool ontoItsFolder = std::string(c.renamedTo) == "F2";
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(createFolderA("Sessions/F2"));
    ASSERT_TRUE(createFolderA("Sessions/F2/F1"));
    ASSERT_TRUE(saveA("Sessions/F2/F1/t.ses", documentText("t.ses", "inner", 1)));
    settle();
    const std::string other = ontoItsFolder ? "Sessions/F2" : "Sessions/F3";
    if (!ontoItsFolder) ASSERT_TRUE(createFolderA(other));
    ASSERT_TRUE(saveA(other + "/s.ses", documentText("s.ses", "other", 1)));
    settle();
    expectConverged();
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        moveB("Sessions/F2/F1", "Sessions");
        advanceClock(1);
        ASSERT_TRUE(renameA("Sessions/F2/F1", c.renamedTo));
        advanceClock(3);
    }
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_EQ(markAt(tree, c.innerEndsAt), mark("inner", 1)) << scenario::describe(tree);
        EXPECT_EQ(markAt(tree, c.otherEndsAt), mark("other", 1)) << scenario::describe(tree);
        for (const auto& [path, item] : tree) EXPECT_EQ(path.find("MOVED_"), std::string::npos) << path;
    }
}

const RenamedOutCase kRenamedOut[] = {
    {"OntoTheFolderHoldingIt", "F2", "Sessions/F2 (1)/t.ses", "Sessions/F2/s.ses"},
    {"OntoALaterFolder", "F3", "Sessions/F3/t.ses", "Sessions/F3 (1)/s.ses"},
};

INSTANTIATE_TEST_SUITE_P(Sessions, RenamedOntoAFolderWhileMovedOut, ::testing::ValuesIn(kRenamedOut),
                         [](const auto& info) { return std::string(info.param.name); });

// Folders F1 ... Fn at the top, a drill Di in each. The two devices move them into each other so that together the
// moves would close a cycle, which neither side can follow: the cloud's nesting stands on both sides, the move made
// here (and a rename made with it) is undone, and no drill is lost.
struct Cycle {
    const char* name;
    int folders;
    std::function<void(Harness&)> onB;
    std::function<void(utils::FileSystemInterface&)> onA;
    // Where the cloud's nesting puts each drill (inside Drills); empty: the order of the moves decides.
    std::vector<std::pair<std::string, std::string>> expected;
};

void PrintTo(const Cycle& c, std::ostream* os) { *os << c.name; }

class FoldersMovedInACycle : public Harness, public ::testing::WithParamInterface<Cycle> {};

TEST_P(FoldersMovedInACycle, TheCloudsNestingStandsAndNothingIsLost) {
    const Cycle& c = GetParam();
    for (int i = 1; i <= c.folders; ++i) {
        const std::string n = std::to_string(i);
        ASSERT_TRUE(createFolderA("Drills/F" + n));
        ASSERT_TRUE(saveA("Drills/F" + n + "/D" + n + ".drl", documentText("D" + n + ".drl", "d" + n, 1)));
    }
    settle();
    expectConverged();
    stopA();
    c.onB(*this);
    {
        auto store = bareStore("Drills");
        c.onA(*store);
    }
    settle();
    if (HasFatalFailure()) return;
    const Tree local = localTree(), cloud = cloudTree();
    for (int i = 1; i <= c.folders; ++i) {
        const std::string identity = "d" + std::to_string(i);
        for (const Tree* tree : {&local, &cloud}) {
            const auto count = std::count_if(tree->begin(), tree->end(), [&](const auto& e) {
                const auto m = documentMark(e.second.bytes);
                return !e.second.folder && m && m->first == identity && m->second == 1;
            });
            EXPECT_EQ(count, 1) << identity << (tree == &local ? " here" : " in the cloud") << "\n"
                                << scenario::describe(*tree) << lastSettleLog();
        }
    }
    // Seen beforehand, such a cycle costs no session that gets nowhere (and no wait for the back-off).
    if (!c.expected.empty()) EXPECT_EQ(lastSettleLog().find("] NO PROGRESS: "), std::string::npos) << lastSettleLog();
    for (const auto& [path, identity] : c.expected) {
        EXPECT_EQ(markAt(cloud, "Drills/" + path), mark(identity.c_str(), 1)) << path << "\n" << scenario::describe(cloud);
        EXPECT_EQ(markAt(local, "Drills/" + path), mark(identity.c_str(), 1)) << path << "\n" << scenario::describe(local);
    }
    expectConverged();
}

// B nests F2 in F3, F3 in F4, ..., Fn in F1 (each move of a folder still at the top), and A moves F1 into F2.
void chainOnB(Harness& h, int folders) {
    for (int i = 2; i < folders; ++i) h.moveB("Drills/F" + std::to_string(i), "Drills/F" + std::to_string(i + 1));
    h.moveB("Drills/F" + std::to_string(folders), "Drills/F1");
}

void firstIntoSecondOnA(utils::FileSystemInterface& store) { ASSERT_TRUE(store.moveItem("F1", "F2")); }

const Cycle kCycles[] = {
    {"TwoFolders", 2, [](Harness& h) { chainOnB(h, 2); }, firstIntoSecondOnA,
     {{"F1/D1.drl", "d1"}, {"F1/F2/D2.drl", "d2"}}},
    {"ThreeFolders", 3, [](Harness& h) { chainOnB(h, 3); }, firstIntoSecondOnA,
     {{"F1/D1.drl", "d1"}, {"F1/F3/D3.drl", "d3"}, {"F1/F3/F2/D2.drl", "d2"}}},
    {"FourFolders", 4, [](Harness& h) { chainOnB(h, 4); }, firstIntoSecondOnA,
     {{"F1/D1.drl", "d1"}, {"F1/F4/D4.drl", "d4"}, {"F1/F4/F3/D3.drl", "d3"}, {"F1/F4/F3/F2/D2.drl", "d2"}}},
    {"ThreeFoldersRenamedHere", 3, [](Harness& h) { chainOnB(h, 3); },
     [](utils::FileSystemInterface& store) {
         ASSERT_TRUE(store.moveItem("F1", "F2"));
         ASSERT_TRUE(store.renameItem("F2/F1", "R1"));
     },
     {{"F1/D1.drl", "d1"}, {"F1/F3/D3.drl", "d3"}, {"F1/F3/F2/D2.drl", "d2"}}},
    {"FourFoldersRenamedThere", 4,
     [](Harness& h) {
         chainOnB(h, 4);
         h.renameB("Drills/F1", "G1");
     },
     firstIntoSecondOnA,
     {{"G1/D1.drl", "d1"}, {"G1/F4/D4.drl", "d4"}, {"G1/F4/F3/D3.drl", "d3"}, {"G1/F4/F3/F2/D2.drl", "d2"}}},
    // Two of the four moves made here: one of them can follow the cloud's, the other closes the cycle.
    {"FourFoldersTwoMovedHere", 4,
     [](Harness& h) {
         h.moveB("Drills/F2", "Drills/F3");
         h.moveB("Drills/F4", "Drills/F1");
     },
     [](utils::FileSystemInterface& store) {
         ASSERT_TRUE(store.moveItem("F1", "F2"));
         ASSERT_TRUE(store.moveItem("F3", "F4"));
     },
     {}},
    // The other device makes a folder inside F1, moves F2 into it and renames F1 onto F2's name; here F1 goes into
    // F2. The cloud's F2 is the folder moved here, and the folder it lands in is inside it there.
    {"RenamedOntoTheOthersNameWithAFolderBetween", 2,
     [](Harness& h) {
         h.createFolderB("Drills/F1/F1");
         h.moveB("Drills/F2", "Drills/F1/F1");
         h.renameB("Drills/F1", "F2");
     },
     firstIntoSecondOnA, {{"F2/D1.drl", "d1"}, {"F2/F1/F2/D2.drl", "d2"}}},
};

INSTANTIATE_TEST_SUITE_P(Lengths, FoldersMovedInACycle, ::testing::ValuesIn(kCycles),
                         [](const auto& info) { return std::string(info.param.name); });

// Every session fails and changes nothing: the service fails every server time asked for. Over ten minutes of the
// simulated clock the sessions of each root come at the steps of the back-off (twice as far apart each time, then
// at the longest), the log says each step once and none of the sessions at the longest back-off, and a save here
// still starts a session at once.
TEST_F(SimulatedClock, SessionsThatChangeNothingWaitOutTheBackOffAndTheLogSaysEachStepOnce) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    auto& timing = utils::FileSystem::timing();
    timing.retryFirst = 15;
    timing.retryMax = 120;
    scenario::Json spec = {{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"An error has occurred."})"},
                           {"contentType", "application/json; charset=utf-8"},
                           {"path", scenario::target::SERVER_TIME}, {"times", -1}};
    fault(spec);
    const std::size_t mark = fssp().size();
    const double start = utils::SyncClock::get().steady();
    kick();
    const auto failures = [](const char* root) { return utils::FileSystem::engineOf(root)->failedSessionsInARow(); };
    // Both engines wait for nothing but a retry that lies ahead: every session due by now has ended.
    const auto waiting = [&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            pump(1);
            const auto due = utils::FileSystem::retryDue();
            if (due && *due > utils::SyncClock::get().steady()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    };
    // The clock goes from one retry to the next: each root's sessions come 15, 30, 60 and then 120 seconds apart.
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, int> seen;
    for (;;) {
        ASSERT_TRUE(waiting()) << fssp().substr(mark);
        const double now = utils::SyncClock::get().steady() - start;
        for (const char* root : {"Drills", "Sessions"}) {
            for (; seen[root] < failures(root); ++seen[root]) times[root].push_back(now);
        }
        const double due = *utils::FileSystem::retryDue();
        if (due - start > 600) break;
        advanceClock(due - utils::SyncClock::get().steady() + 0.001);
    }
    const double gaps[] = {15, 30, 60, 120, 120, 120, 120};
    for (const char* root : {"Drills", "Sessions"}) {
        ASSERT_EQ(times[root].size(), std::size(gaps) + 1) << root;
        for (std::size_t i = 0; i < std::size(gaps); ++i)
            EXPECT_NEAR(times[root][i + 1] - times[root][i], gaps[i], 1.0) << root << ", session " << i + 2;
    }
    const std::string log = fssp().substr(mark);
    const auto count = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    for (const char* root : {"Drills", "Sessions"}) {
        const std::string base = library() + "/" + root;
        // Four sessions with their lines (the fourth armed the longest back-off), then none; one line a step.
        EXPECT_EQ(count(log, "] SESSION START " + base + ":"), 4) << root << "\n" << log;
        EXPECT_EQ(count(log, "] NO PROGRESS: "), 8) << log;
        EXPECT_NE(log.find("] NO PROGRESS: 4 sessions in a row, the next in 120 s " + base + ": FAIL"),
                  std::string::npos)
            << log;
    }
    EXPECT_LT(log.size(), 16u * 1024u);

    // A save here: its session starts at once, the clock standing still.
    const double before = utils::SyncClock::get().steady();
    ASSERT_TRUE(saveA("Drills/Saved.drl", documentText("Saved.drl", "saved", 1)));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (failures("Drills") < 9 && std::chrono::steady_clock::now() < until) pump(1);
    EXPECT_EQ(failures("Drills"), 9);
    EXPECT_LT(utils::SyncClock::get().steady() - before, 5);

    clearFaults();
    timing.retryFirst = 0.3;
    timing.retryMax = 1;
    settle();
    expectConverged();
}

INSTANTIATE_TEST_SUITE_P(OnA, Scenario, ::testing::ValuesIn(kOnA), [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(OnB, Scenario, ::testing::ValuesIn(kOnB), [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(BothSides, Scenario, ::testing::ValuesIn(kBothSides),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(ClockSkew, Scenario, ::testing::ValuesIn(kSkewed),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Interrupted, Scenario, ::testing::ValuesIn(kInterrupted),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(NamePairs, Scenario, ::testing::ValuesIn(kNamePairs),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- a folder renamed here, then a document in it edited, moved out and renamed, all before the next session

// The folder's rename goes up first and stamps the document inside with its time, later than the edit. The
// document's rename then found the cloud's copy later than the edit and brought the older text down over it; the
// stamp is the folder's move, made by this device, and the edit goes up.
// Also when another document is moved into the renamed folder meanwhile.
class EditedAndMovedOutOfAFolderRenamedHere : public Harness, public ::testing::WithParamInterface<bool> {};

TEST_P(EditedAndMovedOutOfAFolderRenamedHere, KeepsTheEdit) {
    useSimulatedClock();
    ASSERT_TRUE(saveA("Drills/Club/Press.drl", documentText("Press.drl", "press", 1)));
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        ASSERT_TRUE(renameA("Drills/Club", "Club 2"));
        ASSERT_TRUE(saveA("Drills/Club 2/Press.drl", documentText("Press.drl", "press", 2)));
        ASSERT_TRUE(moveA("Drills/Club 2/Press.drl", "Drills"));
        ASSERT_TRUE(renameA("Drills/Press.drl", "Press 2.drl"));
        if (GetParam()) {
            ASSERT_TRUE(moveA("Drills/Warm-ups/Rondo.drl", "Drills/Club 2"));
        }
        advanceClock(3);
    }
    settle();
    expectConverged();
    EXPECT_EQ(markAt(cloudTree(), "Drills/Press 2.drl"), std::make_pair(std::string("press"), 2));
}

INSTANTIATE_TEST_SUITE_P(Folders, EditedAndMovedOutOfAFolderRenamedHere, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "AnotherMovedIn" : "Alone"); });

// ---- a folder renamed here, a document in it renamed and then edited, moved out and renamed again

// The edit dropped the rename's marks (its upload carries the name), so the move out starts from a name the cloud
// never had and the document is found in the cloud by its id, stamped by the folder's rename. The folder's
// record, renamed in the listing cache by this device's own move, kept its time from before, the stamp passed for
// another device's edit, and the rename brought the older text down over the edit.
struct RenamedInARenamedFolder {
    const char* name;
    const char* root;
    const char* extension;
    const char* elsewhere;
};

class EditedAfterARenameInAFolderRenamedHere : public Harness,
                                                public ::testing::WithParamInterface<RenamedInARenamedFolder> {};

TEST_P(EditedAfterARenameInAFolderRenamedHere, KeepsTheEdit) {
    const auto& c = GetParam();
    const std::string root = c.root, extension = c.extension;
    const std::string name = "Press" + extension, renamed = "Press 2" + extension;
    useSimulatedClock();
    ASSERT_TRUE(saveA(root + "/Club/" + name, documentText(name, "press", 1)));
    ASSERT_TRUE(createFolderA(root + "/" + c.elsewhere));
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        ASSERT_TRUE(renameA(root + "/Club", "Club 2"));
        ASSERT_TRUE(renameA(root + "/Club 2/" + name, renamed));
        ASSERT_TRUE(saveA(root + "/Club 2/" + renamed, documentText(name, "press", 2)));
        ASSERT_TRUE(moveA(root + "/Club 2/" + renamed, root + "/" + c.elsewhere));
        ASSERT_TRUE(renameA(root + "/" + c.elsewhere + "/" + renamed, name));
        advanceClock(3);
    }
    settle();
    expectConverged();
    EXPECT_EQ(markAt(cloudTree(), root + "/" + c.elsewhere + "/" + name), std::make_pair(std::string("press"), 2));
}

// Edited, moved out and renamed, and then the folder it left renamed: the folder's rename goes up first and stamps
// the document, which the cloud then holds under the folder's new name, not where the document's move starts.
class EditedAndMovedOutOfAFolderRenamedAfter : public Harness,
                                               public ::testing::WithParamInterface<RenamedInARenamedFolder> {};

TEST_P(EditedAndMovedOutOfAFolderRenamedAfter, KeepsTheEdit) {
    const auto& c = GetParam();
    const std::string root = c.root, extension = c.extension;
    const std::string name = "Press" + extension, renamed = "Press 2" + extension;
    useSimulatedClock();
    ASSERT_TRUE(saveA(root + "/Club/" + name, documentText(name, "press", 1)));
    syncedLibrary();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        ASSERT_TRUE(saveA(root + "/Club/" + name, documentText(name, "press", 2)));
        ASSERT_TRUE(moveA(root + "/Club/" + name, root));
        ASSERT_TRUE(renameA(root + "/" + name, renamed));
        ASSERT_TRUE(renameA(root + "/Club", "Club 2"));
        // Moved in after it, the other document has the cloud list the renamed folder before the edited one goes.
        ASSERT_TRUE(moveA(root + (extension == ".drl" ? "/Warm-ups/Rondo.drl" : "/Monday.ses"), root + "/Club 2"));
        advanceClock(3);
    }
    settle();
    expectConverged();
    EXPECT_EQ(markAt(cloudTree(), root + "/" + renamed), std::make_pair(std::string("press"), 2));
}

const RenamedInARenamedFolder kRenamedInARenamedFolder[] = {
    {"Drill", "Drills", ".drl", "Warm-ups"},
    {"Session", "Sessions", ".ses", "Archive"},
};
INSTANTIATE_TEST_SUITE_P(Documents, EditedAfterARenameInAFolderRenamedHere, ::testing::ValuesIn(kRenamedInARenamedFolder),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Documents, EditedAndMovedOutOfAFolderRenamedAfter, ::testing::ValuesIn(kRenamedInARenamedFolder),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a document fetched ahead of its turn, its folder moved here before that turn

// The next download's text waits in a temporary beside its document until its turn; the coach moves the folder
// meanwhile, and the temporary goes with it. The turn is held back for the move, and the temporary must still go,
// wherever it went: left, it stands beside the document as a second copy.
TEST_F(Harness, ATemporaryFetchedAheadGoesAlsoWhenItsFolderMovedBeforeItsTurn) {
    useSimulatedClock();
    ASSERT_TRUE(createFolderA("Sessions/F1"));
    ASSERT_TRUE(createFolderA("Sessions/F2"));
    settle();
    createDocumentB("Sessions/F2/a.ses", documentText("a.ses", "a", 1));
    createDocumentB("Sessions/F2/t.ses", documentText("t.ses", "t", 1));
    const auto temporaries = [this] {
        std::string found;
        namespace fs = std::filesystem;
        for (auto it = fs::recursive_directory_iterator(library()); it != fs::recursive_directory_iterator(); ++it)
            if (platform::atomicTemporaryTarget(it->path().filename().string())) found += it->path().string() + " ";
        return found;
    };
    {
        PausedAtStep pause("Sessions", "downloadQueue", 2);
        kick();
        ASSERT_TRUE(waitFor([&] { return pause.reached(); }));
        ASSERT_TRUE(waitFor([&] { return !temporaries().empty(); })) << "nothing was fetched ahead";
        ASSERT_TRUE(moveA("Sessions/F2", "Sessions/F1"));
        pause.go();
        settle();
    }
    EXPECT_EQ(temporaries(), "");
    expectConverged();
    EXPECT_EQ(markAt(localTree(), "Sessions/F1/F2/t.ses"), std::make_pair(std::string("t"), 1));
}

// A new drill whose upload got no answer, which the session then found in the cloud and linked, is edited on disk and
// deleted here before the next session. The cloud's copy, listed later than the file's time, is this device's own
// text and no change of the other device's that beats the deletion: it leaves the cloud. Taken for one, it came back
// here with the text the deleted edit was made over.
TEST_F(Harness, ANewDrillFoundInTheCloudAfterItsUploadGotNoAnswerThenDeletedLeavesTheCloud) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    auto& timing = utils::FileSystem::timing();
    const auto retry = std::make_pair(timing.retryFirst, timing.retryMax);
    timing.retryFirst = timing.retryMax = 600;   // nothing runs between the failed upload and the deletion
    {
        SessionsHeld held(*this);
        writeBehind("Drills/Cone.drl", documentText("Cone.drl", "cone", 1));
        advanceClock(5);   // the cloud makes it seconds after the file's time
    }
    fault({{"action", "dropAfterStatus"}, {"path", scenario::target::NEW_UPLOAD}});
    const std::size_t from = fssp().size();
    kick();
    ASSERT_TRUE(waitFor([&] { return sessionEnded(fssp().substr(from), "Drills", false); }));
    ASSERT_NE(fssp().find("UPLOAD WITHOUT ANSWER FOUND IN THE CLOUD", from), std::string::npos) << fssp().substr(from);
    clearFaults();
    {
        SessionsHeld held(*this);
        ASSERT_TRUE(editBehind("Drills/Cone.drl", [] { return documentText("Cone.drl", "cone", 2); }));
        ASSERT_TRUE(deleteA("Drills/Cone.drl"));
    }
    std::tie(timing.retryFirst, timing.retryMax) = retry;
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()})
        EXPECT_FALSE(tree.contains("Drills/Cone.drl")) << scenario::describe(tree) << lastSettleLog();
}

// A edits a drill in a folder B deletes, and renames it while the session fetches the text of another drill changed
// on both sides: the session decided that no move of A's waited, then found the drill's deletion at the new name.
// The edit keeps the drill, to go up as a new one in its folder, which goes up again with it. Its row kept the
// rename's marks without a cloud id: a move of nothing was planned and refused as stale in every session.
TEST_F(Harness, ADrillRenamedHereWhileItsDeletionThereIsDecidedGoesUpAsANewOne) {
    useSimulatedClock();
    ASSERT_TRUE(createFolderA("Drills/F2"));
    ASSERT_TRUE(saveA("Drills/F2/c.drl", documentText("c.drl", "c", 1)));
    ASSERT_TRUE(saveA("Drills/d.drl", documentText("d.drl", "d", 1)));
    settle();
    expectConverged();
    if (HasFatalFailure()) return;
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        editB("Drills/d.drl", documentText("d.drl", "d", 2));
        advanceClock(1);
        deleteB("Drills/F2");
        advanceClock(1);
        ASSERT_TRUE(saveA("Drills/d.drl", documentText("d.drl", "d", 3)));
        ASSERT_TRUE(saveA("Drills/F2/c.drl", documentText("c.drl", "c", 2)));
        advanceClock(1);
    }
    hold("download", scenario::target::DOWNLOAD, false);
    kick();
    ASSERT_TRUE(waitHeld("download")) << fssp();
    ASSERT_TRUE(renameA("Drills/F2/c.drl", "a.drl"));
    release("download");
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_FALSE(tree.contains("Drills/F2/c.drl")) << scenario::describe(tree);
        EXPECT_EQ(markAt(tree, "Drills/F2/a.drl"), mark("c", 2)) << scenario::describe(tree);
    }
}

} // namespace
