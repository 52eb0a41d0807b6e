/*
 * Takes and drops an flock on a library folder's lock file. One process-wide record keeps the
 * descriptor and the folder it belongs to. acquire fills the record only once the lock is won and
 * release empties it, both under the record's mutex, so the two values change together.
 */
#include "utils/LibraryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace utils {
namespace {

struct Held {
    std::mutex lock;
    int fd = -1;
    std::string folder;
};

Held& held() {
    static Held instance;
    return instance;
}

} // namespace

LibraryLock::Outcome LibraryLock::acquire(const std::string& libraryFolder, std::string& error) {
    auto& state = held();
    std::lock_guard guard(state.lock);
    // A second flock through a fresh descriptor would conflict with the one held here, even in the
    // same process, so a repeated request is answered from the record.
    if (state.fd != -1) {
        if (state.folder == libraryFolder) return Outcome::Held;
        error = "this process already holds the library " + state.folder;
        return Outcome::Failed;
    }
    const std::string path = libraryFolder + "/" + FILE_NAME;
    // Not followed through a link: the lock file is ours, never another file the link points at.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd == -1) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return Outcome::Failed;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result == -1 && errno == EINTR);
    if (result == -1) {
        // close may overwrite errno, so the cause is saved before the descriptor goes.
        const int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK) return Outcome::HeldElsewhere;
        error = "cannot lock " + path + ": " + std::strerror(cause);
        return Outcome::Failed;
    }
    state.fd = fd;
    state.folder = libraryFolder;
    return Outcome::Held;
}

void LibraryLock::release() {
    auto& state = held();
    std::lock_guard guard(state.lock);
    if (state.fd == -1) return;
    ::close(state.fd);   // closing the only descriptor of the open file drops the lock
    state.fd = -1;
    state.folder.clear();
}

} // namespace utils
