/*
 * Four workers each rewrite a file of their own and read it back through DrillValidator, compare
 * one shared thumbnail and feed in broken XML, while the main thread loads drills. The workers
 * report only through an atomic counter, which is checked after they are joined.
 */
#include "drill/DrillData.h"
#include "drill/TestFiles.h"
#include "drill/TestStore.h"
#include "platform/Trace.h"
#include "documents/DrillValidator.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using drill::DrillData;
using drill_test::fixture;

// Workers read thumbnails and repaired texts, as the cloud side does, while the main thread loads drills.
TEST(DrillThreads, WorkersReadWhileTheMainThreadLoads) {
    // Locals are destroyed in reverse order, so the hooks go before the store, and the store
    // before its directory.
    drill_test::TempDir dir;
    auto store = std::make_shared<drill_test::TestStore>(dir.path());
    const auto drills = testsupport::ScopedHook::viaSetter(&DrillData::setDrillsStore, store);
    const auto quiet = testsupport::scopedTraceSink([](const std::string&) {});
    const char* names[] = {"full-b.drl", "repair-root.drl", "repair-notes-tools.drl", "monday.ses"};
    for (const auto* name : names) dir.copyFixture(name);
    const auto full = fixture("full-b.drl");
    const auto expectedThumbnail = DrillData::getFileThumbnailBase64(full);
    std::atomic<int> mismatches = 0;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            // The index in the name keeps each file private to one worker, so a rewrite cannot
            // change what another reads.
            const std::string own = dir.file("worker" + std::to_string(w) + "-" + names[w % 4]);
            for (int i = 0; i < 25; ++i) {
                drill_test::writeText(own, fixture(names[w % 4]));
                const auto text = utils::DrillValidator::getContent(own);
                if (text != utils::DrillValidator::getContent(own)) ++mismatches;
                if (DrillData::getFileThumbnailBase64(full) != expectedThumbnail) ++mismatches;
                DrillData::getFileThumbnailBase64(std::string("broken <"));
            }
        });
    }
    // Plain int, as no worker touches it; i % 3 below leaves monday.ses to worker 3 alone.
    int loaded = 0;
    for (int i = 0; i < 25; ++i)
        DrillData::loadFromFile(names[i % 3], [&](std::shared_ptr<DrillData> drill) { loaded += drill ? 1 : 0; });
    for (auto& t : workers) t.join();
    EXPECT_EQ(loaded, 25);
    EXPECT_EQ(mismatches, 0);
}

} // namespace
