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
    // False when the file is missing or the system refuses (traced only).
    static bool setTimestamp(const std::string& path, std::int64_t seconds);
    // 0 set, 1 file not found, 2 refused. The access time is kept.
    static int nativeSetTimestamp(const std::string& path, std::int64_t seconds);
    // One line in "fse.log".
    static void log(const std::string& message);
};

} // namespace utils
