#pragma once

#include <string>

namespace utils {

// Keeps a second process off one library: an advisory lock (flock) on a file in the library folder, held until the
// process ends. The kernel lets go of it however the process ends, so a holder that was killed never blocks the next
// start. Within the process the lock is taken once; threads need utils::FileLock.
class LibraryLock {
public:
    static constexpr const char* FILE_NAME = "library.lock";

    enum class Outcome {
        Held,          // this process holds the library
        HeldElsewhere, // another process holds it
        Failed         // the lock file cannot be opened or locked (error says why)
    };

    // Takes the lock of a library folder for the rest of the process's life. Creates the lock file when missing
    // and writes nothing else. Asked again for the folder it holds: Held.
    static Outcome acquire(const std::string& libraryFolder, std::string& error);
    // Lets go of the lock (tests, and a library the process moves away from).
    static void release();
};

} // namespace utils
