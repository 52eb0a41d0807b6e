/*
 * Reads and sets modification times through the POSIX calls, turning a failure into an error
 * report, a trace line and a plain return value.
 */
#include "utils/FileSystemNativeExtensions.h"

#include "platform/Trace.h"
#include "utils/Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace utils {

std::int64_t FileSystemNativeExtensions::getTimestamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Copied at once, because later calls may overwrite errno and the text's buffer.
        const std::string failure = std::strerror(errno);
        Error::reportError("Error", "Could not get file time: " + failure,
                           here("utils.FileSystemNativeExtensions", "getTimestamp"));
        platform::trace("getTimestamp(): An error occured: '" + path + "': " + failure);
        return -1;
    }
    return st.st_mtim.tv_sec;
}

bool FileSystemNativeExtensions::setTimestamp(const std::string& path, std::int64_t seconds) {
    timespec times[2]{};
    // Leaves the access time untouched; without it the zeroed entry would set that time to 1970.
    times[0].tv_nsec = UTIME_OMIT;
    // The nanoseconds stay zero, so getTimestamp reads back the same whole second where the file
    // system can store it.
    times[1].tv_sec = static_cast<time_t>(seconds);
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        const std::string failure = std::strerror(errno);
        Error::reportError("Error", "Could not set file time: " + failure,
                           here("utils.FileSystemNativeExtensions", "setTimestamp"));
        platform::trace("setTimestamp(): An error occured: '" + path + "': " + failure);
        return false;
    }
    return true;
}

} // namespace utils
