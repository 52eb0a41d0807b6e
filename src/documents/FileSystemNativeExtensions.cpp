/*
 * Reads and sets modification times through stat and utimensat, turning failures into return
 * values. getTimestamp also reports and logs a failure, while the quiet readers just give -1.
 * setTimestamp reduces the code of nativeSetTimestamp to a bool.
 */
#include "documents/FileSystemNativeExtensions.h"

#include "platform/Trace.h"
#include "utils/Error.h"
#include "documents/StoreLog.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace utils {

std::int64_t FileSystemNativeExtensions::getTimestamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Copied before the reporting calls, which may change errno.
        const std::string failure = std::strerror(errno);
        Error::reportError("Error: Could not get file time\n" + failure, std::nullopt,
                           here("utils.FileSystemNativeExtensions", "getTimestamp"));
        log("getTimestamp(): An error occured: '" + path + "': " + failure);
        return -1;
    }
    return st.st_mtim.tv_sec;
}

std::int64_t FileSystemNativeExtensions::getTimestampQuiet(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtim.tv_sec : -1;
}

std::int64_t FileSystemNativeExtensions::getModificationNanosQuiet(const std::string& path) {
    struct stat st {};
    // A time before 1970 also gives -1, so a negative result can only mean unknown. 5 s and 20 ns
    // give 5000000020.
    if (::stat(path.c_str(), &st) != 0 || st.st_mtim.tv_sec < 0) return -1;
    return std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool FileSystemNativeExtensions::setTimestamp(const std::string& path, std::int64_t seconds) {
    return nativeSetTimestamp(path, seconds) == 0;
}

int FileSystemNativeExtensions::nativeSetTimestamp(const std::string& path, std::int64_t seconds) {
    const std::string call = "FileSystemNativeExtensions::nativeSetTimestamp(" + path + ", " +
                             std::to_string(seconds) + "): ";
    // Looked up first so that a missing file (1) can be told from a refusal (2).
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        platform::trace(call + "file not found!");
        return 1;
    }
    timespec times[2]{};
    // Leaves the access time alone. The nanoseconds of times[1] stay 0, so the file gets a whole
    // second, which isWholeSecond recognises.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        platform::trace(call + "could not set file access and modification times!");
        return 2;
    }
    return 0;
}

void FileSystemNativeExtensions::log(const std::string& message) {
    StoreLog::write("fse.log", " [FSE] ", message);
}

} // namespace utils
