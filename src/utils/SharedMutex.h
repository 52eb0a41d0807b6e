#pragma once

#include <shared_mutex>

namespace utils {

// A reader/writer lock, not recursive: each unlock matches a hold of the same thread in the same mode.
class SharedMutex {
public:
    void lock() { nativeSharedMutex.lock(); }
    bool tryLock() { return nativeSharedMutex.try_lock(); }
    void unlock() { nativeSharedMutex.unlock(); }
    void lockShared() { nativeSharedMutex.lock_shared(); }
    bool tryLockShared() { return nativeSharedMutex.try_lock_shared(); }
    void unlockShared() { nativeSharedMutex.unlock_shared(); }
    std::shared_mutex& get_ref() { return nativeSharedMutex; }

private:
    std::shared_mutex nativeSharedMutex;
};

} // namespace utils
