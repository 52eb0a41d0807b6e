/*
 * Drives CloudDatabase journals from several threads at once and checks what other threads may see
 * meanwhile. Where one thread must hold something, it sets an atomic flag once it has it, the
 * waiting threads start only then, and the main thread lets the holder go after looking at their
 * done flags. The 50 ms sleep before that look gives the waiting threads time to reach the lock; a
 * wait that works passes however slow the machine is. The threads use the test's locals by
 * reference, so they are joined before the body ends.
 */
#include "JournalFixture.h"

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

using namespace journaltest;
using utils::CloudDatabase;
using enum utils::FileSystemCloudAction;

using CloudDatabaseThreadsTest = JournalTest;

TEST_F(CloudDatabaseThreadsTest, ThreadsAskingForOneRootGetOneJournal) {
    // Sized up front: each thread writes its own element, so no lock is needed, but the vector
    // must not grow while they run.
    std::vector<std::shared_ptr<CloudDatabase>> got(8);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (auto& slot : got) {
        threads.emplace_back([&go, &slot] {
            while (!go.load()) std::this_thread::yield();
            slot = CloudDatabase::getInstance("Sessions");
        });
    }
    // Opens the gate for all eight threads together, so their first calls for the root overlap
    // instead of following the order of thread creation.
    go = true;
    for (auto& t : threads) t.join();
    for (const auto& j : got) EXPECT_EQ(j, got[0]);
    journal("Sessions");
}

// While a worker holds the batch lock, another thread's operation and flush() wait for its batchUnlock.
TEST_F(CloudDatabaseThreadsTest, BatchExcludesOtherThreadsAndFlushWaitsForIt) {
    const auto j = journal();
    std::atomic<bool> batchHeld{false}, release{false}, otherDone{false}, flushed{false};
    std::thread worker([&] {
        j->batchLock();
        batchHeld = true;
        while (!release.load()) std::this_thread::yield();
        // The holder can still write inside its own batch. If this call waited for the batch to
        // end, the worker would not reach batchUnlock.
        j->addCloudAction2("p.drl", false, CLOUD_ACTION_LOCAL_DELETED, std::nullopt, 1, -1, true);
        j->batchUnlock();
    });
    while (!batchHeld.load()) std::this_thread::yield();
    // Started after batchHeld is set, so neither this write nor the flush can slip in ahead of the
    // batch.
    std::thread other([&] {
        j->addCloudAction2("p.drl", false, CLOUD_ACTION_CLOUD_DELETED, std::nullopt, 2);
        otherDone = true;
    });
    std::thread flusher([&] {
        j->flush();
        flushed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(otherDone.load());
    EXPECT_FALSE(flushed.load());
    release = true;
    worker.join();
    other.join();
    flusher.join();
    // Both threads wrote the same path, so the last action shows the order: the deletion in the
    // batch first, then the one that had to wait.
    EXPECT_EQ(j->getLastCloudActionAction2("p.drl"), CLOUD_ACTION_CLOUD_DELETED) << "the waiting write came last";
}

// Writers on several threads and a frame pump on this one: every change raised once, each writer's in its order.
TEST_F(CloudDatabaseThreadsTest, WritersAndAFramePumpRaiseEveryChangeOnceInOrder) {
    const auto j = journal();
    record(*j);
    constexpr int WRITERS = 4, EACH = 40;
    std::atomic<int> finished{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < WRITERS; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < EACH; ++i) {
                const std::string path = "w" + std::to_string(w) + "/" + std::to_string(i);
                // Of the indexes 0 to 39, the 13 from 2 to 38 in steps of three go out as uploads
                // and the other 27 as changes, so both kinds share one sequence per writer.
                if (i % 3 == 2) j->dispatchUpload(path, i);
                else j->addCloudAction2(path, false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, std::nullopt, i, i);
            }
            ++finished;
        });
    }
    // Finished writers are not enough, since their last events may still wait for a frame. The
    // size of events is read without a lock, so entries may be added only on this thread, from
    // within enterFrameHandler.
    while (finished.load() < WRITERS || events.size() < static_cast<std::size_t>(WRITERS * EACH)) {
        j->enterFrameHandler();
        if (events.size() > static_cast<std::size_t>(WRITERS * EACH)) break;
        std::this_thread::yield();
    }
    for (auto& t : writers) t.join();
    // One more frame after the join brings out an event raised twice, which the exact count of 160
    // then catches.
    j->enterFrameHandler();
    ASSERT_EQ(events.size(), static_cast<std::size_t>(WRITERS * EACH));
    std::map<std::string, int> next;
    for (const std::string& e : events) {
        const auto slash = e.find('/');
        // "UPLOAD w2/5" gives writer "w2" and index 5. A writer's counter starts at 0 in the map,
        // so a lost, repeated or swapped event breaks the comparison.
        const std::string writer = e.substr(e.find(' ') + 1, slash - e.find(' ') - 1);
        const int index = std::stoi(e.substr(slash + 1));
        EXPECT_EQ(index, next[writer]++) << e;
        EXPECT_EQ(e.substr(0, e.find(' ')), index % 3 == 2 ? "UPLOAD" : "CHANGE");
    }
    EXPECT_EQ(j->errorCount(), 0u);
}

TEST_F(CloudDatabaseThreadsTest, ConversionHoldMakesTheRootWaitAndReopensTheFile) {
    const auto j = journal();
    // A row in the old file, so that the read below can tell the old file from the new one.
    ASSERT_TRUE(j->addCloudAction2("old.drl", false, CLOUD_ACTION_LOCAL_DELETED, std::nullopt));
    std::atomic<bool> held{false}, release{false}, readDone{false}, gotInstance{false};
    std::thread converter([&] {
        // The hold lasts until the lambda returns, which is after the files are removed; the
        // waiting threads go on only then.
        CloudDatabase::ConversionHold hold("Drills");
        held = true;
        while (!release.load()) std::this_thread::yield();
        std::string error;
        EXPECT_TRUE(CloudDatabase::removeDatabaseFiles(file(), error)) << error;
    });
    while (!held.load()) std::this_thread::yield();
    std::thread reader([&] {
        EXPECT_FALSE(j->hasFile("old.drl", false)) << "the read runs on the new file";
        readDone = true;
    });
    std::thread opener([&] {
        // The conversion replaces the file, not the object: pointers handed out earlier stay the
        // root's journal.
        EXPECT_EQ(CloudDatabase::getInstance("Drills"), j);
        gotInstance = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(readDone.load());
    EXPECT_FALSE(gotInstance.load());
    release = true;
    converter.join();
    reader.join();
    opener.join();
    EXPECT_TRUE(j->addCloudAction2("new.drl", false, CLOUD_ACTION_LOCAL_DELETED, std::nullopt));
    EXPECT_EQ(j->errorCount(), 0u);
}
