/*
 * Joins time, marker and message into one line, appends it to the named log and mirrors it to the
 * trace even when the append failed.
 */
#include "documents/StoreLog.h"

#include "platform/Trace.h"
#include "utils/LogFile.h"

namespace utils {

void StoreLog::write(const std::string& fileName, const std::string& marker, const std::string& message) {
    const std::string line = localDateTime() + marker + message;
    if (!LogFile::append(fileName, line))
        platform::trace("log(): an error occurred: could not append to " + fileName);
    platform::trace("log(): " + line);
}

std::string StoreLog::localDateTime() { return LogFile::localDateTime(); }

} // namespace utils
