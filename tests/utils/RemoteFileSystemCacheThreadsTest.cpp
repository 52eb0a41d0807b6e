/*
 * Runs the cloud listing cache and the ready-made registry from two threads at once and checks
 * what is left afterwards. In one test two cache objects of one root add records to the same
 * cached folder, and the records are counted once both threads have ended. In the other a writer
 * thread registers one parsed reply over and over while the main thread resolves a path of it
 * through a static lookup.
 */
#include "cloudclient/ReadyMadeFileSystem.h"
#include "cloudclient/RemoteFileSystemCache.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <thread>

using utils::FileSystemItemData;
using utils::FileSystemItemDataType;
using utils::FileSystemItemList;
using utils::ReadyMadeFileSystem;
using utils::RemoteFileSystemCache;

namespace {

// Two cache objects of one root (the store's and the move chooser's) edit one file from two threads: each
// operation holds the root's lock for its whole read-edit-write, so no change is lost.
TEST(RemoteFileSystemCacheThreads, TwoCachesOfOneRootLoseNoChange) {
    testsupport::TempHome home;
    RemoteFileSystemCache first("Drills"), second("Drills");
    auto root = RemoteFileSystemCache::createItem(FileSystemItemDataType::ROOT);
    root->cloudId = 1;
    auto folder = FileSystemItemData::create(FileSystemItemDataType::CLOUD, "A", "A", true);
    folder->cloudId = 2;
    first.cacheCloudFolderContent(root, std::make_shared<FileSystemItemList>(FileSystemItemList{folder}));
    // The empty list makes A a cached folder. Without it the creates below would add nothing,
    // since a parent that is not cached is left alone.
    first.cacheCloudFolderContent(folder, std::make_shared<FileSystemItemList>());
    constexpr int kEach = 40;
    // The two calls cover 0 to 39 and 40 to 79, so no path or id (100 to 179) occurs twice and 80
    // records must remain.
    const auto add = [](RemoteFileSystemCache& cache, int from) {
        for (int i = from; i < from + kEach; ++i) {
            cache.create("A/d" + std::to_string(i) + ".drl", 100 + i, 5, false);
            cache.getCloudFolderById(2);
        }
    };
    std::thread a([&] { add(first, 0); });
    std::thread b([&] { add(second, kEach); });
    a.join();
    b.join();
    EXPECT_EQ(first.getCloudFolderById(2)->size(), 2u * kEach);
}

TEST(RemoteFileSystemCacheThreads, ReadyMadeRegistriesServeSeveralThreads) {
    testsupport::TempHome home;
    auto cache = std::make_shared<RemoteFileSystemCache>("Drills");
    ReadyMadeFileSystem readyMade(cache, ".drl", false);
    const auto reply = platform::Json::parse(R"({"Success":true,"Folders":[{"Name":"Pack","Id":42,"FolderType":1,
        "Data":[{"Name":"D.drl","Type":1}]}]})");
    auto root = RemoteFileSystemCache::createItem(FileSystemItemDataType::ROOT);
    std::thread writer([&] {
        for (int i = 0; i < 50; ++i) readyMade.buildFromReply(root, reply);
    });
    for (int i = 0; i < 50; ++i) {
        try {
            EXPECT_EQ(ReadyMadeFileSystem::getReadyMadeItemDataFromPath("Pack/D.drl").productId, 42);
        } catch (const std::invalid_argument&) {
            // Before the first reply is registered the folder is unknown.
        }
    }
    writer.join();
    // After the join at least one reply is registered, so here the lookup may no longer throw.
    EXPECT_EQ(ReadyMadeFileSystem::getReadyMadeItemDataFromPath("Pack/D.drl").productId, 42);
}

} // namespace
