#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace utils {

// The one appender behind every named log in the library folder ("api.log", "sfs.log", ...). Any thread.
// Callers pass lines that never hold a secret (tokens, passwords).
class LogFile {
public:
    // Appends line + "\n" to "<library>/<name>" in one write with O_APPEND, under one lock per file, so lines
    // from several threads arrive whole. Returns false (and the line is dropped) when the file cannot be written;
    // throws std::invalid_argument for a name that is not a single file name.
    static bool append(const std::string& name, const std::string& line);
    // The local date and time as "%Y-%m-%d %H:%M:%S", the stamp in front of log lines.
    static std::string localDateTime();
    // Once "<library>/<name>" has reached limitMB megabytes, cuts it back to its last keepMB. Returns the full
    // path (also when the file is missing or small), or nothing when trimming failed.
    static std::optional<std::string> truncate(const std::string& name, int limitMB = 10, int keepMB = 5);

    // The size at which append cuts a log back to its last `keepBytes` (at a line start): "fssp.log" 50 MB to 25 MB,
    // every other log 10 MB to 5 MB, as the start-up trims them.
    struct Limit {
        std::int64_t limitBytes;
        std::int64_t keepBytes;
    };
    static Limit limitOf(const std::string& name);
    // For tests: another limit for one log; none puts the usual one back.
    static void setLimit(const std::string& name, std::optional<Limit> limit);
};

} // namespace utils
