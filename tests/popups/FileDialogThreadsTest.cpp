/*
 * Checks that the dialog's spinner appears and disappears with two shared values, first while a
 * worker thread flips them during drawing and then with one change at a time.
 */
#include "FileDialogFixture.h"
#include "support/FileSystemProbe.h"

#include "sync/FileSystem.h"
#include "cloudclient/RemoteFileSystem.h"

#include <atomic>
#include <thread>

using namespace dialogtest;

// The spinner follows the cloud request count and the sync flag that workers change while the dialog draws.
TEST_F(DialogTest, CloudSpinnerFollowsWorkers) {
    drill("Rondo.drl");
    const auto d = openDialog();
    const auto& spinner = d->get_cloudSpinner();
    ASSERT_TRUE(spinner);
    // Draws at most 200 frames and returns the state reached, so a spinner that never changes
    // fails the expectation instead of hanging the test.
    auto settle = [&](bool visible) {
        for (int i = 0; i < 200 && spinner->visible() != visible; ++i) frames(1);
        return spinner->visible();
    };
    std::atomic<bool> stop{false};
    // Every round undoes its own changes, so after the join the count is back where it began and
    // the flag is false, whenever stop was seen.
    std::thread worker([&] {
        while (!stop.load()) {
            ++utils::RemoteFileSystem::activeRequestsCount;
            utils::FileSystemProbe::syncing.store(true);
            std::this_thread::yield();
            --utils::RemoteFileSystem::activeRequestsCount;
            utils::FileSystemProbe::syncing.store(false);
        }
    });
    frames(20);
    stop = true;
    worker.join();
    EXPECT_FALSE(settle(false));

    std::thread([] { ++utils::RemoteFileSystem::activeRequestsCount; }).join();
    EXPECT_TRUE(settle(true)) << "a request in progress";
    std::thread([] { --utils::RemoteFileSystem::activeRequestsCount; }).join();
    EXPECT_FALSE(settle(false));
    std::thread([] { utils::FileSystemProbe::syncing.store(true); }).join();
    EXPECT_TRUE(settle(true)) << "a sync session running";
    std::thread([] { utils::FileSystemProbe::syncing.store(false); }).join();
    EXPECT_FALSE(settle(false));
}
