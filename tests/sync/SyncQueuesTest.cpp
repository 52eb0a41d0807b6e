#include "SyncFixture.h"
#include "support/FileSystemProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using utils::FileSystem;
using utils::FileSystemItemData;
using utils::FileSystemItemDataType;

namespace {

FileSystem::EntryList entries(const std::vector<std::pair<std::string, bool>>& pathsAndFolders) {
    FileSystem::EntryList list;
    for (const auto& [path, folder] : pathsAndFolders) list.push_back(FileSystem::makeEntry(-1, -1, folder, path, -1));
    return list;
}

std::vector<std::string> paths(const FileSystem::EntryList& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e->filePath);
    return out;
}

TEST(SyncQueueOrder, FoldersFirstThenPathsWithoutRegardToCase) {
    auto list = entries({{"b.drl", false}, {"A", true}, {"a/x", true}, {"C.drl", false}});
    FileSystem::sortQueue(list);
    EXPECT_EQ(paths(list), (std::vector<std::string>{"A", "a/x", "b.drl", "C.drl"}));

    // Letters beyond ASCII are lower-cased too (É before é would be byte order) and sort after every ASCII one.
    list = entries({{"\xC3\x89zz.drl", false}, {"\xC3\xA9" "a.drl", false}, {"Z.drl", false}, {"a b.drl", false},
                    {"a.drl", false}});
    FileSystem::sortQueue(list);
    EXPECT_EQ(paths(list),
              (std::vector<std::string>{"a b.drl", "a.drl", "Z.drl", "\xC3\xA9" "a.drl", "\xC3\x89zz.drl"}));
}

TEST(SyncQueueOrder, RemovalOrderPutsContentsBeforeTheirFolder) {
    auto list = entries({{"A", true}, {"A/B", true}, {"A/x.drl", false}, {"A/B/y.drl", false}});
    FileSystem::sortQueue(list);
    std::reverse(list.begin(), list.end());
    EXPECT_EQ(paths(list), (std::vector<std::string>{"A/x.drl", "A/B/y.drl", "A/B", "A"}));
}

TEST(SyncQueueRecords, FiveFieldRecordAndServerChange) {
    const auto entry = FileSystem::makeEntry(1700000000, 1600000000, true, "Warm Up", 42);
    EXPECT_EQ(entry->type, utils::FileSystemItemDataType::CLOUD);
    EXPECT_EQ(entry->cloudTimestamp, 1700000000);
    EXPECT_EQ(entry->timestamp, 1600000000);
    EXPECT_TRUE(entry->folder);
    EXPECT_EQ(entry->filePath, "Warm Up");
    EXPECT_EQ(entry->cloudId, 42);
    EXPECT_EQ(entry->fileName, "");
    EXPECT_EQ(entry->children, nullptr);

    utils::IncrementalCloudItem change{.cloudTimestamp = 5000000000, .timestamp = -1, .folder = false, .action = 2,
                                       .filePath = "Warm Up/Rondo.drl", .cloudId = 7};
    const auto fromChange = FileSystem::makeEntry(change);
    EXPECT_EQ(fromChange->type, utils::FileSystemItemDataType::CLOUD);
    EXPECT_EQ(fromChange->cloudTimestamp, 5000000000); // past 2038: no 32-bit cut
    EXPECT_EQ(fromChange->timestamp, -1);
    EXPECT_FALSE(fromChange->folder);
    EXPECT_EQ(fromChange->filePath, "Warm Up/Rondo.drl");
    EXPECT_EQ(fromChange->cloudId, 7);
}

// Occurrences of a text in a log.
int count(const std::string& log, const std::string& text) {
    int n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
}

// The queues of an engine that is not running; cloud parents come from the fake.
class SyncQueues : public sync_test::SyncFixture {};

TEST_F(SyncQueues, EachPathIsQueuedOnceAndLoggedOnce) {
    auto engine = makeEngine("Drills", false);
    auto state = probe(engine);
    using Push = void (FileSystem::*)(const FileSystem::Entry&);
    const struct {
        Push push;
        FileSystem::EntryList* queue;
        const char* message;
    } queues[] = {
        {&FileSystem::pushToDownloadQueue, &state._downloadItemDataQueue, "pushToDownloadQueue(): "},
        {&FileSystem::pushToRemoveCloudQueue, &state._removeCloudItemDataQueue, "pushToRemoveCloudQueue(): "},
        {&FileSystem::pushToRemoveLocalQueue, &state._removeLocalItemDataQueue, "pushToRemoveLocalQueue(): "},
    };
    const auto first = FileSystem::makeEntry(100, -1, false, "Plans/a.drl", 5);
    const auto again = FileSystem::makeEntry(200, -1, false, "Plans/a.drl", 6);
    const auto otherCase = FileSystem::makeEntry(300, -1, false, "plans/a.drl", 7);
    for (const auto& q : queues) {
        (engine.get()->*q.push)(first);
        (engine.get()->*q.push)(again);
        (engine.get()->*q.push)(otherCase);
        const auto& queue = *q.queue;
        ASSERT_EQ(queue.size(), 2u) << q.message;
        EXPECT_EQ(queue[0], first) << q.message; // the first record stays, unchanged
        EXPECT_EQ(queue[1], otherCase) << q.message;
        EXPECT_EQ(first->cloudId, 5);
        EXPECT_EQ(count(fssp(), q.message), 2) << q.message;
    }
    // Each queue has its own map: the same path stands in all three.
    EXPECT_TRUE(engine->isInDownloadQueue("Plans/a.drl"));
    EXPECT_FALSE(engine->isInDownloadQueue("Plans/b.drl"));
    EXPECT_EQ(count(fssp(), "cloud id: 5"), 3) << fssp(); // each line shows the queued record
}

TEST_F(SyncQueues, UploadsAreFiledByKindAndExtension) {
    auto engine = makeEngine("Drills", false);
    auto state = probe(engine);
    const auto local = [](const std::string& path, bool folder, FileSystemItemDataType type) {
        return FileSystemItemData::create(type, {}, path, folder);
    };
    const auto LOCAL = FileSystemItemDataType::LOCAL, LOCAL_CLOUD = FileSystemItemDataType::LOCAL_CLOUD;
    const struct {
        std::string path;
        bool folder;
        FileSystemItemDataType type;
        FileSystem::EntryList* queue; // null: not queued
    } cases[] = {
        {"Training/Warm Up.DRL", false, LOCAL, &state._uploadDrillItemDataQueue},
        {"edited.drl", false, LOCAL_CLOUD, &state._uploadModifiedDrillItemDataQueue},
        {"Week 1.ses", false, FileSystemItemDataType::CLOUD, &state._uploadSessionItemDataQueue},
        {"Week 2.Ses", false, LOCAL_CLOUD, &state._uploadModifiedSessionItemDataQueue},
        {"Training", true, LOCAL, &state._uploadItemDataQueue},
        {"Odd.drl", true, LOCAL_CLOUD, &state._uploadItemDataQueue}, // a folder stays a folder
        {"notes.txt", false, LOCAL, nullptr},
        {"drl", false, LOCAL, nullptr},
    };
    for (const auto& c : cases) engine->pushToUploadQueues(local(c.path, c.folder, c.type));
    // Already queued: a second kind, or a file over a folder's path, is ignored.
    engine->pushToUploadQueues(local("edited.drl", false, LOCAL));
    engine->pushToUploadQueues(local("Training", false, LOCAL));

    std::size_t queued = 0;
    for (const auto& c : cases) {
        const bool mapped = probe(engine)._uploadItemDataMap.contains(c.path);
        EXPECT_EQ(mapped, c.queue != nullptr) << c.path;
        if (!c.queue) continue;
        ++queued;
        const auto& list = *c.queue;
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const auto& e) { return e->filePath == c.path; }))
            << c.path;
    }
    EXPECT_EQ(probe(engine)._uploadItemDataMap.size(), queued);
    EXPECT_EQ(probe(engine)._uploadModifiedDrillItemDataQueue.size(), 1u);
    EXPECT_EQ(probe(engine)._uploadItemDataQueue.size(), 2u);
    EXPECT_EQ(count(fssp(), "CV2: DETERMINE ACTIONS: pushToUploadQueues(): "), int(std::size(cases)) + 2);
    EXPECT_TRUE(engine->isFolderInUploadQueue("Training") && engine->isDrillInUploadQueue("edited.drl") &&
                engine->isSessionInUploadQueue("Week 1.ses"));
    EXPECT_FALSE(engine->isDrillInUploadQueue("notes.txt"));
}

TEST_F(SyncQueues, MissingCloudParentsAreQueuedOnceAsFolders) {
    login();
    auto engine = makeEngine();
    const auto rootId = storeOf(engine).get_cloudParentFolderId();
    deviceB({{"op", "createFolder"}, {"name", "x"}, {"parentId", rootId}});
    put("Drills/a/b/c.drl", drill("c"));
    FileSystem::EntryList list;
    for (const char* path : {"a/b/d.drl", "top.drl", "x/y/z.drl", "a/b/c.drl"})
        list.push_back(FileSystem::makeEntry(-1, -1, false, path, -1));
    probe(engine)._uploadItemDataMap["a/b/c.drl"] = list.back();

    onWorker([&] { engine->finalizeUploadQueue(list); });
    EXPECT_EQ(paths(probe(engine)._uploadItemDataQueue), (std::vector<std::string>{"a/b", "a", "x/y"}));
    for (const auto& folder : probe(engine)._uploadItemDataQueue) {
        EXPECT_TRUE(folder->folder);
        EXPECT_EQ(folder->cloudId, -1);
        EXPECT_EQ(folder->cloudTimestamp, -1);
        EXPECT_EQ(folder->timestamp, engine->quietTimestamp(folder->filePath)) << folder->filePath;
        EXPECT_EQ(probe(engine)._uploadItemDataMap.at(folder->filePath), folder);
    }
    EXPECT_NE(probe(engine)._uploadItemDataQueue[0]->timestamp, -1); // a/b is on disk
    EXPECT_EQ(probe(engine)._uploadItemDataQueue[2]->timestamp, -1); // x/y is not
    EXPECT_EQ(paths(list), (std::vector<std::string>{"a/b/c.drl", "a/b/d.drl", "top.drl", "x/y/z.drl"}));
    EXPECT_FALSE(probe(engine)._cancelled);
}

} // namespace
