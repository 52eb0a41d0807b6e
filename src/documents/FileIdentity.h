#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace utils {

// Which file stands at a path: another writer that replaces or changes it leaves a different identity.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileIdentity& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
    static FileIdentity of(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim}; }
    // None when nothing is there (or it cannot be told).
    static std::optional<FileIdentity> of(const std::string& path) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return std::nullopt;
        return of(st);
    }
};

} // namespace utils
