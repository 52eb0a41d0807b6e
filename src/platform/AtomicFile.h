#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct AtomicWriteOptions {
    bool fsync = true;    // the file before the rename, then its folder
    bool keepMode = true; // an existing target keeps its permission bits
    mode_t mode = 0644;   // for a new file, or for every file when keepMode is off
    std::optional<std::chrono::system_clock::time_point> mtime = std::nullopt;
    // Asked once the temporary is written and flushed, just before the rename: false leaves the target as it is
    // (a writer that does not wait for the file's lock may have saved it meanwhile).
    std::function<bool()> stillWanted = nullptr;
};

struct IoResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
};

// The one way files are replaced: a hidden temporary beside the target, then a rename over it. On failure the
// target is untouched and the temporary removed.
IoResult writeFileAtomic(const std::string& path, std::string_view bytes, const AtomicWriteOptions& options = {});

} // namespace platform
