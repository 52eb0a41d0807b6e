/*
 * Drives a store on a temporary library and checks the files on disk, the rows of a fake journal
 * and the mark that a sync is needed. Listings, name repair, renames, deletions, saves, reads and
 * lookups are tried in turn, many of them as tables of cases run through one loop. Tests often
 * clear the rows or the mark before a call, so that what they find afterwards comes from that
 * call. Killed saves and a full disk are played out in a forked child. The last test replaces the
 * shared clock for its duration.
 */
#include "StoreFixture.h"
#include "drill/DrillData.h"
#include "drill/FakePitch.h"
#include "drill/XmlText.h"
#include "drill/nodes/ToolNode.h"

#include "support/ScopedHook.h"
#include "documents/FileSystemItemData.h"
#include "documents/FileSystemNativeExtensions.h"
#include "documentstore/StoreDisk.h"
#include "utils/SyncClock.h"

#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using store_test::DocumentStoreTest;
using utils::FileSystemItemData;
using utils::FileSystemItemDataPtr;
using utils::FileSystemItemDataType;

// Keyed by path, so the tests do not depend on the order of a listing. A folder not yet listed has
// null children and gives an empty map.
std::map<std::string, FileSystemItemDataPtr> byPath(const FileSystemItemDataPtr& folder) {
    std::map<std::string, FileSystemItemDataPtr> out;
    if (const auto children = folder->get_children())
        for (const auto& child : *children) out[child->filePath] = child;
    return out;
}

TEST_F(DocumentStoreTest, ListingKeepsDocumentsAndFoldersWithTheirCloudState) {
    put("Rondo.drl");
    put("Upper.DRL");
    put("notes.txt");
    put("noextension");
    folder(".hidden");
    folder("x.drl");
    put("Warm-ups/Inner.drl");
    // Three kinds of row: a document with a cloud id, one whose id is -1, and a folder. An id of
    // -1 means the cloud does not know the item, so Rondo.drl is listed as LOCAL, just like an
    // item without a row.
    journal->put("Upper.DRL", false, 42, 1700000000);
    journal->put("Rondo.drl", false, -1);
    journal->put("x.drl", true, 7, 1600000000);

    const auto rootItem = root();
    ASSERT_TRUE(store->listFolder(rootItem));
    auto items = byPath(rootItem);
    // Of the seven entries on disk, notes.txt and noextension are left out, since their extension
    // is not .drl. The extension is compared without regard to case and cut from a document's
    // name, while the folder x.drl keeps its full name.
    ASSERT_EQ(items.size(), 5u);
    struct Expected {
        const char* path;
        const char* name;
        bool folder;
        FileSystemItemDataType type;
        std::int64_t cloudId;
        std::int64_t cloudTimestamp;
    } expected[] = {
        {"Rondo.drl", "Rondo", false, FileSystemItemDataType::LOCAL, -1, -1},
        {"Upper.DRL", "Upper", false, FileSystemItemDataType::LOCAL_CLOUD, 42, 1700000000},
        {".hidden", ".hidden", true, FileSystemItemDataType::LOCAL, -1, -1},
        {"x.drl", "x.drl", true, FileSystemItemDataType::LOCAL_CLOUD, 7, 1600000000},
        {"Warm-ups", "Warm-ups", true, FileSystemItemDataType::LOCAL, -1, -1},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.path);
        ASSERT_TRUE(items.count(e.path));
        const auto& item = items[e.path];
        EXPECT_EQ(item->fileName, e.name);
        EXPECT_EQ(item->folder, e.folder);
        EXPECT_EQ(item->type, e.type);
        EXPECT_EQ(item->cloudId, e.cloudId);
        EXPECT_EQ(item->cloudTimestamp, e.cloudTimestamp);
        EXPECT_EQ(item->get_parent(), rootItem);
        EXPECT_EQ(item->get_children(), nullptr);
        EXPECT_EQ(item->date, FileSystemItemData::formatDate(item->timestamp));
    }

    // Relisting reuses records, keeps their mark and resets their view state; a vanished entry goes.
    items["Rondo.drl"]->isNew = true;
    items["Warm-ups"]->expanded = true;
    items["Warm-ups"]->checked = true;
    // Gives Warm-ups a list of children first; otherwise the null found after the relisting would
    // prove nothing.
    ASSERT_TRUE(store->listFolder(items["Warm-ups"]));
    std::filesystem::remove(base + "/Upper.DRL");
    // With false the listing leaves the journal out, so x.drl comes back as LOCAL although its row
    // with id 7 is still there.
    ASSERT_TRUE(store->listFolder(rootItem, false));
    auto again = byPath(rootItem);
    EXPECT_EQ(again.size(), 4u);
    EXPECT_EQ(again["Rondo.drl"], items["Rondo.drl"]);
    EXPECT_TRUE(again["Rondo.drl"]->isNew);
    EXPECT_FALSE(again["Warm-ups"]->expanded || again["Warm-ups"]->checked);
    EXPECT_EQ(again["Warm-ups"]->get_children(), nullptr);
    EXPECT_EQ(again["x.drl"]->type, FileSystemItemDataType::LOCAL); // without cloud state

    // Folders only: .hidden, x.drl and Warm-ups remain, and Rondo.drl is dropped from the same
    // root record.
    utils::StandardFileSystem foldersOnly(base, "Drills", ".drl", true, true);
    ASSERT_TRUE(foldersOnly.listFolder(rootItem));
    EXPECT_EQ(byPath(rootItem).size(), 3u);

    // Items of these kinds are not read from disk: Warm-ups holds Inner.drl there, yet the call
    // succeeds with an empty list.
    for (const auto& kind : {FileSystemItemDataType::CLOUD, FileSystemItemDataType::CREATE_FOLDER,
                             FileSystemItemDataType::VIRTUAL(1)}) {
        auto other = FileSystemItemData::create(kind, "Warm-ups", "Warm-ups", true);
        EXPECT_TRUE(store->listFolder(other));
        ASSERT_NE(other->get_children(), nullptr);
        EXPECT_TRUE(other->get_children()->empty());
    }
}

TEST_F(DocumentStoreTest, ListingFailuresTellWhy) {
    put("file.drl");
    put("plain");
    // The diagnosis tells a fault of the path from one of its parent: missing lies in an existing
    // folder and missing/deeper does not, so their texts differ.
    struct Case {
        const char* path;
        const char* diagnosis;
    } cases[] = {
        {"file.drl", "Is not directory"},
        {"missing", "Not exists"},
        {"missing/deeper", "Parent not exists"},
        {"plain/inside", "Parent is not directory"},
    };
    for (const auto& c : cases) {
        auto item = FileSystemItemData::create(FileSystemItemDataType::LOCAL, "", c.path, true);
        const auto before = reportCount();
        EXPECT_FALSE(store->listFolder(item)) << c.path;
        ASSERT_EQ(reportCount(), before + 1) << c.path;
        EXPECT_NE(reports->reports.back().find(std::string("Information: ") + c.diagnosis), std::string::npos)
            << reports->reports.back();
        // A failed listing still leaves an empty list rather than null, so a caller can walk the
        // children without asking.
        ASSERT_NE(item->get_children(), nullptr);
        EXPECT_TRUE(item->get_children()->empty());
    }
    EXPECT_NE(sfsLog().find("[SFS] listFolder(): An error occured: \"" + base + "/missing\": "), std::string::npos);
}

TEST_F(DocumentStoreTest, NameRepairFindsAFreeNameAndEntersRepairedFolders) {
    // Repair turns the colon into a dash and the extension into lower case. Corner-Kick then
    // collides with corner-kick.drl, as case is ignored, so a numbered candidate is tried: the
    // suffix " (1)" has 4 characters, the 11 of Corner-Kick lose 4, and Corner- (1).drl results.
    put("Corner:Kick.DRL");
    put("corner-kick.drl");
    // Both the folder and the file in it need repair, so the walk has to go on under the folder's
    // new name.
    put("Bad|Folder/in*ner.drl");
    put("Fine/ok.drl");
    // It has a forbidden character too, but it is not a document of this store and is left alone.
    put("a?.txt");
    store->init(true);
    EXPECT_TRUE(exists("Corner- (1).drl"));
    EXPECT_TRUE(exists("corner-kick.drl"));
    EXPECT_TRUE(exists("Bad-Folder/in-ner.drl"));
    EXPECT_TRUE(exists("a?.txt"));
    EXPECT_FALSE(exists("Corner:Kick.DRL"));
}

TEST_F(DocumentStoreTest, NameRepairStopsAfterAThousandCandidates) {
    // A candidate drops as many characters as its suffix has, so longer numbers cut more.
    const std::string fixed = "Session-Plan";
    put("Session?Plan.drl");
    put(fixed + ".drl");
    // Takes up the thousand numbered names by the same rule as the repair's candidates. From the
    // 12 characters of Session-Plan, " (1)" leaves "Session-", " (10)" leaves "Session", " (100)"
    // leaves "Sessio" and " (1000)" leaves "Sessi". A name built differently here would leave a
    // free one, and the repair would take it.
    for (int i = 1; i <= 1000; ++i) {
        const std::string suffix = " (" + std::to_string(i) + ")";
        std::string shortened = fixed.substr(0, fixed.size() - std::min(fixed.size(), suffix.size()));
        while (!shortened.empty() && shortened.back() == ' ') shortened.pop_back();
        put(shortened + suffix + ".drl");
    }
    store->init(true);
    EXPECT_TRUE(exists("Session?Plan.drl"));
    EXPECT_NE(sfsLog().find("Names limit 1000, skip rename"), std::string::npos);
}

// A state the journal can be in before an operation. With row false no row is put, and cloudId
// only tells the tests what to expect. The origin is a path that an earlier move has already
// recorded.
struct JournalState {
    const char* name;
    bool row;
    std::int64_t cloudId;
    std::optional<std::string> origin;
};
const JournalState journalStates[] = {
    {"no row", false, -1, std::nullopt},
    {"id -1", true, -1, std::nullopt},
    {"id 42", true, 42, std::nullopt},
    {"id 42 moved before", true, 42, "Old/x.drl"},
};

TEST_F(DocumentStoreTest, RenamesAndMovesCarryTheirJournalRows) {
    struct Operation {
        const char* name;
        std::function<bool(utils::StandardFileSystem&)> run;
        const char* newPath;
    } operations[] = {
        {"rename", [](auto& s) { return s.renameItem("A/x.drl", "y.drl"); }, "A/y.drl"},
        {"move", [](auto& s) { return s.moveItem("A/x.drl", "B"); }, "B/x.drl"},
        {"move to", [](auto& s) { return s.moveItemTo("A/x.drl", "B/z.drl"); }, "B/z.drl"},
    };
    for (const auto& op : operations) {
        for (const auto& state : journalStates) {
            SCOPED_TRACE(std::string(op.name) + ", " + state.name);
            // Three operations times four states give 12 rounds; each starts from an empty store,
            // so nothing of the last one is found.
            std::filesystem::remove_all(base);
            put("A/x.drl");
            folder("B");
            journal->rows.clear();
            if (state.row) journal->put("A/x.drl", false, state.cloudId, 100, state.origin);
            store->set_needsSync(false);

            ASSERT_TRUE(op.run(*store));
            EXPECT_TRUE(exists(op.newPath));
            EXPECT_FALSE(exists("A/x.drl"));
            EXPECT_TRUE(store->get_needsSync());
            EXPECT_FALSE(journal->rows.count("A/x.drl"));
            if (!state.row) {
                EXPECT_TRUE(journal->rows.empty());
                continue;
            }
            ASSERT_TRUE(journal->rows.count(op.newPath));
            const auto& row = journal->rows[op.newPath];
            EXPECT_EQ(row.cloudId, state.cloudId);
            EXPECT_EQ(row.timestamp, 100);
            // The cloud has to repeat a move only for an item it knows, so an id of -1 records no
            // old path. With id 42 the old path is A/x.drl. The origin is the first path in a
            // chain of moves: a row that already came from Old/x.drl keeps Old/x.drl, otherwise it
            // is A/x.drl as well.
            const auto moved = state.cloudId == -1 ? std::nullopt : std::optional<std::string>("A/x.drl");
            EXPECT_EQ(row.filePathMovedFrom, moved);
            EXPECT_EQ(row.filePathMovedFromOrigin, state.cloudId == -1 ? std::nullopt : state.origin ? state.origin : moved);
        }
    }
}

// A folder moved onto the name of one deleted here: the deletion goes to the name the folder left, and the rows of
// what the deleted folder held go with it, even where the moved folder holds a document of the same name.
TEST_F(DocumentStoreTest, AMoveOntoADeletedFolderTakesWhatItHeldAlongWithItsDeletion) {
    struct Operation {
        const char* name;
        std::function<bool(utils::StandardFileSystem&)> run;
        const char* left;
        const char* arrived;
    } operations[] = {
        {"rename", [](auto& s) { return s.renameItem("Crate", "Box"); }, "Crate", "Box"},
        {"move", [](auto& s) { return s.moveItem("In/Box", "Out"); }, "In/Box", "Out/Box"},
    };
    const auto deleted = utils::StoreJournal::LOCAL_DELETED;
    for (const auto& op : operations) {
        SCOPED_TRACE(op.name);
        std::filesystem::remove_all(base);
        journal->rows.clear();
        const std::string left = op.left, box = op.arrived;
        folder("Out");
        // same.drl stands in both folders with different ids, 8 in the living one and 5 in the
        // deleted one, so the result shows whether one row overwrote the other.
        put(left + "/same.drl");
        put(left + "/own.drl");
        journal->put(left, true, 7);
        journal->put(left + "/same.drl", false, 8);
        journal->put(left + "/own.drl", false, 9);
        journal->put(box, true, 6, 100, std::nullopt, deleted);
        journal->put(box + "/same.drl", false, 5, 100, std::nullopt, deleted);
        journal->put(box + "/Sub", true, 3, 100, std::nullopt, deleted);
        journal->put(box + "/Sub/gone.drl", false, 4, 100, std::nullopt, deleted);

        ASSERT_TRUE(op.run(*store));
        std::map<std::string, std::pair<std::int64_t, std::string>> rows;
        for (const auto& [path, row] : journal->rows) rows[path] = {row.cloudId, row.action};
        // The rows change places and none is lost, 7 before and 7 after: in the rename, Box with
        // id 6 goes to the name Crate had, and id 7 arrives at Box. Comparing the full map also
        // catches a stray row.
        const std::map<std::string, std::pair<std::int64_t, std::string>> expected = {
            {box, {7, "cloud_updated_client_synced_uploaded"}},
            {box + "/same.drl", {8, "cloud_updated_client_synced_uploaded"}},
            {box + "/own.drl", {9, "cloud_updated_client_synced_uploaded"}},
            {left, {6, deleted}},
            {left + "/same.drl", {5, deleted}},
            {left + "/Sub", {3, deleted}},
            {left + "/Sub/gone.drl", {4, deleted}},
        };
        EXPECT_EQ(rows, expected);
        // The deleted row remembers the path at which it stood before.
        EXPECT_EQ(journal->rows.at(left).filePathMovedFromOrigin, std::optional<std::string>(box));
    }
}

TEST_F(DocumentStoreTest, DeletesAndCreatesRecordWhatTheCloudMustRepeat) {
    for (const auto& state : journalStates) {
        SCOPED_TRACE(state.name);
        journal->rows.clear();
        put("A/x.drl");
        if (state.row) journal->put("A/x.drl", false, state.cloudId, 100, state.origin);
        store->set_needsSync(false);
        ASSERT_TRUE(store->deleteItem("A/x.drl"));
        EXPECT_FALSE(exists("A/x.drl"));
        EXPECT_TRUE(store->get_needsSync());
        // An item without a cloud id leaves no trace, as the cloud has nothing to delete; this
        // covers both no row and a row with id -1.
        if (state.cloudId == -1) {
            EXPECT_TRUE(journal->rows.empty());
            continue;
        }
        // For id 42 the row outlives the file. It keeps id, timestamp and origin, and its action
        // tells of the deletion.
        const auto& row = journal->rows.at("A/x.drl");
        EXPECT_EQ(row.action, utils::StoreJournal::LOCAL_DELETED);
        EXPECT_EQ(row.cloudId, 42);
        EXPECT_EQ(row.timestamp, 100);
        EXPECT_EQ(row.filePathMovedFromOrigin, state.origin);
    }

    // A folder: every file inside and the folder itself, known ones marked, unknown ones forgotten.
    journal->rows.clear();
    put("F/known.drl");
    put("F/new.drl");
    put("F/Sub/picture.png");
    journal->put("F", true, 9);
    journal->put("F/known.drl", false, 42);
    journal->put("F/new.drl", false, -1);
    store->set_needsSync(false);
    ASSERT_TRUE(store->deleteItem("F", true));
    EXPECT_FALSE(exists("F"));
    EXPECT_TRUE(store->get_needsSync());
    EXPECT_EQ(journal->rows.at("F").action, utils::StoreJournal::LOCAL_DELETED);
    EXPECT_EQ(journal->rows.at("F/known.drl").action, utils::StoreJournal::LOCAL_DELETED);
    EXPECT_FALSE(journal->rows.count("F/new.drl"));

    // A batched file delete leaves the mark to its caller.
    put("solo.drl");
    store->set_needsSync(false);
    // With true as second argument a single file is deleted inside the caller's batch and the mark
    // stays false. The folder above was deleted with true as well and did set it.
    store->batchLock();
    EXPECT_TRUE(store->deleteItem("solo.drl", true));
    store->batchUnlock();
    EXPECT_FALSE(store->get_needsSync());

    // Both folders are made on disk, but a row is written for the one named, not for the parent
    // New.
    ASSERT_TRUE(store->createFolderItem("New/Deeper", 42, 5));
    EXPECT_TRUE(std::filesystem::is_directory(base + "/New/Deeper"));
    EXPECT_TRUE(journal->rows.at("New/Deeper").folder);
    EXPECT_EQ(journal->rows.at("New/Deeper").cloudId, 42);
    EXPECT_FALSE(journal->rows.count("New"));
    EXPECT_TRUE(store->createFolderItem("New/Deeper")); // existing: no error
}

TEST_F(DocumentStoreTest, ChangesNeverReplaceWhatIsThere) {
    put("a.drl", "first");
    put("b.drl", "second");
    folder("Empty");
    put("Full/inside.drl", "inside");
    folder("Moving");
    put("Target/Moving/keep.drl", "keep");
    const auto alertsBefore = alertCount();
    // A plain rename on POSIX replaces an existing file and also an empty folder, so these
    // refusals have to come from a check by the store. With Empty as target the file system itself
    // would not object.
    EXPECT_FALSE(store->renameItem("a.drl", "b.drl"));
    EXPECT_FALSE(store->moveItemTo("a.drl", "b.drl"));
    EXPECT_FALSE(store->renameItem("Full", "Empty"));
    EXPECT_FALSE(store->renameItem("Empty", "Full"));
    EXPECT_FALSE(store->moveItem("Moving", "Target"));
    EXPECT_EQ(alertCount(), alertsBefore + 5);
    EXPECT_EQ(read("a.drl"), "first");
    EXPECT_EQ(read("b.drl"), "second");
    EXPECT_EQ(read("Full/inside.drl"), "inside");
    EXPECT_EQ(read("Target/Moving/keep.drl"), "keep");
    EXPECT_TRUE(exists("Empty") && exists("Moving"));
    // A refusal returns early and must still give back its locks.
    EXPECT_TRUE(locksFree());
    EXPECT_TRUE(store->moveItem("a.drl", "")); // already there: nothing to do
    EXPECT_TRUE(locksFree());
}

TEST_F(DocumentStoreTest, HostilePathsAndNamesTouchNothing) {
    const std::string canary = home.path() + "/canary.drl";
    drill_test::writeText(canary, "canary");
    drill_test::writeText(library + "/outside.drl", "outside");
    put("inside.drl", "inside");
    folder("Folder");
    // The kinds differ: climbing with .., an absolute path, backslashes, a null character, a colon
    // in front, and the empty path, which is the root. The length 11 is passed because a plain C
    // string would end at the null and give "in".
    const std::string paths[] = {"..", "../outside.drl", "a/../../canary.drl", "/etc/passwd", "Folder\\..\\x.drl",
                                 std::string("in\0side.drl", 11), ":Ready/drill.drl", ""};
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        store->set_needsSync(false);
        EXPECT_FALSE(store->saveXML(path, "<dril/>"));
        EXPECT_FALSE(store->deleteItem(path));
        EXPECT_FALSE(store->renameItem(path, "renamed.drl"));
        EXPECT_FALSE(store->moveItem(path, "Folder"));
        if (!path.empty()) {
            EXPECT_FALSE(store->moveItem("inside.drl", path)); // "" is the root, where it already is
        }
        EXPECT_FALSE(store->createFolderItem(path));
        EXPECT_FALSE(store->removeCloudLocal(path));
        // A refused read must still call back, without text; a caller that waits for the callback
        // would otherwise hang.
        bool called = false;
        store->loadXML(path, true, [&](std::optional<std::string> text) {
            called = true;
            EXPECT_FALSE(text);
        });
        EXPECT_TRUE(called);
        EXPECT_FALSE(store->get_needsSync());
        EXPECT_TRUE(locksFree());
    }
    EXPECT_FALSE(store->doesItemExist("../outside.drl"));
    EXPECT_FALSE(store->doesFileExist("a/../../canary.drl"));
    // A new name has to be one path component, so slashes, backslashes, a null character, .. and
    // an empty name are refused.
    for (const std::string& name : std::vector<std::string>{"..", "a/b.drl", "", "x\\y.drl", std::string("n\0.drl", 6)})
        EXPECT_FALSE(store->renameItem("inside.drl", name)) << name;
    EXPECT_EQ(drill_test::readText(canary), "canary");
    EXPECT_EQ(drill_test::readText(library + "/outside.drl"), "outside");
    EXPECT_EQ(read("inside.drl"), "inside");
    EXPECT_TRUE(exists("Folder"));
    EXPECT_TRUE(std::filesystem::exists(base));
}

TEST_F(DocumentStoreTest, DeletingAFolderRemovesLinksNotWhatTheyPointAt) {
    const std::string outside = home.path() + "/outside";
    std::filesystem::create_directories(outside);
    drill_test::writeText(outside + "/precious.drl", "precious");
    put("F/a.drl");
    // A removal that followed the folder link would empty the folder outside; the links themselves
    // have to be unlinked.
    std::filesystem::create_directory_symlink(outside, base + "/F/link");
    std::filesystem::create_symlink(outside + "/precious.drl", base + "/F/file-link.drl");
    ASSERT_TRUE(store->deleteItem("F"));
    EXPECT_FALSE(exists("F"));
    EXPECT_EQ(drill_test::readText(outside + "/precious.drl"), "precious");
}

const std::string drillText = R"(<dril fieldZoom="1" backType="b" grassType="g" showGoals="true" showLines="true"/>)";

TEST_F(DocumentStoreTest, SavesWriteJournalAndMark) {
    store->set_needsSync(false);
    // New and Deep do not exist yet; the save makes them. The new row gets id -1, as the cloud has
    // not seen the document.
    ASSERT_TRUE(store->saveXML("New/Deep/a.drl", drillText));
    EXPECT_EQ(read("New/Deep/a.drl"), drillText);
    EXPECT_EQ(journal->rows.at("New/Deep/a.drl").cloudId, -1);
    EXPECT_EQ(journal->rows.at("New/Deep/a.drl").action, utils::StoreJournal::LOCAL_UPDATED);
    EXPECT_TRUE(store->get_needsSync());

    journal->put("known.drl", false, 42);
    ASSERT_TRUE(store->saveXML("known.drl", drillText));
    EXPECT_EQ(journal->rows.at("known.drl").cloudId, 42); // the last row's id is kept

    // The engine's download: guarded by the time it last saw, stamped with the cloud's.
    const std::int64_t seen = store->getTimestamp("known.drl");
    // The arguments after the text are the cloud id, the file time expected on disk and the time
    // to give the file. The save goes ahead as seen still matches, and the file then carries
    // 1600000000.
    ASSERT_TRUE(store->saveXML("known.drl", "<dril v=\"2\"/>", 42, seen, 1600000000));
    EXPECT_EQ(store->getTimestamp("known.drl"), 1600000000);
    store->set_needsSync(false);
    journal->rows.clear();
    // seen went stale with the save above, which stamped the file, so the guard refuses. The same
    // guard refuses an expected time for absent.drl, which is not there, and does not create it.
    EXPECT_FALSE(store->saveXML("known.drl", "<dril v=\"3\"/>", 42, seen, 1600000001));
    EXPECT_FALSE(store->saveXML("absent.drl", "<dril/>", 42, 1600000000, -1));
    // A download of a document new from the cloud leaves one that appeared at its path meanwhile.
    put("appeared.drl", "<dril v=\"mine\"/>");
    EXPECT_FALSE(store->saveXML("appeared.drl", "<dril/>", 43, utils::FileSystemInterface::NO_FILE_EXPECTED, -1));
    EXPECT_EQ(read("appeared.drl"), "<dril v=\"mine\"/>");
    ASSERT_TRUE(store->saveXML("New/new.drl", "<dril/>", 44, utils::FileSystemInterface::NO_FILE_EXPECTED, -1));
    EXPECT_EQ(read("New/new.drl"), "<dril/>");
    journal->rows.clear();
    store->set_needsSync(false);
    EXPECT_EQ(read("known.drl"), "<dril v=\"2\"/>");
    EXPECT_EQ(store->getTimestamp("known.drl"), 1600000000);
    EXPECT_FALSE(exists("absent.drl"));
    EXPECT_TRUE(journal->rows.empty());
    EXPECT_FALSE(store->get_needsSync());
    EXPECT_NE(sfsLog().find("saveXML(): An error occured: File has been locally modified"), std::string::npos);

    journal->failWrites = true; // a journal failure is only logged
    EXPECT_TRUE(store->saveXML("known.drl", drillText));
    EXPECT_NE(sfsLog().find("saveXML(): addCloudAction(): failed: known.drl"), std::string::npos);
    EXPECT_TRUE(locksFree());
}

TEST_F(DocumentStoreTest, NoTemporaryFileIsEverListed) {
    put("a.drl", drillText);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(store->saveXML("a.drl", drillText + std::to_string(i)));
    const auto rootItem = root();
    ASSERT_TRUE(store->listFolder(rootItem));
    EXPECT_EQ(rootItem->get_children()->size(), 1u);
    // listFolder filters what it shows, so the folder is also read directly to see whether a save
    // left a file behind.
    EXPECT_EQ(utils::StoreDisk::readEntries(base).size(), 1u);
}

// Saves cut short leave their temporaries: a library store's start takes them out of the whole tree, and a folder
// the cloud deleted goes with the ones inside it, while a file that is not the program's keeps its folder.
TEST_F(DocumentStoreTest, TheTemporariesOfSavesCutShortGo) {
    // A temporary is named with a leading dot, the document's name, a dot, six characters and
    // .tmp. The third name has the extension of another kind of file, and the fourth lacks the dot
    // in front and the six characters, so both stay.
    put(".a.drl.aB3xY9.tmp");
    put("Plans/Deep/.b.DRL.Zz99aa.tmp");
    put("Plans/.notes.txt.aB3xY9.tmp");
    put("Plans/mine.drl.tmp");
    const auto moveTarget = std::make_unique<utils::StandardFileSystem>(base, "Drills", ".drl", true, true);
    EXPECT_TRUE(exists(".a.drl.aB3xY9.tmp")) << "a folder picker starts nothing";
    // The constructor does the clearing; init is not called here.
    store = std::make_unique<utils::StandardFileSystem>(base, "Drills", ".drl");
    EXPECT_FALSE(exists(".a.drl.aB3xY9.tmp"));
    EXPECT_FALSE(exists("Plans/Deep/.b.DRL.Zz99aa.tmp"));
    EXPECT_TRUE(exists("Plans/.notes.txt.aB3xY9.tmp"));
    EXPECT_TRUE(exists("Plans/mine.drl.tmp"));
    EXPECT_NE(sfsLog().find("Removed the temporary of a write cut short: " + base + "/Plans/Deep/.b.DRL.Zz99aa.tmp"),
              std::string::npos);

    put("Gone/.c.drl.aB3xY9.tmp");
    // The row says the cloud deleted the folder; removeCloudLocal carries that out on disk and
    // drops the row once the folder is gone.
    journal->addCloudAction2("Gone", true, "cloud_deleted", std::nullopt, 1, 7, false);
    EXPECT_TRUE(store->removeCloudLocal("Gone"));
    EXPECT_FALSE(exists("Gone"));
    EXPECT_TRUE(journal->getCloudActions2("Gone", false).empty());
    put("Kept/.c.drl.aB3xY9.tmp");
    put("Kept/team sheet.pdf");
    journal->addCloudAction2("Kept", true, "cloud_deleted", std::nullopt, 1, 8, false);
    // The foreign file stops the removal of the folder, not that of the temporary in it. The row
    // stays as well, so the pending deletion is still on record.
    EXPECT_FALSE(store->removeCloudLocal("Kept"));
    EXPECT_TRUE(exists("Kept/team sheet.pdf"));
    EXPECT_FALSE(exists("Kept/.c.drl.aB3xY9.tmp"));
    EXPECT_EQ(journal->getCloudActions2("Kept", false).size(), 1u);
    EXPECT_NE(sfsLog().find("removeCloudLocal(): folder kept, it holds what the program did not put there: Kept: "
                            "team sheet.pdf"),
              std::string::npos);
}

// A removal weighs the document once it is aside: a write in place that reached it by then (through a file opened
// before the removal) keeps it, bytes and row; unchanged, it goes. Nothing hidden stays behind either way.
TEST_F(DocumentStoreTest, ARemovalWeighsTheDocumentOnceItIsAside) {
    const auto hidden = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(base))
            if (entry.path().filename().string().starts_with(".")) names.push_back(entry.path().filename().string());
        return names;
    };
    for (const bool writtenMeanwhile : {false, true}) {
        SCOPED_TRACE(writtenMeanwhile ? "written in place meanwhile" : "unchanged");
        const std::string full = put("a.drl", "old");
        journal->addCloudAction2("a.drl", false, "cloud_deleted", std::nullopt, 1, 7, false);
        // An open descriptor follows the file and not its name, so the write in the callback still
        // reaches the document after it was moved aside. "new" is as long as "old" and replaces it
        // from the start.
        const int fd = ::open(full.c_str(), O_WRONLY);
        ASSERT_NE(fd, -1);
        std::string weighed;
        // The callback gets the path of the document aside and decides: true lets it go, false
        // brings it back under its name. Reading there sees the late write, which a check made
        // before the move would have let slip.
        const bool removed = store->removeCloudLocal("a.drl", [&](const std::string& aside) {
            if (writtenMeanwhile) EXPECT_EQ(::write(fd, "new", 3), 3);
            weighed = aside;
            return drill_test::readText(aside) == "old";
        });
        ::close(fd);
        EXPECT_EQ(removed, !writtenMeanwhile);
        EXPECT_NE(weighed, full);
        EXPECT_EQ(exists("a.drl"), writtenMeanwhile);
        if (writtenMeanwhile) EXPECT_EQ(read("a.drl"), "new");
        EXPECT_EQ(journal->getCloudActions2("a.drl", false).empty(), !writtenMeanwhile);
        // front() on an empty list is not reached, since the message is built only when the check
        // fails.
        EXPECT_TRUE(hidden().empty()) << hidden().front();
        journal->removeCloudAction2("a.drl", false, false);
    }
}

// In a child process, so its file-size limit (a full disk, as the writer sees it) stays there.
int saveInChild(const std::function<bool()>& save, rlim_t limit) {
    // Answers 0 for a save that went through, 1 for one that returned false, and -1 when a signal
    // ended the child.
    const pid_t pid = fork();
    if (pid == 0) {
        // Writing past the limit raises SIGXFSZ, which kills the process by default; ignored, it
        // lets the write fail with an error that the save can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit rl{limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        // _exit ends the child without destructors or exit handlers, which belong to the parent's
        // test and could take down its temporary folder.
        _exit(save() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DocumentStoreTest, AFullDiskLeavesTheOldDocument) {
    put("a.drl", drillText);
    // 64 KiB against a limit of 4096 bytes, so the write breaks off partway.
    const std::string big(64 * 1024, 'x');
    EXPECT_EQ(saveInChild([&] { return store->saveXML("a.drl", "<dril>" + big + "</dril>"); }, 4096), 1);
    EXPECT_EQ(read("a.drl"), drillText);
    EXPECT_EQ(utils::StoreDisk::readEntries(base).size(), 1u); // no temporary left behind
}

TEST_F(DocumentStoreTest, AKilledSaveLeavesTheOldOrTheNewTextNeverATornOne) {
    // The texts differ in letter and length, 200013 and 300013 bytes, so a mixture or a cut text
    // equals neither.
    const std::string oldText = "<dril>" + std::string(200000, 'o') + "</dril>";
    const std::string newText = "<dril>" + std::string(300000, 'n') + "</dril>";
    put("a.drl", oldText);
    // Even rounds write the new text and odd ones the old. The pause grows from 300 to 12200
    // microseconds, so the kill falls at different points of the endless saves.
    for (int round = 0; round < 8; ++round) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (;;) store->saveXML("a.drl", round % 2 ? oldText : newText);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300 + 1700 * round));
        kill(pid, SIGKILL);
        // Waits until the child is gone, so that nothing writes while the file is read.
        waitpid(pid, nullptr, 0);
        const std::string now = read("a.drl");
        EXPECT_TRUE(now == oldText || now == newText) << "round " << round << ": " << now.size() << " bytes";
    }
}

TEST_F(DocumentStoreTest, ReadsDeliverRepairedTextOrNothing) {
    put("ok.drl", drillText);
    put("bad.drl", "not xml at all");
    put("Plans/week.ses", "<session name=\"week\"/>");
    struct Case {
        const char* path;
        bool silent;
        bool text;
        std::size_t alerts;
        std::size_t reports;
    } cases[] = {
        {"ok.drl", false, true, 0, 0},      {"/ok.drl", false, true, 0, 0},
        {"bad.drl", true, false, 0, 0},     {"bad.drl", false, false, 1, 1},
        {"missing.drl", true, false, 0, 0}, {":Ready/x.drl", true, false, 0, 1},
    };
    // silent holds back the alert for a damaged file, and its report too. A path with a colon in
    // front is reported even when silent, as the last case shows. A slash in front of ok.drl is
    // accepted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto alerts0 = alertCount(), reports0 = reportCount();
        int calls = 0;
        store->loadXML(c.path, c.silent, [&](std::optional<std::string> text) {
            ++calls;
            EXPECT_EQ(text.has_value(), c.text);
        });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(alertCount() - alerts0, c.alerts);
        EXPECT_EQ(reportCount() - reports0, c.reports);
    }
    EXPECT_NE(alerts->alerts.back().find("bad.drl is empty or corrupt. Please send the file to "), std::string::npos);
    EXPECT_NE(sfsLog().find("loadXML(): An error occured: "), std::string::npos);
}

// A read of an undamaged document writes nothing: not the editor's text, which ends with a line break, nor an
// older file without one; only a damaged one is repaired.
TEST_F(DocumentStoreTest, ReadingAnUndamagedDocumentLeavesItsFileAlone) {
    // The stored layout, ended as the editor ends what it saves.
    const std::string saved = drill_test::fixture("full-b.drl") + "\n";
    const std::string session = drill_test::readText(std::string(VELLORA_FIXTURES_DIR) + "/ses/week.ses");
    struct Case {
        const char* path;
        std::string text;
        bool repaired;
    } cases[] = {
        {"Saved.drl", saved, false},
        {"Old.drl", saved.substr(0, saved.size() - 1), false},
        {"Week.ses", session + "\n", false},
        {"Old week.ses", session, false},
        {"Damaged.drl", drill_test::fixture("blank-a.drl"), true},  // no zoom, pitch or lines: repaired
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(store->saveXML(c.path, c.text));
        // The inode tells a rewrite with the same bytes from no rewrite at all, since a save puts
        // a new file in place.
        struct stat before {};
        ASSERT_EQ(::stat((base + "/" + c.path).c_str(), &before), 0);
        std::optional<std::string> text;
        store->loadXML(c.path, false, [&](std::optional<std::string> t) { text = std::move(t); });
        ASSERT_TRUE(text);
        struct stat after {};
        ASSERT_EQ(::stat((base + "/" + c.path).c_str(), &after), 0);
        // Holds for the repaired case too: the repair replaces the file but the new one carries
        // the old time, so a mere read does not look like an edit.
        EXPECT_TRUE(drill_test::sameTime(before.st_mtim, after.st_mtim));
        EXPECT_EQ(before.st_ino == after.st_ino, !c.repaired) << "a rewrite replaces the file";
        EXPECT_EQ(read(c.path) == c.text, !c.repaired);
    }
}

// The editor writes no arrow stroke on a shape and the read's repair gives each one the stroke 0: a drill holding
// shapes, as the editor saved it, is no damaged drill, and its first read writes nothing. What the repair mends on
// a shape or a line still goes to the file.
TEST_F(DocumentStoreTest, ReadingADrillHoldingShapesLeavesItsFileAlone) {
    using drill::DrillData;
    // Builds a node from a fake tool. The values go from the record to the node in fromTarget, so
    // the tool has to be set first.
    const auto drawn = [](const char* type, bool arrow) {
        auto drawing = std::make_shared<drill_test::FakeTool>();
        drawing->record.values = {{"type", std::string(type)}, {"points", std::string("0,0,120,40")},
                                  {"color", 255},   {"lineColor", 0},
                                  {"fillColor", 65280}, {"lineAlpha", 1.0}, {"fillAlpha", 0.5}, {"lineStroke", 1.8},
                                  {"text", std::string("Press high")}, {"textSize", 14}, {"textIsBold", true}};
        if (arrow) drawing->record.values["arrowStroke"] = 2.5;
        auto node = drill::nodes::ToolNode::create();
        node->set_targetTool(drawing);
        node->fromTarget();
        return node;
    };
    const std::string stored = drill_test::fixture("full-b.drl");
    struct Case {
        const char* path;
        const char* type;
        bool arrow;                  // the drawing's record holds an arrow stroke
        const char* written = "";    // put into the saved text after the type, as a damaged file holds it
        bool repaired = false;
    } cases[] = {
        {"Rectangle.drl", "tools.rectangle_shape", false},
        {"Oval.drl", "tools.oval_shape", false},
        {"Text box.drl", "tools.text_tool_rectangle", false},
        {"Speech bubble.drl", "tools.text_tool_bubble", false},
        {"Line.drl", "tools.stright_line", true},
        {"Rectangle NaN.drl", "tools.rectangle_shape", false, " penArrowStroke=\"NaN\"", true},
        {"Oval null.drl", "tools.oval_shape", false, " penArrowStroke=\"null\"", true},
        {"Line without.drl", "tools.stright_line", false, "", true},
    };
    // Compare Rectangle.drl and Line without.drl: neither has a stroke in the file, but the line
    // is mended there, while the shape gets its 0 for the reader alone. A broken value on a shape,
    // NaN or null, is mended in the file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto drill = DrillData::loadXml(drill::xml::parse(stored), "Shapes");
        // The tools of the stored drill make room for the one under test, so a stroke found in the
        // text below comes from that one.
        drill->tools->clear();
        drill->tools->addItem(drawn(c.type, c.arrow));
        // A static call: it writes out the drill that loadXml has made current, with the changes
        // just made to it.
        std::string text = DrillData::getDrillXML();
        // Makes sure of the starting point: if the writer itself put a stroke on shapes, the
        // unrepaired cases could pass without testing the read.
        ASSERT_EQ(text.find("penArrowStroke") != std::string::npos, c.arrow);
        if (*c.written) {
            // Finds the type attribute of the first tool. Its name, equals sign and opening quote
            // make 6 characters, so the search from there stops at the quote that closes the
            // value, and the damaged attribute goes in right behind it.
            const auto type = text.find("type=\"", text.find("<tool "));
            text.insert(text.find('"', type + 6) + 1, c.written);
        }
        ASSERT_TRUE(store->saveXML(c.path, text));
        struct stat before {};
        ASSERT_EQ(::stat((base + "/" + c.path).c_str(), &before), 0);
        std::optional<std::string> repaired;
        store->loadXML(c.path, false, [&](std::optional<std::string> t) { repaired = std::move(t); });
        ASSERT_TRUE(repaired);
        const auto stroke = c.arrow ? "penArrowStroke=\"2.5\"" : "penArrowStroke=\"0\"";
        EXPECT_NE(repaired->find(stroke), std::string::npos) << "the reader still gets the stroke";
        struct stat after {};
        ASSERT_EQ(::stat((base + "/" + c.path).c_str(), &after), 0);
        EXPECT_TRUE(drill_test::sameTime(before.st_mtim, after.st_mtim));
        EXPECT_EQ(before.st_ino == after.st_ino, !c.repaired) << "a rewrite replaces the file";
        EXPECT_EQ(read(c.path) == text, !c.repaired);
        if (c.repaired) EXPECT_EQ(read(c.path), *repaired);
    }
    // The current drill is shared, so it is emptied for the tests that follow.
    DrillData::blank();
}

TEST_F(DocumentStoreTest, ThumbnailsFromTheDocument) {
    const std::string png =
        "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR4nGP4z8AARAwQCgAf7gP9i18U1AAAAABJRU5ErkJggg==";
    put("with.drl", R"(<dril fieldZoom="1" backType="b" grassType="g" showGoals="true" showLines="true"><thumbnail><![CDATA[)" +
                        png + "]]></thumbnail></dril>");
    put("without.drl", drillText);
    put("bad.drl", "<<<");
    struct Case {
        const char* path;
        bool silent;
        bool bitmap;
        std::size_t alerts;
    } cases[] = {{"with.drl", false, true, 0}, {"without.drl", false, false, 0}, {"bad.drl", true, false, 0},
                 {"bad.drl", false, false, 1}};
    // No bitmap comes in three of the four cases, but a document without a thumbnail is no error:
    // the alert is kept for the damaged one read without silent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto alerts0 = alertCount();
        int calls = 0;
        store->loadThumbnail(c.path, c.silent, [&](std::shared_ptr<platform::BitmapData> bitmap) {
            ++calls;
            EXPECT_EQ(bitmap != nullptr, c.bitmap);
        });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(alertCount() - alerts0, c.alerts);
    }
}

TEST_F(DocumentStoreTest, LookupsByPath) {
    put("A/B/C.drl");
    folder("A/D");
    struct Case {
        const char* path;
        bool item, file, folder;
    } cases[] = {{"A", true, false, true},          {"A/B/C.drl", true, true, false}, {"A//B/", true, false, true},
                 {"A/none", false, false, false},   {":A", false, false, false},      {"", true, false, true}};
    // Doubled and trailing slashes are tolerated, the empty path is the root folder, and a path
    // with a colon in front does not exist on disk.
    for (const auto& c : cases) {
        EXPECT_EQ(store->doesItemExist(c.path), c.item) << c.path;
        EXPECT_EQ(store->doesFileExist(c.path), c.file) << c.path;
        EXPECT_EQ(store->doesFolderExist(c.path), c.folder) << c.path;
    }
    const auto rootItem = root();
    // The lookups below walk the records loaded here. An expanded folder is taken as complete, so
    // A/X answers null from them.
    rootItem->expanded = true;
    ASSERT_TRUE(store->listFolder(rootItem));
    auto a = (*rootItem->get_children())[0];
    a->expanded = true;
    ASSERT_TRUE(store->listFolder(a));
    for (const auto& child : *a->get_children()) {
        child->expanded = true;
        store->listFolder(child);
    }
    EXPECT_EQ(store->getItemDataByItemPath(rootItem, ""), rootItem);
    ASSERT_NE(store->getItemDataByItemPath(rootItem, "A/B/C.drl"), nullptr);
    EXPECT_EQ(store->getItemDataByItemPath(rootItem, "A/B/C.drl")->fileName, "C");
    EXPECT_EQ(store->getItemDataByItemPath(rootItem, "A/X"), nullptr);
    EXPECT_EQ(store->getItemDataByItemPathCheckChildren(rootItem->get_children(), "A"), a);
    EXPECT_EQ(store->getItemDataByItemPathCheckChildren(nullptr, "A"), nullptr);
    // Searches the given list and not the levels below: C.drl is absent among A's children and
    // found among B's. The name includes the extension, unlike fileName, which is C.
    EXPECT_EQ(utils::StandardFileSystem::findInItems("C.drl", a->get_children()), nullptr);
    const auto b = utils::StandardFileSystem::findInItems("B", a->get_children());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(utils::StandardFileSystem::findInItems("C.drl", b->get_children())->filePath, "A/B/C.drl");
    EXPECT_TRUE(store->doesItemExistAnywhere(rootItem, "A/D"));
    EXPECT_FALSE(utils::StandardFileSystem::isVirtual(""));
    EXPECT_TRUE(utils::StandardFileSystem::checkFileExists({"Corner Kick.drl"}, "corner kick.DRL"));
    EXPECT_FALSE(utils::StandardFileSystem::checkFileExists({}, "a"));
}

} // namespace

namespace {

// A coach's save takes its time from the engine's clock: on a simulated one, days ahead of the wall clock, the
// file carries that clock's time (to the nanosecond), which the file system could not have given it.
TEST_F(DocumentStoreTest, ASaveOnTheSimulatedClockCarriesThatClocksTime) {
    const auto clock = std::make_shared<utils::SimulatedSyncClock>();
    const auto installed = testsupport::ScopedHook::viaSetter(&utils::SyncClock::install, clock);
    // 3 times 86400.5 makes 259201.5 seconds, so a time taken from the wall clock would miss the
    // bounds below by days.
    clock->advance(3 * 86400.5);
    const double before = utils::SyncClock::get().now();
    ASSERT_TRUE(store->saveXML("a.drl", drillText));
    const double after = utils::SyncClock::get().now();
    const double nanos = double(utils::FileSystemNativeExtensions::getModificationNanosQuiet(base + "/a.drl"));
    // The margin of a microsecond covers rounding: near 1.7e18 nanoseconds a double moves in steps
    // of 256, and the same time in seconds in steps of about 0.24 microseconds.
    EXPECT_GE(nanos / 1e9, before - 1e-6);
    EXPECT_LE(nanos / 1e9, after + 1e-6);
    // The engine's download still sets the cloud's time.
    const std::int64_t seen = store->getTimestamp("a.drl");
    ASSERT_TRUE(store->saveXML("a.drl", "<dril v=\"2\"/>", 42, seen, 1600000000));
    EXPECT_EQ(store->getTimestamp("a.drl"), 1600000000);
}

} // namespace
