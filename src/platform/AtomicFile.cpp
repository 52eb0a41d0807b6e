#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

IoResult failure(const std::string& path, const char* what, int err) {
    return {false, std::string(what) + " " + path + ": " + std::strerror(err)};
}

// A name that no folder scan for the target's extension picks up: ".<name>.XXXXXX.tmp".
std::string temporaryTemplate(const fs::path& target) {
    const std::string name = target.filename().string();
    const char* suffix = target.extension() == ".tmp" ? ".part" : ".tmp";
    return (target.parent_path() / ("." + name + ".XXXXXX" + suffix)).string();
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool setMtime(int fd, std::chrono::system_clock::time_point t) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_NOW;
    times[1].tv_sec = static_cast<time_t>(ns / 1000000000);
    times[1].tv_nsec = static_cast<long>(ns % 1000000000);
    if (times[1].tv_nsec < 0) {
        times[1].tv_nsec += 1000000000;
        times[1].tv_sec -= 1;
    }
    return ::futimens(fd, times) == 0;
}

void syncFolder(const fs::path& folder) {
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

// Fills the open temporary; returns the failing step's name, or null.
const char* fillTemporary(int fd, std::string_view bytes, mode_t mode, const AtomicWriteOptions& options) {
    if (!writeAll(fd, bytes)) return "Cannot write";
    if (::fchmod(fd, mode) != 0) return "Cannot set the mode of";
    if (options.mtime && !setMtime(fd, *options.mtime)) return "Cannot set the time of";
    if (options.fsync && ::fsync(fd) != 0) return "Cannot flush";
    return nullptr;
}

} // namespace

IoResult writeFileAtomic(const std::string& path, std::string_view bytes, const AtomicWriteOptions& options) {
    const fs::path target = fs::path(path).parent_path().empty() ? fs::path(".") / path : fs::path(path);
    mode_t mode = options.mode;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return failure(path, "Cannot replace", EISDIR);
        if (options.keepMode) mode = st.st_mode & 07777;
    }
    std::string tmp = temporaryTemplate(target);
    const int suffixLength = static_cast<int>(tmp.size() - tmp.rfind('.'));
    const int fd = ::mkostemps(tmp.data(), suffixLength, O_CLOEXEC);
    if (fd < 0) return failure(path, "Cannot create a temporary file for", errno);

    const char* failedStep = fillTemporary(fd, bytes, mode, options);
    int err = errno;
    if (::close(fd) != 0 && !failedStep) {
        failedStep = "Cannot write";
        err = errno;
    }
    if (!failedStep && options.stillWanted && !options.stillWanted()) {
        ::unlink(tmp.c_str());
        return {false, "Changed while it was written: " + path};
    }
    if (!failedStep && ::rename(tmp.c_str(), target.c_str()) != 0) {
        failedStep = "Cannot replace";
        err = errno;
    }
    if (failedStep) {
        ::unlink(tmp.c_str());
        return failure(path, failedStep, err);
    }
    // The file is in place; a folder that cannot be flushed only weakens durability.
    if (options.fsync) syncFolder(target.parent_path());
    return {};
}

} // namespace platform
