#include "SyncFetchFixture.h"
#include "support/FileSystemProbe.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <utility>

using utils::FileSystem;
using utils::FileSystemCloudAction;
using enum utils::FileSystemCloudAction;
using Json = nlohmann::json;

namespace {

// A time relative to the test's start, in true seconds, stamped by the cloud's clock or by this machine's.
struct At {
    std::int64_t seconds;
    bool cloud;
};
At cloud(std::int64_t s) { return {s, true}; }
At local(std::int64_t s) { return {s, false}; }

class SyncDecision : public sync_test::SyncFetchFixture {
protected:
    void SetUp() override {
        SyncFetchFixture::SetUp();
        engine = makeEngine("Drills");
        now = std::int64_t(std::floor(platform::Clock::nowMs() / 1000));
    }

    // The fake's clock runs `offset` seconds ahead of this machine's.
    void skewServerClock(std::int64_t by) {
        fake().control("POST", "/clock", {{"real", true}});
        if (by != 0) fake().control("POST", "/clock", {{"advance", by}});
        offset = by;
    }
    std::int64_t time(At at) const { return now + at.seconds + (at.cloud ? offset : 0); }

    // A drill on disk with its modification time: a whole second as the engine stamps what it synced, a save's own
    // time (with a fraction) for this machine's.
    void file(const std::string& path, At modified) {
        put("Drills/" + path, drill(path));
        const timespec t{time(modified), modified.cloud ? 0 : 400000000};
        const timespec times[2] = {t, t};
        ASSERT_EQ(::utimensat(AT_FDCWD, (library() + "/Drills/" + path).c_str(), times, 0), 0);
    }
    void row(const std::string& path, bool folder, FileSystemCloudAction action, At stamp, std::int64_t id) {
        ASSERT_TRUE(engine->database()->addCloudAction2(path, folder, action, std::nullopt, time(stamp), id));
    }
    // The changes the drills and folders lists answer with at the next fetch.
    void cloudChanges(const Json& files, const Json& folders = Json::array()) {
        replyOnce("drills/GetAllAfterTime", {{"Success", true}, {"Data", files}});
        replyOnce("fs/GetAllAfterTime", {{"Success", true}, {"Data", folders}});
    }
    // The line the decision wrote about a path ("" when none).
    std::string decisionLine(const std::string& path) {
        const std::string log = fssp();
        for (std::size_t at = log.find("DETERMINE ACTIONS: "); at != std::string::npos;
             at = log.find("DETERMINE ACTIONS: ", at + 1)) {
            const std::string line = log.substr(at, log.find('\n', at) - at);
            if (line.find("pushTo") == std::string::npos && line.find(" " + path + ": SUCCESS") != std::string::npos) {
                return line;
            }
        }
        return "";
    }
    // "download", "remove" (locally) or "" for a path.
    std::string queued(const std::string& path) const {
        if (engine->isInDownloadQueue(path)) return "download";
        const auto& removals = probe(engine).queues.localRemovals();
        return std::any_of(removals.begin(), removals.end(), [&](const auto& e) { return e->filePath == path; })
                   ? "remove"
                   : "";
    }

    std::shared_ptr<FileSystem> engine;
    std::int64_t now = 0;
    std::int64_t offset = 0;
};

// The decision table: journal row and file here against a change there, with the server's clock in step, an hour
// ahead and an hour behind this machine's. The later edit in true time wins; times the cloud stamped are compared
// as they are, this machine's times in server time.
TEST_F(SyncDecision, TableOfChangesAgainstTheJournalAndTheDisk) {
    struct Case {
        const char* name;
        bool folder;
        std::optional<FileSystemCloudAction> journal;
        At d;
        std::optional<At> l;  // the file's time; none: nothing on disk
        const char* kind;
        At c;
        // outcome: the row's action (none: no row), its time (none: not checked) and cloud id
        std::optional<FileSystemCloudAction> action;
        std::optional<At> timestamp;
        bool keepsCloudId;
        const char* line;  // the decision's log line, "" for none
        const char* queue;
        // Changed on both sides since the sync: the text kept beside it, "here" or "cloud" (none: no copy).
        const char* kept = nullptr;
    };
    const At none{0, true};
    const std::vector<Case> cases = {
        {"in step: this device's upload, alone in its second", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED,
         cloud(-1000), cloud(-1000), "Modified", cloud(-1000), CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED,
         cloud(-1000), true, "", ""},
        {"a download's second listed again: fetched to compare", false,
         CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, cloud(-1000), cloud(-1000), "Modified", cloud(-1000),
         CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, cloud(-1000), true,
         "LOCAL+CLOUD(2): (CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, cloud: ", ""},
        {"edited behind the store in the second of its sync", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED,
         cloud(-1000), local(-1000), "Modified", cloud(-1000), CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED,
         cloud(-1000), true, "LOCAL+CLOUD(2): (CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED", ""},
        {"cloud edit of an unedited copy", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, cloud(-1000),
         cloud(-1000), "Modified", cloud(-500), CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, cloud(-500), true,
         "LOCAL+CLOUD(2): (CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, cloud: ", ""},
        {"saved here after the cloud edit", false, CLOUD_ACTION_LOCAL_UPDATED, none, local(-100), "Modified",
         cloud(-200), CLOUD_ACTION_LOCAL_UPDATED, local(-100), true, "LOCAL+CLOUD(2): (CLOUD_ACTION_LOCAL_UPDATED", ""},
        {"saved here before the cloud edit", false, CLOUD_ACTION_LOCAL_UPDATED, none, local(-200), "Modified",
         cloud(-100), CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, cloud(-100), true,
         "LOCAL+CLOUD(2): (CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED", "", "here"},
        {"edited behind the store after the cloud edit", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED,
         cloud(-1000), local(-100), "Modified", cloud(-200), CLOUD_ACTION_LOCAL_UPDATED, local(-100), true,
         "LOCAL+CLOUD(2): (CLOUD_ACTION_LOCAL_UPDATED", "", "cloud"},
        {"saved here in the second of the cloud edit", false, CLOUD_ACTION_LOCAL_UPDATED, none, local(-100),
         "Modified", cloud(-100), CLOUD_ACTION_LOCAL_UPDATED, local(-100), true,
         "LOCAL+CLOUD(2): (CLOUD_ACTION_LOCAL_UPDATED", ""},
        {"edited behind the store before the synced time the cloud lists again", false,
         CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, cloud(-100), local(-200), "Modified", cloud(-100),
         CLOUD_ACTION_LOCAL_UPDATED, local(-200), true, "LOCAL+CLOUD(2): (CLOUD_ACTION_LOCAL_UPDATED", ""},
        {"a newer cloud edit while a download waits", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, cloud(-900),
         cloud(-1000), "Modified", cloud(-890), CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, cloud(-890), true,
         "LOCAL+CLOUD(2): (CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED", ""},
        {"cloud delete of an unedited copy", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, cloud(-1000),
         cloud(-1000), "Deleted", cloud(-100), CLOUD_ACTION_CLOUD_DELETED, std::nullopt, true, "", "remove"},
        {"cloud delete after an unsynced edit", false, CLOUD_ACTION_LOCAL_UPDATED, none, local(-200), "Deleted",
         cloud(-100), CLOUD_ACTION_LOCAL_UPDATED, local(-200), false, "", ""},
        {"cloud delete before an unsynced edit", false, CLOUD_ACTION_LOCAL_UPDATED, none, local(-100), "Deleted",
         cloud(-200), CLOUD_ACTION_LOCAL_UPDATED, local(-100), false, "", ""},
        {"cloud delete of an unknown item", false, std::nullopt, none, std::nullopt, "Deleted", cloud(-100),
         std::nullopt, std::nullopt, false, "", ""},
        {"new in the cloud", false, std::nullopt, none, std::nullopt, "Added", cloud(-100),
         CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, cloud(-100), true, "CLOUD ONLY: ", "download"},
        {"deleted here, edited there later", false, CLOUD_ACTION_LOCAL_DELETED, cloud(-1000), std::nullopt,
         "Modified", cloud(-100), CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, cloud(-100), true, "CLOUD ONLY: ", ""},
        {"deleted here after the cloud's version", false, CLOUD_ACTION_LOCAL_DELETED, cloud(-100), std::nullopt,
         "Modified", cloud(-200), CLOUD_ACTION_LOCAL_DELETED, cloud(-100), true, "CLOUD ONLY: ", ""},
        {"unknown action", false, std::nullopt, none, std::nullopt, "Renamed", cloud(-100), std::nullopt,
         std::nullopt, false, "", ""},
        {"folder on both sides", true, CLOUD_ACTION_LOCAL_UPDATED, cloud(-1000), cloud(-1000), "Modified",
         cloud(-100), CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, cloud(-100), true,
         "LOCAL+CLOUD(1): (CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, ", ""},
        {"folder deleted in the cloud", true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, cloud(-1000),
         cloud(-1000), "Deleted", cloud(-100), CLOUD_ACTION_CLOUD_DELETED, std::nullopt, true, "", "remove"},
    };
    for (const std::int64_t skew : {0, 3600, -3600}) {
        SCOPED_TRACE("server clock ahead by " + std::to_string(skew));
        skewServerClock(skew);
        Json files = Json::array(), folders = Json::array();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            const std::string path = "s" + std::to_string(skew) + "-" + std::to_string(i) + (c.folder ? "" : ".drl");
            const std::int64_t id = 1000 * (skew + 4000) + std::int64_t(i);
            if (c.l && c.folder) std::filesystem::create_directories(library() + "/Drills/" + path);
            if (c.l && !c.folder) file(path, *c.l);
            if (c.journal) row(path, c.folder, *c.journal, c.d, id);
            (c.folder ? folders : files).push_back(change("/Drills/" + path, id, c.kind, time(c.c)));
            if (c.kept) replyOnce("drills/" + std::to_string(id) + "/getXml", drill("cloud " + path));
        }
        cloudChanges(files, folders);
        fetch(engine);
        EXPECT_TRUE(probe(engine).fetch.allChangesDecided());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            const std::string path = "s" + std::to_string(skew) + "-" + std::to_string(i) + (c.folder ? "" : ".drl");
            EXPECT_EQ(queued(path), c.queue);
            const std::string copy = path.substr(0, path.size() - 4) + " (conflicted copy).drl";
            if (c.kept) {
                const auto copyRows = engine->database()->getCloudActions2(copy);
                ASSERT_EQ(copyRows.size(), 1u) << copy;
                EXPECT_EQ(copyRows[0].action, CLOUD_ACTION_LOCAL_UPDATED);
                EXPECT_EQ(copyRows[0].cloudId, -1);
                EXPECT_EQ(engine->readText(copy), std::string(c.kept) == "here" ? drill(path) : drill("cloud " + path));
            } else {
                EXPECT_FALSE(std::filesystem::exists(library() + "/Drills/" + copy)) << copy;
            }
            const auto rows = engine->database()->getCloudActions2(path);
            if (!c.action) {
                EXPECT_TRUE(rows.empty());
                continue;
            }
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].action, *c.action);
            if (c.timestamp) {
                EXPECT_EQ(rows[0].timestamp, time(*c.timestamp));
            }
            EXPECT_EQ(rows[0].cloudId, c.keepsCloudId ? 1000 * (skew + 4000) + std::int64_t(i) : -1);
            const std::string line = decisionLine(path);
            if (*c.line) {
                EXPECT_NE(line.find(c.line), std::string::npos) << line;
            } else {
                EXPECT_EQ(line, "");
            }
        }
    }
}

// Only the last change of an item counts: a drill made and deleted in the cloud between two fetches is neither
// recorded nor fetched, and an item renamed twice moves once, to its last name.
TEST_F(SyncDecision, OnlyTheLastChangeOfAnItemIsDecided) {
    cloudChanges(Json::array({change("/Drills/Gone.drl", 9, "Added", time(cloud(-20))),
                              change("/Drills/Gone.drl", 9, "Deleted", time(cloud(-20)))}));
    fetch(engine);
    EXPECT_TRUE(engine->database()->getCloudActions2("Gone.drl").empty());
    EXPECT_TRUE(probe(engine).fetch.allChangesDecided());

    file("Rondo.drl", cloud(-1000));
    row("Rondo.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, cloud(-1000), 7);
    cloudChanges(Json::array({change("/Drills/Rondo 3.drl", 7, "Modified", time(cloud(-30))),
                              change("/Drills/Rondo 2.drl", 7, "Modified", time(cloud(-40)))}));
    fetch(engine);
    ASSERT_EQ(probe(engine).moves.moveLocalItems().size(), 1u);
    EXPECT_EQ(probe(engine).moves.moveLocalItems()[0]->localFilePath, "Rondo.drl");
    EXPECT_EQ(probe(engine).moves.moveLocalItems()[0]->filePath, "Rondo 3.drl");
}

// Items the cloud moved become local moves; that session only prepares the folders missing here, and leaves
// everything else for a later fetch.
TEST_F(SyncDecision, CloudMovesLeaveAllButMissingFoldersForLater) {
    std::filesystem::create_directories(library() + "/Drills/Old");
    row("Old", true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, cloud(-1000), 3);
    cloudChanges(Json::array({change("/Drills/Fresh/Rondo.drl", 5, "Added", time(cloud(-20)))}),
                 Json::array({change("/Drills/New", 3, "Modified", time(cloud(-30))),
                              change("/Drills/Fresh", 4, "Added", time(cloud(-20)))}));
    fetch(engine);
    ASSERT_EQ(probe(engine).moves.moveLocalItems().size(), 1u);
    EXPECT_EQ(probe(engine).moves.moveLocalItems()[0]->localFilePath, "Old");
    EXPECT_EQ(probe(engine).moves.moveLocalItems()[0]->filePath, "New");
    EXPECT_TRUE(probe(engine).moves.moveLocalItems()[0]->folder);
    EXPECT_EQ(engine->database()->getLastCloudActionAction2("Fresh"), CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED);
    EXPECT_EQ(queued("Fresh"), "download");
    EXPECT_EQ(queued("Fresh/Rondo.drl"), "");
    EXPECT_TRUE(engine->database()->getCloudActions2("Fresh/Rondo.drl").empty());
    EXPECT_FALSE(probe(engine).fetch.allChangesDecided());
}

// An item deleted here that the cloud renamed is no local move (there is nothing left to move, and a move that
// can never succeed failed every session): the change is decided as any change against a deletion.
TEST_F(SyncDecision, ACloudMoveOfAnItemDeletedHereIsNoLocalMove) {
    row("Rondo.drl", false, CLOUD_ACTION_LOCAL_DELETED, cloud(-1000), 7);
    cloudChanges(Json::array({change("/Drills/Rondo 2.drl", 7, "Modified", time(cloud(-20)))}), Json::array());
    fetch(engine);
    EXPECT_TRUE(probe(engine).moves.moveLocalItems().empty());
    EXPECT_TRUE(probe(engine).fetch.allChangesDecided());
}

// A deletion here that a rename onto its name pushed aside (kept at the renamed document's old path, its removal not
// gone up yet) meets the cloud's listing of its item under that name: the document standing there is the renamed
// one, another item, and the deletion is weighed as any deletion against the cloud's change.
TEST_F(SyncDecision, ADeletionPushedAsideIsNotTheDocumentRenamedOntoItsName) {
    file("t.drl", cloud(-1000));
    row("t.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, cloud(-1000), 5);
    row("s.drl", false, CLOUD_ACTION_LOCAL_DELETED, cloud(-100), 9);
    ASSERT_TRUE(engine->database()->setCloudActionMovedFromOrigin2("s.drl", "t.drl", "t.drl"));
    cloudChanges(Json::array({change("/Drills/t.drl", 9, "Modified", time(cloud(-200)))}));
    fetch(engine);
    EXPECT_TRUE(probe(engine).fetch.allChangesDecided());
    EXPECT_EQ(engine->database()->getLastCloudActionAction2("s.drl"), CLOUD_ACTION_LOCAL_DELETED);
    EXPECT_EQ(queued("s.drl"), "");
    EXPECT_EQ(engine->database()->getLastCloudActionAction2("t.drl"), CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED);
    EXPECT_NE(decisionLine("t.drl").find("CLOUD ONLY: "), std::string::npos) << decisionLine("t.drl");
}

// A local move the cloud has not seen holds every decision back; a change that reaches a moved path during the
// decision stops it, counts one missing move and leaves the rest undecided.
TEST_F(SyncDecision, LocalMovesHoldDecisionsBack) {
    file("b.drl", cloud(-1000));
    row("b.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, cloud(-1000), 11);
    ASSERT_TRUE(engine->database()->setCloudActionMovedFromOrigin2("b.drl", "a.drl", "a.drl"));
    cloudChanges(Json::array({change("/Drills/New.drl", 12, "Added", time(cloud(-10)))}));
    fetch(engine);
    EXPECT_TRUE(engine->database()->getCloudActions2("New.drl").empty());
    EXPECT_FALSE(probe(engine).fetch.allChangesDecided());
    EXPECT_EQ(probe(engine).moves.movesMissing(), 0);

    // Moved and then deleted here (a deleted row is no pending move), edited there: the decision revives the row
    // with its move marks, and the next change on that path meets the move.
    ASSERT_TRUE(engine->database()->addCloudAction3("b.drl", false, CLOUD_ACTION_LOCAL_DELETED, time(cloud(-1000)), 11));
    remove("Drills/b.drl");
    cloudChanges(Json::array({change("/Drills/a.drl", 11, "Added", time(cloud(-10))),
                              change("/Drills/b.drl", 13, "Added", time(cloud(-5))),
                              change("/Drills/Later.drl", 14, "Added", time(cloud(-1)))}));
    fetch(engine);
    EXPECT_EQ(engine->database()->getLastCloudActionAction2("b.drl"), CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED);
    EXPECT_EQ(probe(engine).moves.movesMissing(), 1);
    EXPECT_EQ(engine->failedSessionsInARow(), 1); // the session ended as a failure
    EXPECT_FALSE(probe(engine).fetch.allChangesDecided());
    EXPECT_TRUE(engine->database()->getCloudActions2("Later.drl").empty());
}

// A store on which the coach acts once, at one moment of a session: just after it has answered whether a file or
// folder stands at `path`, `act` runs on another thread, as the library window's would.
class StoreTheCoachActsOn : public utils::StandardFileSystem {
public:
    using StandardFileSystem::StandardFileSystem;
    bool doesFileExist(const std::string& itemPath) override {
        const bool found = StandardFileSystem::doesFileExist(itemPath);
        if (itemPath == path && act) std::async(std::launch::async, std::exchange(act, {})).get();
        return found;
    }
    bool doesFolderExist(const std::string& itemPath) override {
        const bool found = StandardFileSystem::doesFolderExist(itemPath);
        if (itemPath == path && act && calls_++ == skip) std::async(std::launch::async, std::exchange(act, {})).get();
        return found;
    }
    std::string path;
    std::function<void()> act;
    int skip = 0;   // folder looks at `path` before the one `act` follows

private:
    int calls_ = 0;
};

// The coach renames a drill onto the name of one new in the cloud while the decision of that new one runs, just
// after it found nothing of that name here; its download may wait from an earlier session. The rename's row stands,
// with the renamed drill's cloud id and its move, and the new drill waits for the session that sends the move: it
// must not take that row and come down over the renamed drill, nor have the move sent as its own rename, while the
// cloud keeps the renamed one under its old name, unknown here.
TEST_F(SyncDecision, ARenameOntoANewCloudItemsNameDuringItsDecisionKeepsTheRenamedItem) {
    for (const bool downloadWaiting : {false, true}) {
        SCOPED_TRACE(downloadWaiting ? "its download waiting" : "new in this fetch");
        const auto store = std::make_shared<StoreTheCoachActsOn>(library() + "/Drills", "Drills", ".drl");
        engine = makeEngine(store);
        const std::string renamed = downloadWaiting ? "t2.drl" : "t.drl", onto = downloadWaiting ? "s2.drl" : "s.drl";
        const std::int64_t id = downloadWaiting ? 14 : 4, newId = id + 1;
        file(renamed, cloud(-1000));
        row(renamed, false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, cloud(-1000), id);
        if (downloadWaiting) row(onto, false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, cloud(-20), newId);
        cloudChanges(Json::array({change("/Drills/" + onto, newId, "Added", time(cloud(-10)))}));
        store->path = onto;
        store->act = [&] { EXPECT_TRUE(store->renameItem(renamed, onto)); };
        fetch(engine);
        ASSERT_FALSE(store->act) << "the decision never looked for " << onto << " here";
        const auto rows = engine->database()->getCloudActions2(onto);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].cloudId, id);
        EXPECT_EQ(rows[0].filePathMovedFromOrigin, renamed);
        EXPECT_EQ(engine->database()->getFileByCloudId(false, newId), std::nullopt);
        EXPECT_EQ(queued(onto), "");
        EXPECT_EQ(probe(engine).moves.movesMissing(), 1);
        EXPECT_FALSE(probe(engine).fetch.allChangesDecided());
        // The move waiting in the journal would hold the next case's decision back.
        ASSERT_TRUE(engine->database()->removeCloudAction2(onto, false));
    }
}

// The coach renames a folder while the decision of a folder new in the cloud inside it runs, just after it found the
// folder here. The new folder waits for the session that sends the rename: a row at its old path would stay for
// ever, naming a folder that is no longer here.
TEST_F(SyncDecision, AFolderRenamedWhileANewCloudFolderInItIsDecidedHoldsTheNewOneBack) {
    const auto store = std::make_shared<StoreTheCoachActsOn>(library() + "/Drills", "Drills", ".drl");
    engine = makeEngine(store);
    std::filesystem::create_directories(library() + "/Drills/Pitch");
    row("Pitch", true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, cloud(-1000), 4);
    cloudChanges(Json::array(), Json::array({change("/Drills/Pitch/Cones", 5, "Added", time(cloud(-10)))}));
    store->path = "Pitch";
    store->skip = 1;   // the decision's last look at the folder, before it journals the new one
    store->act = [&] { EXPECT_TRUE(store->renameItem("Pitch", "Grid")); };
    fetch(engine);
    ASSERT_FALSE(store->act) << "the decision never looked for Pitch here";
    EXPECT_TRUE(engine->database()->getCloudActions2("Pitch/Cones").empty());
    EXPECT_EQ(engine->database()->getFileByCloudId(true, 5), std::nullopt);
    EXPECT_FALSE(engine->isInDownloadQueue("Pitch/Cones"));
    EXPECT_EQ(probe(engine).moves.movesMissing(), 1) << fssp();
    EXPECT_FALSE(probe(engine).fetch.allChangesDecided());
}

// The coach deletes a drill while the decision of a cloud change of it runs, just after it found the drill here.
// The change is weighed as one changed there and deleted here: the cloud listing the very sync the row held (this
// device's own upload, say) leaves the deletion standing; a later edit there comes back, as for any deletion.
TEST_F(SyncDecision, ADrillDeletedWhileItsCloudChangeIsDecidedIsWeighedAsDeletedHere) {
    struct Case {
        const char* name;
        At changed;
        bool comesBack;
    };
    for (const Case& c : {Case{"the sync the row holds, listed again", cloud(-1000), false},
                          Case{"an edit there after that sync", cloud(-10), true}}) {
        SCOPED_TRACE(c.name);
        const auto store = std::make_shared<StoreTheCoachActsOn>(library() + "/Drills", "Drills", ".drl");
        engine = makeEngine(store);
        file("t.drl", cloud(-1000));
        row("t.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, cloud(-1000), 4);
        cloudChanges(Json::array({change("/Drills/t.drl", 4, "Modified", time(c.changed))}));
        store->path = "t.drl";
        store->act = [&] { EXPECT_TRUE(store->deleteItem("t.drl")); };
        fetch(engine);
        ASSERT_FALSE(store->act) << "the decision never looked for t.drl here";
        EXPECT_EQ(engine->database()->getLastCloudActionAction2("t.drl"),
                  c.comesBack ? CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED : CLOUD_ACTION_LOCAL_DELETED)
            << fssp();
        ASSERT_TRUE(engine->database()->removeCloudAction2("t.drl", false));
    }
}

// The coach deletes a folder while the decision of the cloud's listing of it runs, just after it found the folder
// here. Taken for one on both sides, its row was marked in step over the deletion (or, for a folder made here too, on
// a row the deletion had just removed): a row for nothing here, and the next session brought the folder back.
TEST_F(SyncDecision, AFolderDeletedWhileItsCloudChangeIsDecidedKeepsItsDeletion) {
    struct Case {
        const char* name;
        std::int64_t id;
        std::optional<FileSystemCloudAction> rowHere;   // the folder's row before the session (its cloud id: `id`)
        const char* change;
        std::optional<FileSystemCloudAction> after;     // the row once decided
        const char* queuedAfter;
    };
    for (const Case& c :
         {Case{"the sync the row holds, listed again", 4, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, "Modified",
               CLOUD_ACTION_LOCAL_DELETED, ""},
          Case{"made here too, new in the cloud", 5, std::nullopt, "Added", CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED,
               "download"}}) {
        SCOPED_TRACE(c.name);
        const auto store = std::make_shared<StoreTheCoachActsOn>(library() + "/Drills", "Drills", ".drl");
        engine = makeEngine(store);
        std::filesystem::create_directories(library() + "/Drills/Pitch");
        if (c.rowHere) row("Pitch", true, *c.rowHere, cloud(-1000), c.id);
        else row("Pitch", true, CLOUD_ACTION_LOCAL_UPDATED, local(-1000), -1);
        cloudChanges(Json::array(), Json::array({change("/Drills/Pitch", c.id, c.change, time(cloud(-1000)))}));
        store->path = "Pitch";
        store->act = [&] { EXPECT_TRUE(store->deleteItem("Pitch")); };
        fetch(engine);
        ASSERT_FALSE(store->act) << "the decision never looked for Pitch here";
        EXPECT_EQ(engine->database()->getLastCloudActionAction2("Pitch"), c.after) << fssp();
        EXPECT_EQ(engine->database()->getLastCloudActionCloudId2("Pitch"), c.id);
        EXPECT_EQ(queued("Pitch"), c.queuedAfter);
        ASSERT_TRUE(engine->database()->removeCloudAction2("Pitch", true));
    }
}

// Which paths take part in a pending move: a folder path meets only folder moves; a file path meets a folder move
// around it or a file move by name; every entry examined is logged, a missing origin as "null".
TEST_F(SyncDecision, IsMovedMatchesFoldersAroundAndFilesByName) {
    const auto move = [](bool folder, std::string to, std::optional<std::string> from,
                         std::optional<std::string> origin) {
        auto action = std::make_shared<utils::CloudMoveAction>();
        action->folder = folder;
        action->filePath = std::move(to);
        action->filePathMovedFrom = std::move(from);
        action->filePathMovedFromOrigin = std::move(origin);
        return action;
    };
    struct Case {
        utils::CloudMoveActionPtr entry;
        std::string path;
        bool folder;
        bool moved;
    };
    const std::vector<Case> cases = {
        {move(true, "x", "a", "a"), "a/b", true, true},
        {move(true, "x", "a", "a"), "a", true, true},
        {move(true, "x", "a", "a"), "ab", true, false},
        {move(false, "c.drl", "b.drl", "a/b.drl"), "a/b.drl", false, true},
        {move(true, "a/b.drl", "a/b.drl", "a/b.drl"), "a/b.drl", false, false},
        {move(true, "x", "a", "a"), "a/b.drl", false, true},
        {move(false, "x", "a", "a"), "a", true, false},
        {move(false, "c.drl", std::nullopt, std::nullopt), "null", false, false},
    };
    for (const auto& c : cases) {
        probe(engine).moves.setMoveActions({c.entry});
        EXPECT_EQ(engine->isMoved(c.path, c.folder), c.moved) << c.path << " / " << c.entry->filePath;
    }
    EXPECT_NE(fssp().find("IS MOVED(from null):  null: SUCCESS"), std::string::npos);

    probe(engine).moves.setMoveActions({});
    file("b.drl", cloud(-1000));
    row("b.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, cloud(-1000), 11);
    ASSERT_TRUE(engine->database()->setCloudActionMovedFromOrigin2("b.drl", "a.drl", "a.drl"));
    EXPECT_TRUE(engine->isMoved("a.drl", false));
    EXPECT_FALSE(engine->isMoved("c.drl", false));
}

} // namespace
