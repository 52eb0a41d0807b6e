#include "SyncFixture.h"
#include "support/FileSystemProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

using utils::FileSystem;
using utils::FileSystemItemData;
using utils::FileSystemItemDataPtr;
using utils::FileSystemItemDataType;
using enum utils::FileSystemCloudAction;

namespace {

FileSystemItemDataPtr item(const std::string& path, bool folder, std::int64_t timestamp = -1) {
    auto record = FileSystemItemData::create(FileSystemItemDataType::LOCAL, {}, path, folder);
    record->timestamp = timestamp;
    return record;
}

void adopt(const FileSystemItemDataPtr& parent, std::initializer_list<FileSystemItemDataPtr> children) {
    if (!parent->children) parent->children = std::make_shared<utils::FileSystemItemList>();
    for (const auto& child : children) {
        child->parent = parent;
        parent->children->push_back(child);
    }
}

TEST(SyncItemQueries, PathPartsOfAPath) {
    const struct {
        std::string path, folder, name;
    } cases[] = {
        {"a/b/c.drl", "a/b", "c.drl"}, {"c.drl", "", "c.drl"}, {"a/", "a", ""}, {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileSystem::getPathToItem(c.path), c.folder) << c.path;
        EXPECT_EQ(FileSystem::getItemName(c.path), c.name) << c.path;
    }
}

TEST(SyncItemQueries, CompareTimestampPutsTheNewestFirstWithoutWrapping) {
    EXPECT_EQ(FileSystem::compareTimestamp(item("a", false, 100), item("b", false, 250)), 150);
    EXPECT_EQ(FileSystem::compareTimestamp(nullptr, item("b", false, 250)), 250);
    // Far apart beyond 32 bits (a time past 2038 against 1970): still the true difference and sign.
    EXPECT_EQ(FileSystem::compareTimestamp(item("a", false, 0), item("b", false, 4102444800)), 4102444800);
    EXPECT_LT(FileSystem::compareTimestamp(item("a", false, 4102444800), item("b", false, 0)), 0);
}

TEST(SyncItemQueries, ConvertToItemDateMakesAFreshCloudRecord) {
    auto cloud = FileSystemItemData::create(FileSystemItemDataType::CLOUD, "Warm Up", "Plans/Warm Up", true);
    cloud->cloudTimestamp = 1700000000;
    cloud->timestamp = 1690000000;
    cloud->cloudId = 12;
    cloud->isNew = true;
    cloud->date = "1 Jan 2024";
    const auto converted = FileSystem::convertToItemDate(cloud);
    ASSERT_NE(converted, cloud);
    EXPECT_EQ(converted->type, FileSystemItemDataType::CLOUD);
    EXPECT_EQ(converted->fileName, "");
    EXPECT_EQ(converted->filePath, "Plans/Warm Up");
    EXPECT_TRUE(converted->folder);
    EXPECT_EQ(converted->cloudTimestamp, 1700000000);
    EXPECT_EQ(converted->timestamp, 1690000000);
    EXPECT_EQ(converted->cloudId, 12);
    EXPECT_FALSE(converted->isNew);
    EXPECT_EQ(converted->date, std::nullopt);
    ASSERT_NE(converted->children, nullptr);
    EXPECT_TRUE(converted->children->empty());
}

TEST(SyncItemQueries, TreeSearchAndPathMapHoldTheTreesOwnRecords) {
    auto root = FileSystemItemData::create(FileSystemItemDataType::ROOT, {}, "", true);
    auto plans = item("Plans", true), inner = item("Plans/Inner", true), doc = item("Plans/Inner/a.drl", false);
    auto top = item("b.drl", false);
    adopt(root, {plans, top});
    adopt(plans, {inner});
    adopt(inner, {doc});

    EXPECT_EQ(FileSystem::getItemDataByItemPathInternal("", root), root);
    EXPECT_EQ(FileSystem::getItemDataByItemPathInternal("Plans/Inner/a.drl", root), doc);
    EXPECT_EQ(FileSystem::getItemDataByItemPathInternal("plans/inner/a.drl", root), nullptr); // exact case
    EXPECT_EQ(FileSystem::getItemDataByItemPathInternal("Plans/Other.drl", root), nullptr);

    std::unordered_map<std::string, FileSystemItemDataPtr> map;
    FileSystem::getItemDataMapInternal(root, map);
    EXPECT_EQ(map.size(), 4u); // the root itself is put in by getItemDataMap, not here
    EXPECT_EQ(map.at("Plans/Inner/a.drl"), doc);
    EXPECT_EQ(map.at("b.drl"), top);
}

// Journal rows and a local tree of an engine that is not running, the disk behind them in a temporary library.
class SyncReconcile : public sync_test::SyncFixture {
protected:
    struct Local {
        std::string path;
        bool folder = false;
        FileSystemItemDataType type = FileSystemItemDataType::LOCAL;
    };
    // The engine's local tree from items listed parents first; each takes the time of its path on disk.
    void tree(const std::vector<Local>& items) {
        auto root = FileSystemItemData::create(FileSystemItemDataType::ROOT, {}, "", true);
        std::map<std::string, FileSystemItemDataPtr> byPath{{"", root}};
        for (const auto& l : items) {
            auto record = FileSystemItemData::create(l.type, {}, l.path, l.folder);
            record->timestamp = engine->quietTimestamp(l.path);
            adopt(byPath.at(FileSystem::getPathToItem(l.path)), {record});
            byPath[l.path] = record;
        }
        probe(engine)._localRootFolderItemData = localTree = root;
    }
    FileSystemItemDataPtr local(const std::string& path) { return engine->getItemDataByItemPath(path); }
    void row(const std::string& path, bool folder, utils::FileSystemCloudAction action, std::int64_t time,
             std::int64_t cloudId) {
        ASSERT_TRUE(engine->database()->addCloudAction3(path, folder, action, time, cloudId));
    }
    std::map<std::string, utils::CloudFileRecord> rows() {
        std::map<std::string, utils::CloudFileRecord> out;
        for (auto& r : engine->database()->getFiles()) out[r.filePath] = r;
        return out;
    }
    static std::vector<std::string> paths(const FileSystem::EntryList& list) {
        std::vector<std::string> out;
        for (const auto& e : list) out.push_back(e->filePath);
        return out;
    }
    // The lines of fssp.log that name a path.
    std::vector<std::string> logLines(const std::string& path) {
        std::vector<std::string> out;
        std::istringstream in(fssp());
        for (std::string line; std::getline(in, line);)
            if (line.find(" " + path + ":") != std::string::npos) out.push_back(line);
        return out;
    }
    bool traced(const std::string& text) {
        for (const auto& t : traces())
            if (t.find(text) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<FileSystem> engine;
    FileSystemItemDataPtr localTree;   // the last tree() made, which the walk is given
};

TEST_F(SyncReconcile, JournalRowsBecomeQueuedWorkWithTheCloudEnabled) {
    login();
    engine = makeEngine();
    probe(engine).loop.enableCloud();
    const auto rootId = storeOf(engine).get_cloudParentFolderId();
    const int restoredId = deviceB({{"op", "createDocument"}, {"kind", "drill"}, {"folderId", rootId},
                                    {"name", "restored.drl"}, {"xml", drill("restored")}})
                               .get<int>();
    for (const char* path : {"new.drl", "edited.drl", "cloud-deleted.drl", "notsynced.drl", "same.drl",
                             "changed.drl", "untimed.drl"})
        put(std::string("Drills/") + path, drill(path));
    std::filesystem::create_directories(library() + "/Drills/Plans");
    tree({{"Plans", true}, {"changed.drl"}, {"cloud-deleted.drl"}, {"edited.drl"}, {"new.drl"}, {"notsynced.drl"},
          {"same.drl"}, {"untimed.drl"}});
    const auto mtime = [&](const std::string& path) { return engine->quietTimestamp(path); };
    // As the engine leaves a document it synced: its time a whole second.
    for (const char* path : {"notsynced.drl", "same.drl"}) {
        const timespec t{mtime(path), 0};
        const timespec times[2] = {t, t};
        ASSERT_EQ(::utimensat(AT_FDCWD, (library() + "/Drills/" + path).c_str(), times, 0), 0);
    }

    row("gone-new.drl", false, CLOUD_ACTION_LOCAL_UPDATED, -1, -1);
    row("moved-away.drl", false, CLOUD_ACTION_LOCAL_DELETED, 50, 55);
    engine->database()->setCloudActionMovedFromOrigin2("moved-away.drl", "Old/moved-away.drl", "Old/moved-away.drl");
    row("deleted.drl", false, CLOUD_ACTION_LOCAL_DELETED, 60, 56);
    row("restored.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, 10, restoredId);
    row("both-gone.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, 10, 77777);
    row("queued.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, 10, 88);
    row("new.drl", false, CLOUD_ACTION_LOCAL_UPDATED, -1, -1);
    row("edited.drl", false, CLOUD_ACTION_LOCAL_UPDATED, -1, 9);
    row("cloud-deleted.drl", false, CLOUD_ACTION_CLOUD_DELETED, -1, 11);
    row("notsynced.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, 300, 12);
    row("Plans", true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, 300, 13);
    row("same.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, mtime("same.drl"), 14);
    row("changed.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, mtime("changed.drl") - 1, 15);
    row("untimed.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, -1, 16);
    const auto before = rows();
    probe(engine).queues.pushToDownloadQueue(utils::transfer::makeEntry(10, -1, false, "queued.drl", 88));
    const auto newType = local("new.drl")->type;

    onWorker([&] { engine->updateCloudActionsByDatabase(); });
    ASSERT_EQ(engine->failedSessionsInARow(), 0); // no listing failed
    const auto after = rows();

    // Gone locally: removed from the cloud under the path the cloud knows.
    const auto& queues = probe(engine).queues;
    ASSERT_EQ(paths(queues.cloudRemovals()), (std::vector<std::string>{"deleted.drl", "Old/moved-away.drl"}));
    const auto& moved = queues.cloudRemovals()[1];
    EXPECT_EQ(moved->cloudId, 55);
    EXPECT_EQ(moved->cloudTimestamp, 50);
    EXPECT_EQ(moved->timestamp, -1);
    // Gone locally but not deleted through the store: fetched again while the cloud has it, forgotten when not.
    ASSERT_EQ(paths(queues.downloads()), (std::vector<std::string>{"queued.drl", "notsynced.drl", "restored.drl"}));
    const auto& restored = queues.downloads()[2];
    EXPECT_EQ(restored->cloudId, restoredId);
    EXPECT_EQ(restored->timestamp, -1);
    EXPECT_NE(restored->cloudTimestamp, -1);
    std::optional<std::int64_t> cloudTime;
    for (const auto& held : deviceB({{"op", "tree"}}))
        if (held["Id"] == restoredId) cloudTime = held["LastModifiedDateUnix"].get<std::int64_t>();
    EXPECT_EQ(restored->cloudTimestamp, cloudTime); // the time the cloud holds for that document
    EXPECT_FALSE(after.contains("both-gone.drl"));
    EXPECT_EQ(logLines("both-gone.drl").size(), 1u);
    EXPECT_TRUE(after.contains("gone-new.drl")); // no cloud id: nothing to do while the cloud is enabled
    EXPECT_TRUE(after.contains("queued.drl"));   // queued for download: not vanished
    const auto& notSynced = queues.downloads()[1];
    EXPECT_EQ(notSynced->cloudId, 12);
    EXPECT_EQ(notSynced->cloudTimestamp, 300);
    EXPECT_EQ(notSynced->timestamp, mtime("notsynced.drl"));
    EXPECT_EQ(logLines("Plans").size(), 1u); // a folder is logged, never downloaded

    ASSERT_EQ(paths(queues.localRemovals()), (std::vector<std::string>{"cloud-deleted.drl"}));
    EXPECT_EQ(queues.localRemovals()[0]->cloudId, 11);
    EXPECT_EQ(queues.localRemovals()[0]->timestamp, mtime("cloud-deleted.drl"));

    // Uploads: a new document keeps its kind; one with a cloud id joins the modified documents.
    EXPECT_EQ(paths(queues.newDrills()), (std::vector<std::string>{"new.drl"}));
    EXPECT_EQ(local("new.drl")->type, newType);
    EXPECT_EQ(local("new.drl")->cloudId, -1);
    EXPECT_EQ(paths(queues.editedDrills()), (std::vector<std::string>{"changed.drl", "edited.drl", "untimed.drl"}));
    const auto edited = local("edited.drl");
    EXPECT_EQ(edited->type, FileSystemItemDataType::LOCAL_CLOUD);
    EXPECT_EQ(edited->cloudId, 9);
    EXPECT_EQ(edited->cloudTimestamp, before.at("edited.drl").cloudTimestamp.value_or(-1));

    // A synced document changed on disk since its sync is re-marked; one still at its synced time is left alone.
    EXPECT_EQ(after.at("changed.drl").action, CLOUD_ACTION_LOCAL_UPDATED);
    EXPECT_EQ(after.at("changed.drl").cloudId, 15);
    EXPECT_EQ(local("changed.drl")->type, FileSystemItemDataType::LOCAL_CLOUD);
    EXPECT_EQ(after.at("untimed.drl").action, CLOUD_ACTION_LOCAL_UPDATED);
    EXPECT_EQ(after.at("same.drl").action, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED);
    EXPECT_TRUE(logLines("same.drl").empty());
    EXPECT_TRUE(traced("updateCloudActionsByDatabase(): done: "));
}

TEST_F(SyncReconcile, TheLocalOnlyLoopOnlyForgetsRowsOfItemsThatNeverReachedTheCloud) {
    engine = makeEngine("Drills", false);
    put("Drills/new.drl", drill("new"));
    tree({{"new.drl"}});
    row("gone-new.drl", false, CLOUD_ACTION_LOCAL_UPDATED, -1, -1);
    row("gone-synced.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, 10, 21);
    row("deleted.drl", false, CLOUD_ACTION_LOCAL_DELETED, 60, 56);
    row("new.drl", false, CLOUD_ACTION_LOCAL_UPDATED, -1, -1);
    row("Plans", true, CLOUD_ACTION_LOCAL_UPDATED, -1, -1);

    onWorker([&] { engine->updateCloudActionsByDatabase(); });
    const auto after = rows();
    EXPECT_FALSE(after.contains("gone-new.drl"));
    EXPECT_FALSE(after.contains("Plans"));
    for (const char* kept : {"gone-synced.drl", "deleted.drl", "new.drl"}) EXPECT_TRUE(after.contains(kept)) << kept;
    const auto state = probe(engine);
    EXPECT_TRUE(state.nothingToUpload() && state.queues.downloads().empty() && state.queues.cloudRemovals().empty() &&
                state.queues.localRemovals().empty());
    EXPECT_EQ(logLines("gone-new.drl").size(), 1u);
}

TEST_F(SyncReconcile, AFailedListingOrACancelledSessionLeavesTheJournalAlone) {
    login();
    engine = makeEngine();
    probe(engine).loop.enableCloud();
    row("vanished.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, 10, 31);
    row("zz-later.drl", false, CLOUD_ACTION_LOCAL_DELETED, 10, 32);
    // The listing fails: that says nothing about the cloud, so the row is not taken for gone on both sides.
    fake().addFault({{"action", "reply"}, {"path", "^/api/fs/\\d+$"}, {"status", 500}, {"body", "{}"}});
    onWorker([&] { engine->updateCloudActionsByDatabase(); });
    EXPECT_EQ(engine->failedSessionsInARow(), 1); // the session ended as a failure
    EXPECT_TRUE(rows().contains("vanished.drl"));
    EXPECT_TRUE(probe(engine).queues.downloads().empty());
    EXPECT_TRUE(probe(engine).queues.cloudRemovals().empty()); // the run stopped before the next row
    EXPECT_FALSE(traced("updateCloudActionsByDatabase(): done: "));

    // Cancelled before the run (the engine stops): nothing is read or written, even in the local-only loop.
    auto localOnly = makeEngine("Drills", false);
    localOnly->set_stopRequested(true);
    row("gone-new.drl", false, CLOUD_ACTION_LOCAL_UPDATED, -1, -1);
    onWorker([&] { localOnly->updateCloudActionsByDatabase(); });
    EXPECT_TRUE(rows().contains("gone-new.drl"));
}

// Two cloud documents of one name (this device renamed one onto the other's name before the other's removal went
// up), of which the session's tree keeps one: a row moved away from that name brings down its own cloud item, never
// the other one, whose text would take the row's place under a cloud id the row does not hold.
TEST_F(SyncReconcile, AVanishedRowComesDownAsItsOwnCloudItemWhenTwoShareItsCloudName) {
    login();
    engine = makeEngine();
    probe(engine).loop.enableCloud();
    const auto rootId = storeOf(engine).get_cloudParentFolderId();
    const auto create = [&](const std::string& title) {
        return deviceB({{"op", "createDocument"}, {"kind", "drill"}, {"folderId", rootId}, {"name", "twin.drl"},
                        {"xml", drill(title)}})
            .get<std::int64_t>();
    };
    const std::int64_t first = create("first"), second = create("second");
    ASSERT_NE(first, second);
    tree({});
    const std::map<std::string, std::int64_t> ids{{"kept-first.drl", first}, {"kept-second.drl", second},
                                                  {"kept-gone.drl", 99999}};
    for (const auto& [path, id] : ids) {
        row(path, false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, 10, id);
        ASSERT_TRUE(engine->database()->setCloudActionMovedFromOrigin2(path, "twin.drl", "twin.drl"));
    }

    onWorker([&] { engine->updateCloudActionsByDatabase(); });
    ASSERT_EQ(engine->failedSessionsInARow(), 0); // no listing failed
    std::map<std::string, std::int64_t> queued;
    for (const auto& e : probe(engine).queues.downloads()) queued[e->filePath] = e->cloudId;
    EXPECT_EQ(queued, (std::map<std::string, std::int64_t>{{"kept-first.drl", first}, {"kept-second.drl", second}}));
    // Its cloud id is at that name nowhere: gone on both sides, as with nothing there.
    EXPECT_FALSE(rows().contains("kept-gone.drl"));
}

// A synced document edited on disk and then deleted here while the session weighs its row: the deletion journalled
// since is what goes up, never turned back into an edit of a file that is gone (its move then failed every session).
TEST_F(SyncReconcile, ASyncedRowDeletedWhileItIsWeighedKeepsTheDeletion) {
    engine = makeEngine();
    std::filesystem::create_directories(library() + "/Drills/Plans");
    put("Drills/Plans/t.drl", drill("t"));
    tree({{"Plans", true}, {"Plans/t.drl"}});
    row("Plans/t.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED,
        engine->quietTimestamp("Plans/t.drl") - 1, 4);
    const auto seen = rows().at("Plans/t.drl"); // as the session read it
    // The store journals the deletion before the file goes.
    row("Plans/t.drl", false, CLOUD_ACTION_LOCAL_DELETED, seen.cloudTimestamp.value_or(-1), 4);

    onWorker([&] { engine->applyRowAction(seen, local("Plans/t.drl")); });
    const auto after = rows();
    ASSERT_TRUE(after.contains("Plans/t.drl"));
    EXPECT_EQ(after.at("Plans/t.drl").action, CLOUD_ACTION_LOCAL_DELETED);
    EXPECT_EQ(after.at("Plans/t.drl").cloudId, 4);
    EXPECT_TRUE(probe(engine).nothingToUpload());
}

// The walk of the local tree in both loops: the same journal rows, uploads only with the cloud enabled.
class SyncWalk : public SyncReconcile, public ::testing::WithParamInterface<bool> {};

TEST_P(SyncWalk, UnknownLocalItemsAreJournalledAndUploaded) {
    const bool cloud = GetParam();
    if (cloud) login();
    engine = makeEngine("Drills", cloud);
    if (cloud) probe(engine).loop.enableCloud();
    for (const char* path : {"Plans/a.drl", "b.drl", "c.drl", "d.drl", "v.drl", "gone.drl"})
        put(std::string("Drills/") + path, drill(path));
    std::filesystem::create_directories(library() + "/Drills/Kept");
    tree({{"Plans", true}, {"Kept", true}, {"Plans/a.drl"}, {"b.drl"}, {"c.drl"},
          {"d.drl", false, FileSystemItemDataType::LOCAL_CLOUD},
          {"v.drl", false, FileSystemItemDataType::VIRTUAL(1)}, {"gone.drl"}});
    remove("Drills/gone.drl"); // vanished between the listing and the walk
    row("b.drl", false, CLOUD_ACTION_LOCAL_DELETED, 5, -1);
    row("c.drl", false, CLOUD_ACTION_LOCAL_UPDATED, -1, -1);
    row("Kept", true, CLOUD_ACTION_LOCAL_DELETED, 5, 21);   // deleted here, then restored by a download into it
    const auto cRow = rows().at("c.drl");

    onWorker([&] { engine->updateCloudActionsByFileSystem(localTree); });
    const auto after = rows();
    for (const char* journalled : {"Plans", "Plans/a.drl", "b.drl"}) {
        ASSERT_TRUE(after.contains(journalled)) << journalled;
        EXPECT_EQ(after.at(journalled).action, CLOUD_ACTION_LOCAL_UPDATED) << journalled;
        EXPECT_EQ(after.at(journalled).cloudId, -1) << journalled;
    }
    EXPECT_TRUE(after.at("Plans").folder);
    // A folder deleted here that stands again (a download restored something the cloud added in it, whose removal
    // the cloud folder refused) is its cloud folder again, never uploaded as a second one.
    EXPECT_EQ(after.at("Kept").action, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED);
    EXPECT_EQ(after.at("Kept").cloudId, 21);
    EXPECT_EQ(after.at("c.drl").cloudTimestamp, cRow.cloudTimestamp);
    for (const char* left : {"", "d.drl", "v.drl", "gone.drl"}) EXPECT_FALSE(after.contains(left)) << left;
    EXPECT_TRUE(logLines("c.drl").empty());
    ASSERT_EQ(logLines("d.drl").size(), 2u);
    EXPECT_NE(logLines("d.drl")[1].find("updateCloudActionsByFilesystem(): CLOUD, LOCAL_CLOUD, CREATE_FOLDER: "),
              std::string::npos);
    EXPECT_NE(logLines("d.drl")[1].find("FAIL"), std::string::npos);
    ASSERT_EQ(logLines("v.drl").size(), 2u);
    EXPECT_NE(logLines("v.drl")[1].find("updateCloudActionsByFilesystem(): VIRTUAL: "), std::string::npos);

    if (!cloud) {
        EXPECT_TRUE(probe(engine).nothingToUpload());
        return;
    }
    auto& queues = probe(engine).queues;
    EXPECT_EQ(paths(queues.uploads()), (std::vector<std::string>{"Plans"}));
    EXPECT_EQ(paths(queues.newDrills()), (std::vector<std::string>{"Plans/a.drl", "b.drl"}));
    // The selection: missing cloud parents added, every folder before every file whatever queue it came from.
    auto edited = utils::transfer::makeEntry(1, 1, false, "A-edited.drl", 3);
    edited->type = FileSystemItemDataType::LOCAL_CLOUD;
    queues.pushToUploadQueues(edited);
    queues.pushToUploadQueues(utils::transfer::makeEntry(-1, -1, false, "New/s.ses", -1));
    ASSERT_EQ(queues.editedDrills().size(), 1u);
    ASSERT_EQ(queues.newSessions().size(), 1u);
    onWorker([&] { engine->determineUploadActions(); });
    EXPECT_EQ(paths(queues.uploads()),
              (std::vector<std::string>{"New", "Plans", "A-edited.drl", "b.drl", "New/s.ses", "Plans/a.drl"}));
    EXPECT_EQ(queues.newDrills().size(), 2u); // the typed queues keep their items
}

// Deleted here and written again under its name before the removal reached the cloud: the new document replaces the
// cloud one as a change, never a second document of that name beside it.
TEST_P(SyncWalk, ADocumentDeletedAndWrittenAgainReplacesItsCloudCopy) {
    const bool cloud = GetParam();
    if (cloud) login();
    engine = makeEngine("Drills", cloud);
    if (cloud) probe(engine).loop.enableCloud();
    put("Drills/r.drl", drill("r.drl"));
    tree({{"r.drl"}});
    row("r.drl", false, CLOUD_ACTION_LOCAL_DELETED, 5, 33);

    onWorker([&] { engine->updateCloudActionsByFileSystem(localTree); });
    const auto after = rows();
    ASSERT_TRUE(after.contains("r.drl"));
    EXPECT_EQ(after.at("r.drl").action, CLOUD_ACTION_LOCAL_UPDATED);
    EXPECT_EQ(after.at("r.drl").cloudId, 33);
    if (!cloud) return;
    EXPECT_TRUE(probe(engine).queues.newDrills().empty());
    EXPECT_EQ(paths(probe(engine).queues.editedDrills()), (std::vector<std::string>{"r.drl"}));
}

INSTANTIATE_TEST_SUITE_P(Loops, SyncWalk, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "CloudEnabled" : "LocalOnly"; });

} // namespace
