#include "utils/FileSystem.h"

#include <gtest/gtest.h>

#include <string>

using utils::FileSystem;
using utils::FileSystemItemData;
using utils::FileSystemItemDataPtr;
using utils::FileSystemItemDataType;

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

} // namespace
