#include "utils/FileSystem.h"

#include "utils/LogFile.h"
#include "utils/Trace.h"

#include <exception>

namespace utils {

void FileSystem::_log(const std::string& message, const std::optional<std::string>& path, bool success,
                      const std::string& details) {
    const std::string line = LogFile::localDateTime() + " [FSSP] " + message + (path ? " " + *path : std::string()) +
                             ": " + (success ? "SUCCESS" : "FAIL") + details;
    // The line is lost when the file cannot be written; the session goes on.
    try {
        if (!LogFile::append(LOG_NAME, line))
            trace(here("FileSystem", "_log"), "log(): an error occurred: cannot append to " + std::string(LOG_NAME));
    } catch (const std::exception& e) {
        trace(here("FileSystem", "_log"), "log(): an error occurred: " + std::string(e.what()));
    }
}

} // namespace utils
