#include "SyncTransferFixture.h"
#include "support/FileSystemProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using utils::FileSystem;
using utils::transfer::makeEntry;

namespace sync_test {
namespace {

bool finished(std::future<void>& step) { return step.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

// Saves on the main thread while the worker uploads and downloads: each locked step takes the store's locks in the
// store's own order, so neither side ever waits for the other for long (a hang guard, no time asserted).
TEST_F(SyncTransfer, MainThreadSavesDuringTransfersFinish) {
    const auto root = rootId();
    FileSystem::EntryList uploads, downloads;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "up" + std::to_string(i) + ".drl";
        ASSERT_TRUE(store().saveXML(name, drill(name)));
        uploads.push_back(entry(name));
        const auto folder = deviceB({{"op", "createFolder"}, {"name", "F" + std::to_string(i)}, {"parentId", root}});
        downloads.push_back(makeEntry(1700000000, -1, true, "F" + std::to_string(i), folder.get<std::int64_t>()));
        const std::string path = "F" + std::to_string(i) + "/down.drl";
        downloads.push_back(makeEntry(1700000000, -1, false, path,
                                      createDocument(folder.get<std::int64_t>(), "down.drl", drill(path))));
    }
    probe(engine).queue({.uploads = uploads, .downloads = downloads});
    auto steps = std::async(std::launch::async, [&] {
        for (int i = 0; i < 4; ++i) engine->uploadQueue(i);
        engine->uploadQueueEnd();
        for (int i = 0; i < 8; ++i) engine->downloadQueue(i);
        engine->downloadQueueEnd();
    });
    int saves = 0;
    ASSERT_TRUE(waitUntil([&] {
        EXPECT_TRUE(store().saveXML("mine" + std::to_string(saves % 3) + ".drl", drill("mine")));
        ++saves;
        return finished(steps);
    }));
    steps.get();
    EXPECT_TRUE(sessionEndsWell());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(read("Drills/F" + std::to_string(i) + "/down.drl"), drill("F" + std::to_string(i) + "/down.drl"));
}

// While the fake holds a download's reply, a save of the same root returns: no lock is held across a request.
TEST_F(SyncTransfer, SaveReturnsWhileTheFakeHoldsADownload) {
    const auto id = createDocument(rootId(), "held.drl", drill("held"));
    probe(engine).queue({.downloads = {makeEntry(1700000000, -1, false, "held.drl", id)}});
    auto step = whileHeld("getXml", [&] { engine->downloadQueue(0); });
    EXPECT_TRUE(store().saveXML("other.drl", drill("other")));
    EXPECT_FALSE(finished(step)); // the save did not wait for the reply
    release();
    step.get();
    EXPECT_EQ(read("Drills/held.drl"), drill("held"));
}

} // namespace
} // namespace sync_test
