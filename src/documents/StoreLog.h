#pragma once

#include <string>

namespace utils {

// The line format shared by the store logs ("sfs.log", "fse.log", "folder-watcher.log"): local date and time, the
// log's marker, the message. Each line is appended whole; a failed append is traced, never raised. Any thread.
class StoreLog {
public:
    static void write(const std::string& fileName, const std::string& marker, const std::string& message);
    // The current local time as "2024-03-07 14:05:09".
    static std::string localDateTime();
};

} // namespace utils
