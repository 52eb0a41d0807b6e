#pragma once

#include <cstdint>
#include <string>

namespace utils {

// Modification times of files and folders in whole seconds since 1970 (UTC). Stateless, lock-free, any thread;
// nothing here throws.
class FileSystemNativeExtensions {
public:
    // -1 when the time cannot be read, with an error report and a line in "fse.log".
    static std::int64_t getTimestamp(const std::string& path);
    // -1 when the time cannot be read, silently: for probes of paths that may not exist.
    static std::int64_t getTimestampQuiet(const std::string& path);
    // The exact modification time in nanoseconds since 1970; -1 when it cannot be read, silently.
    static std::int64_t getModificationNanosQuiet(const std::string& path);
    // Whether an exact time is a whole second, as this system stamps a file it brought in step with the cloud. A save
    // takes the clock's own time, whose fraction is zero once in a billion, so a file saved within the very second of
    // its sync still shows as changed.
    static bool isWholeSecond(std::int64_t nanos) { return nanos >= 0 && nanos % 1000000000 == 0; }
    static std::int64_t secondsOf(std::int64_t nanos) { return nanos < 0 ? -1 : nanos / 1000000000; }
    // False when the file is missing or the system refuses (traced only).
    static bool setTimestamp(const std::string& path, std::int64_t seconds);
    // 0 set, 1 file not found, 2 refused. The access time is kept.
    static int nativeSetTimestamp(const std::string& path, std::int64_t seconds);
    // One line in "fse.log".
    static void log(const std::string& message);
};

} // namespace utils
