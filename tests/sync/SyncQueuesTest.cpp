/*
 * Checks how the sync engine's transfer queues order their entries, drop repeats, file uploads by
 * kind and add missing cloud folders. Records go in through the push methods, are arranged by
 * sortQueue, orderForPhases or finalizeUploadQueue, and are read back through the queue accessors
 * and the engine's own queries. The plain tests need no engine; the SyncQueues tests make one each
 * and reach its queues through probe(engine). Several checks count lines in the text from fssp(),
 * so the wording of the log messages is part of what is tested.
 */
#include "SyncFixture.h"
#include "support/FileSystemProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using utils::FileSystem;
using utils::FileSystemItemData;
using utils::FileSystemItemDataType;
using utils::transfer::makeEntry;
using utils::transfer::Queues;

namespace {

// Both times and the cloud id are -1 in each record, so only the path and the folder flag can
// decide the order.
FileSystem::EntryList entries(const std::vector<std::pair<std::string, bool>>& pathsAndFolders) {
    FileSystem::EntryList list;
    for (const auto& [path, folder] : pathsAndFolders) list.push_back(makeEntry(-1, -1, folder, path, -1));
    return list;
}

std::vector<std::string> paths(const FileSystem::EntryList& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e->filePath);
    return out;
}

TEST(SyncQueueOrder, FoldersFirstThenPathsWithoutRegardToCase) {
    auto list = entries({{"b.drl", false}, {"A", true}, {"a/x", true}, {"C.drl", false}});
    Queues::sortQueue(list);
    // "a/x" moves ahead of "b.drl" because it is a folder. Plain byte order would put "C.drl"
    // (0x43) before "b.drl" (0x62).
    EXPECT_EQ(paths(list), (std::vector<std::string>{"A", "a/x", "b.drl", "C.drl"}));

    // Letters beyond ASCII are lower-cased too (É before é would be byte order) and sort after every ASCII one.
    list = entries({{"\xC3\x89zz.drl", false}, {"\xC3\xA9" "a.drl", false}, {"Z.drl", false}, {"a b.drl", false},
                    {"a.drl", false}});
    Queues::sortQueue(list);
    // The space (0x20) sorts before the dot (0x2E), so "a b.drl" precedes "a.drl". The literal is
    // split after \xA9 because a hex escape would otherwise take the following "a" as another
    // digit.
    EXPECT_EQ(paths(list),
              (std::vector<std::string>{"a b.drl", "a.drl", "Z.drl", "\xC3\xA9" "a.drl", "\xC3\x89zz.drl"}));
}

TEST(SyncQueueRecords, FiveFieldRecordAndServerChange) {
    // The two times are neighbouring integer arguments, so swapping them would still compile;
    // distinct values make a swap show.
    const auto entry = makeEntry(1700000000, 1600000000, true, "Warm Up", 42);
    EXPECT_EQ(entry->type, utils::FileSystemItemDataType::CLOUD);
    EXPECT_EQ(entry->cloudTimestamp, 1700000000);
    EXPECT_EQ(entry->timestamp, 1600000000);
    EXPECT_TRUE(entry->folder);
    EXPECT_EQ(entry->filePath, "Warm Up");
    EXPECT_EQ(entry->cloudId, 42);
    EXPECT_EQ(entry->fileName, "");
    EXPECT_EQ(entry->children, nullptr);

    // Cut to 32 bits, 5000000000 would become 705032704.
    utils::IncrementalCloudItem change{.cloudTimestamp = 5000000000, .timestamp = -1, .folder = false, .action = 2,
                                       .filePath = "Warm Up/Rondo.drl", .cloudId = 7};
    const auto fromChange = makeEntry(change);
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
    // Searching on from at + 1 guarantees progress and also counts overlapping matches: "aa"
    // occurs twice in "aaa".
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
}

// The queues of an engine that is not running; cloud parents come from the fake.
class SyncQueues : public sync_test::SyncFixture {};

// The phases' working order: downloads as uploads, parents first; removals the other way round, contents first.
TEST_F(SyncQueues, RemovalOrderPutsContentsBeforeTheirFolder) {
    auto engine = makeEngine("Drills", false);
    auto& state = probe(engine).queues;
    // Pushed with files ahead of their folders, so the expected order can only come from
    // orderForPhases.
    for (const auto& entry : entries({{"A/x.drl", false}, {"A", true}, {"A/B/y.drl", false}, {"A/B", true}})) {
        state.pushToDownloadQueue(entry);
        state.pushToRemoveCloudQueue(entry);
        state.pushToRemoveLocalQueue(entry);
    }
    state.orderForPhases();
    EXPECT_EQ(paths(state.downloads()), (std::vector<std::string>{"A", "A/B", "A/B/y.drl", "A/x.drl"}));
    for (const auto* removals : {&state.cloudRemovals(), &state.localRemovals()})
        EXPECT_EQ(paths(*removals), (std::vector<std::string>{"A/x.drl", "A/B/y.drl", "A/B", "A"}));
}

TEST_F(SyncQueues, EachPathIsQueuedOnceAndLoggedOnce) {
    auto engine = makeEngine("Drills", false);
    auto& state = probe(engine).queues;
    using Push = void (Queues::*)(const FileSystem::Entry&);
    // One row per queue: the push method, the list it must fill and the prefix of its log line.
    // The list pointers are taken before anything is pushed and read afterwards.
    const struct {
        Push push;
        const FileSystem::EntryList* queue;
        const char* message;
    } queues[] = {
        {&Queues::pushToDownloadQueue, &state.downloads(), "pushToDownloadQueue(): "},
        {&Queues::pushToRemoveCloudQueue, &state.cloudRemovals(), "pushToRemoveCloudQueue(): "},
        {&Queues::pushToRemoveLocalQueue, &state.localRemovals(), "pushToRemoveLocalQueue(): "},
    };
    // The second record repeats the path with another time and id; the third differs only in the
    // case of one letter. Queue membership is case-sensitive, although sorting is not.
    const auto first = makeEntry(100, -1, false, "Plans/a.drl", 5);
    const auto again = makeEntry(200, -1, false, "Plans/a.drl", 6);
    const auto otherCase = makeEntry(300, -1, false, "plans/a.drl", 7);
    for (const auto& q : queues) {
        (state.*q.push)(first);
        (state.*q.push)(again);
        (state.*q.push)(otherCase);
        const auto& queue = *q.queue;
        ASSERT_EQ(queue.size(), 2u) << q.message;
        EXPECT_EQ(queue[0], first) << q.message; // the first record stays, unchanged
        EXPECT_EQ(queue[1], otherCase) << q.message;
        EXPECT_EQ(first->cloudId, 5);
        // Three pushes leave two lines: the refused repeat is not logged.
        EXPECT_EQ(count(fssp(), q.message), 2) << q.message;
    }
    // Each queue has its own map: the same path stands in all three.
    EXPECT_TRUE(engine->isInDownloadQueue("Plans/a.drl"));
    EXPECT_FALSE(engine->isInDownloadQueue("Plans/b.drl"));
    EXPECT_EQ(count(fssp(), "cloud id: 5"), 3) << fssp(); // each line shows the queued record
}

TEST_F(SyncQueues, UploadsAreFiledByKindAndExtension) {
    auto engine = makeEngine("Drills", false);
    auto& state = probe(engine).queues;
    const auto local = [](const std::string& path, bool folder, FileSystemItemDataType type) {
        return FileSystemItemData::create(type, {}, path, folder);
    };
    const auto LOCAL = FileSystemItemDataType::LOCAL, LOCAL_CLOUD = FileSystemItemDataType::LOCAL_CLOUD;
    // LOCAL_CLOUD files go to the edited lists, LOCAL and CLOUD ones to the new lists. The
    // extension matches in either case (".DRL", ".Ses"), and "drl" without a dot has none.
    const struct {
        std::string path;
        bool folder;
        FileSystemItemDataType type;
        const FileSystem::EntryList* queue; // null: not queued
    } cases[] = {
        {"Training/Warm Up.DRL", false, LOCAL, &state.newDrills()},
        {"edited.drl", false, LOCAL_CLOUD, &state.editedDrills()},
        {"Week 1.ses", false, FileSystemItemDataType::CLOUD, &state.newSessions()},
        {"Week 2.Ses", false, LOCAL_CLOUD, &state.editedSessions()},
        {"Training", true, LOCAL, &state.uploads()},
        {"Odd.drl", true, LOCAL_CLOUD, &state.uploads()}, // a folder stays a folder
        {"notes.txt", false, LOCAL, nullptr},
        {"drl", false, LOCAL, nullptr},
    };
    for (const auto& c : cases) state.pushToUploadQueues(local(c.path, c.folder, c.type));
    // Already queued: a second kind, or a file over a folder's path, is ignored.
    state.pushToUploadQueues(local("edited.drl", false, LOCAL));
    state.pushToUploadQueues(local("Training", false, LOCAL));

    std::size_t queued = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(state.isInUploadQueue(c.path), c.queue != nullptr) << c.path;
        if (!c.queue) continue;
        ++queued;
        const auto& list = *c.queue;
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const auto& e) { return e->filePath == c.path; }))
            << c.path;
    }
    // Each queued path stands in exactly one of the five lists.
    EXPECT_EQ(state.uploads().size() + state.newDrills().size() + state.editedDrills().size() +
                  state.newSessions().size() + state.editedSessions().size(),
              queued);
    // The later push of "edited.drl" as LOCAL neither adds a second entry nor moves the first to
    // the new drills.
    EXPECT_EQ(state.editedDrills().size(), 1u);
    EXPECT_EQ(state.uploads().size(), 2u);
    // Unlike the other push methods, this one logs ignored items too: 8 cases plus 2 repeats make
    // 10 lines.
    EXPECT_EQ(count(fssp(), "CV2: DETERMINE ACTIONS: pushToUploadQueues(): "), int(std::size(cases)) + 2);
    EXPECT_TRUE(engine->isFolderInUploadQueue("Training") && engine->isDrillInUploadQueue("edited.drl") &&
                engine->isSessionInUploadQueue("Week 1.ses"));
    EXPECT_FALSE(engine->isDrillInUploadQueue("notes.txt"));
}

TEST_F(SyncQueues, MissingCloudParentsAreQueuedOnceAsFolders) {
    login();
    auto engine = makeEngine();
    const auto rootId = storeOf(engine).get_cloudParentFolderId();
    // The cloud already has "x", so only "x/y" is missing on that branch.
    deviceB({{"op", "createFolder"}, {"name", "x"}, {"parentId", rootId}});
    put("Drills/a/b/c.drl", drill("c"));
    FileSystem::EntryList list;
    for (const char* path : {"a/b/d.drl", "top.drl", "x/y/z.drl", "a/b/c.drl"})
        list.push_back(makeEntry(-1, -1, false, path, -1));
    auto state = probe(engine);
    // "a/b/c.drl" is queued beforehand, as a drill; the uploads list checked below holds only the
    // added folders.
    state.queues.pushToUploadQueues(list.back());

    onWorker([&] { state.queues.finalizeUploadQueue(list, state.cloudParents()); });
    const auto& folders = state.queues.uploads();
    // Folders are appended as found, walking up from each file: "a/b", then "a", then "x/y",
    // stopping at the existing "x". "a/b" appears once though two files need it, and "top.drl"
    // needs none. This is not yet parents-first order.
    EXPECT_EQ(paths(folders), (std::vector<std::string>{"a/b", "a", "x/y"}));
    for (const auto& folder : folders) {
        EXPECT_TRUE(folder->folder);
        EXPECT_EQ(folder->cloudId, -1);
        EXPECT_EQ(folder->cloudTimestamp, -1);
        EXPECT_EQ(folder->timestamp, engine->quietTimestamp(folder->filePath)) << folder->filePath;
        EXPECT_TRUE(state.queues.isInUploadQueue(folder->filePath)) << folder->filePath;
    }
    EXPECT_NE(folders[0]->timestamp, -1); // a/b is on disk
    EXPECT_EQ(folders[2]->timestamp, -1); // x/y is not
    // The caller's list is sorted in place and does not receive the added folders.
    EXPECT_EQ(paths(list), (std::vector<std::string>{"a/b/c.drl", "a/b/d.drl", "top.drl", "x/y/z.drl"}));
    EXPECT_EQ(engine->failedSessionsInARow(), 0); // no parent's look-up failed
}

} // namespace
