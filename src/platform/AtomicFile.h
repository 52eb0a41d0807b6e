#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct AtomicWriteOptions {
    bool fsync = true;    // the file before the rename, then its folder
    bool keepMode = true; // an existing target keeps its permission bits
    mode_t mode = 0644;   // for a new file, or for every file when keepMode is off
    std::optional<std::chrono::system_clock::time_point> mtime = std::nullopt;
    // Asked once the temporary is written and flushed, with the target's path, just before the replacement: false
    // leaves the target as it is (a writer that does not wait for the file's lock may have saved it meanwhile). With
    // it the replacement swaps the two files, and the file replaced is asked about once more where the swap put it
    // (a save that landed between the first look and the swap): false puts it back, as does a writer still holding
    // it open (an editor saving in place would write into the file replaced).
    std::function<bool(const std::string& at)> stillWanted = nullptr;
    // Told each step of the write as it ends (the AtomicStep names below); tests end a process there.
    std::function<void(const char* step)> onStep = nullptr;
};

namespace AtomicStep {
inline constexpr const char* PART_WRITTEN = "part-written";  // half the bytes are in the temporary
inline constexpr const char* FLUSHED = "flushed";            // the temporary is whole and flushed
inline constexpr const char* REPLACED = "replaced";          // renamed over the target
} // namespace AtomicStep

struct IoResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
};

// The one way files are replaced: a hidden temporary beside the target, then a rename over it. On failure the
// target is untouched and the temporary removed.
IoResult writeFileAtomic(const std::string& path, std::string_view bytes, const AtomicWriteOptions& options = {});

// A temporary filled and flushed ahead, for a write whose bytes are known before its turn: writeFileAtomic of the
// same target, bytes, time and mode takes it instead of writing one of its own (and still reports the part-written
// and flushed steps, at its own turn). One not taken is removed when its last holder lets it go; null when the
// temporary could not be made. Only for writes that flush (options.fsync).
class PreparedFile;
std::shared_ptr<PreparedFile> prepareFileAtomic(const std::string& path, std::string_view bytes,
                                                const AtomicWriteOptions& options = {});

// Whether a writer, of this process or another, holds the file open: an editor that saves in place writes through
// that open file, and its bytes would go with the file once it is replaced or removed. Programs that only read it do
// not count. Where that cannot be known (a file system without leases, a file of another owner): false.
bool openForWriting(const std::string& path);

// Flushes a folder's entries (what was made, renamed or removed in it) to the disk, so that a power cut keeps them.
// False when it could not be flushed; durability is then only weaker.
bool syncFolder(const std::string& folder);
// Tests see every folder flush (the folder's path) through the hook; an empty hook sets none.
void setFolderSyncHook(std::function<void(const std::string& folder)> hook);

// The target's name of a temporary writeFileAtomic makes (".<name>.XXXXXX.tmp"), nothing for any other name.
std::optional<std::string> atomicTemporaryTarget(std::string_view name);
// Removes from `folder` (not below it) the temporaries a write cut short left behind, for the targets `owned`
// accepts. A temporary a write of this process is still filling is never taken: writeFileAtomic notes each one
// from its creation to its rename or removal. Returns the names removed.
std::vector<std::string> removeStaleTemporaries(const std::string& folder,
                                                const std::function<bool(std::string_view target)>& owned);

} // namespace platform
