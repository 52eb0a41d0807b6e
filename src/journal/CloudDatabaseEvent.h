#pragma once

#include "platform/Event.h"

#include <cstdint>
#include <string>

namespace utils {

// A journal change raised on the main thread: the path inside the root and its cloud id (-1 when none).
class CloudDatabaseEvent : public platform::Event {
public:
    static constexpr const char* CHANGE = "CHANGE";
    static constexpr const char* REMOVE = "REMOVE";
    static constexpr const char* UPLOAD = "UPLOAD";
    static constexpr const char* DOWNLOAD = "DOWNLOAD";

    CloudDatabaseEvent(std::string type, std::string filePath, std::int64_t cloudId)
        : Event(std::move(type)), filePath(std::move(filePath)), cloudId(cloudId) {}

    std::string filePath;
    std::int64_t cloudId;
};

} // namespace utils
