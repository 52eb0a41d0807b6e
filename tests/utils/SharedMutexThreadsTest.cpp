/*
 * Checks a lock with shared and exclusive modes from several threads: the try calls answer at once
 * on a second thread, and a blocking exclusive lock gets through only after the last reader has
 * let go.
 */
#include "utils/SharedMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using utils::SharedMutex;

namespace {
// A try from the thread that already holds the lock would prove nothing about others, so fn runs
// on a new one; join makes the plain bool readable afterwards.
bool onOtherThread(auto fn) {
    bool result = false;
    std::thread([&] { result = fn(); }).join();
    return result;
}
} // namespace

TEST(SharedMutex, TryLockAcrossThreads) {
    SharedMutex m;
    m.lockShared();
    m.lockShared(); // taken on behalf of a second reader below
    EXPECT_FALSE(onOtherThread([&] { return m.tryLock(); }));
    EXPECT_TRUE(onOtherThread([&] {
        const bool ok = m.tryLockShared();
        if (ok) m.unlockShared();
        return ok;
    }));
    m.unlockShared();
    EXPECT_FALSE(onOtherThread([&] { return m.tryLock(); }));
    m.unlockShared();
    EXPECT_TRUE(onOtherThread([&] {
        const bool ok = m.tryLock();
        if (ok) m.unlock();
        return ok;
    }));

    m.lock();
    EXPECT_FALSE(onOtherThread([&] { return m.tryLockShared(); }));
    EXPECT_FALSE(onOtherThread([&] { return m.tryLock(); }));
    m.unlock();
}

TEST(SharedMutex, ExclusiveWaitsForEveryReader) {
    SharedMutex m;
    constexpr int readers = 4;
    std::atomic<int> holding{0};
    std::atomic<bool> release{false};
    std::atomic<int> released{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < readers; ++i)
        threads.emplace_back([&] {
            m.lockShared();
            ++holding;
            while (!release) std::this_thread::yield();
            ++released;
            m.unlockShared();
        });
    while (holding < readers) std::this_thread::yield();
    std::atomic<int> seenByWriter{-1};
    std::thread writer([&] {
        m.lock();
        // Each reader counts itself before it unlocks, so a writer let in early would see fewer
        // than 4.
        seenByWriter = released.load();
        m.unlock();
    });
    release = true;
    writer.join();
    for (auto& t : threads) t.join();
    EXPECT_EQ(seenByWriter, readers);
    EXPECT_EQ(&m.get_ref(), &m.get_ref());
}
