#pragma once

#include <cstdint>
#include <string>

namespace utils {

// File times of documents. Neither operation throws.
class FileSystemNativeExtensions {
public:
    // The modification time in whole seconds since 1970, or -1 (reported and traced) when it cannot be read.
    static std::int64_t getTimestamp(const std::string& path);
    // Sets the modification time and keeps the access time; false (reported and traced) when the file does not
    // exist or the time cannot be set.
    static bool setTimestamp(const std::string& path, std::int64_t seconds);
};

} // namespace utils
