#include "documents/StoreLog.h"

#include "platform/Trace.h"
#include "utils/LogFile.h"
#include "utils/SyncClock.h"

#include <ctime>

namespace utils {

void StoreLog::write(const std::string& fileName, const std::string& marker, const std::string& message) {
    const std::string line = localDateTime() + marker + message;
    if (!LogFile::append(fileName, line))
        platform::trace("log(): an error occurred: could not append to " + fileName);
    platform::trace("log(): " + line);
}

std::string StoreLog::localDateTime() {
    const std::time_t now = std::time_t(SyncClock::get().nowSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace utils
