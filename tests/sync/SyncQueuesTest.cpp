#include "utils/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using utils::FileSystem;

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

} // namespace
