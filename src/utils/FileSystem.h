#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace utils {

// The synchronisation engine of one document root. This part: the synchronisation log "fssp.log", one whole line
// per call from any thread, "<local time> [FSSP] <message>[ <path>]: SUCCESS|FAIL<details>". The detail builders
// read a record's fields by name; a field the record lacks, or one holding none, reads "null"; no record, no details.
class FileSystem {
public:
    static constexpr const char* LOG_NAME = "fssp.log";

    static void _log(const std::string& message, const std::optional<std::string>& path, bool success,
                     const std::string& details);

    template <class Record>
    static void log(const std::string& message, const std::optional<std::string>& path, bool success, const Record* item) {
        std::string details;
        if (item) {
            if constexpr (requires { item->parent; }) {
                if (const auto parent = deref(item->parent)) details += ", parent cloud id: " + field(parent, CLOUD_ID);
            }
            details += ", cloud id: " + field(item, CLOUD_ID) + ", timestamp: " + field(item, TIMESTAMP) +
                       ", cloud timestamp: " + field(item, CLOUD_TIMESTAMP);
        }
        _log(message, path, success, details);
    }
    template <class Record>
    static void logCloudItem(const std::string& message, const std::optional<std::string>& path, bool success,
                             const Record* item) {
        _log(message, path, success,
             item ? ", cloud timestamp: " + field(item, CLOUD_TIMESTAMP) + ", cloud id: " + field(item, CLOUD_ID) : "");
    }
    template <class Record>
    static void logLocalMoveCloudItem(const std::string& message, const std::optional<std::string>& path, bool success,
                                      const Record* item) {
        _log(message, path, success,
             item ? ", " + field(item, LOCAL_FILE_PATH) + " -> " + field(item, FILE_PATH) + ", cloud id: " +
                        field(item, CLOUD_ID) + ", cloud timestamp: " + field(item, CLOUD_TIMESTAMP)
                  : "");
    }
    template <class Record>
    static void logCloudMoveAction(const std::string& message, const std::optional<std::string>& path, bool success,
                                   const Record* action) {
        _log(message, path, success,
             action ? ", " + field(action, ORIGIN) + " -> " + field(action, FILE_PATH) + ", cloud id: " +
                          field(action, CLOUD_ID)
                    : "");
    }

private:
    enum Field { CLOUD_ID, TIMESTAMP, CLOUD_TIMESTAMP, FILE_PATH, LOCAL_FILE_PATH, ORIGIN };

    // A value in its default text form: numbers in decimal, texts as they are, none as "null".
    template <class T> static std::string text(const T& value) {
        if constexpr (requires { value.has_value(); *value; }) {
            return value.has_value() ? text(*value) : "null";
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "true" : "false";
        } else if constexpr (std::is_arithmetic_v<T>) {
            return std::to_string(value);
        } else {
            return std::string(value);
        }
    }
    // A record reached through a plain, shared or weak pointer; null when there is none.
    template <class P> static auto deref(const P& p) {
        if constexpr (requires { p.lock(); }) return p.lock();
        else return p;
    }
    template <class R> static std::string field(const R& r, Field f) {
        switch (f) {
        case CLOUD_ID: if constexpr (requires { r->cloudId; }) return text(r->cloudId); break;
        case TIMESTAMP: if constexpr (requires { r->timestamp; }) return text(r->timestamp); break;
        case CLOUD_TIMESTAMP: if constexpr (requires { r->cloudTimestamp; }) return text(r->cloudTimestamp); break;
        case FILE_PATH: if constexpr (requires { r->filePath; }) return text(r->filePath); break;
        case LOCAL_FILE_PATH: if constexpr (requires { r->localFilePath; }) return text(r->localFilePath); break;
        case ORIGIN: if constexpr (requires { r->filePathMovedFromOrigin; }) return text(r->filePathMovedFromOrigin); break;
        }
        return "null";
    }
};

} // namespace utils
