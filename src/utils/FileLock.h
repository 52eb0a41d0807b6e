#pragma once

#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace utils {

// Holds the process-wide, re-entrant lock of one or more files, keyed by the normalised absolute path. It is the
// innermost lock: hold it only around one file's check-and-replace, stamp, rename or delete, and take no other
// lock while holding it. Several files are locked in key order, so two holders never wait on each other.
class FileLock {
public:
    explicit FileLock(std::string_view path) : FileLock({path}) {}
    FileLock(std::initializer_list<std::string_view> paths);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The absolute, lexically normalised form of a path.
    static std::string key(std::string_view path);

private:
    std::vector<std::shared_ptr<std::recursive_mutex>> held_;
};

} // namespace utils
