#include "platform/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <dirent.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::function<void(const std::string&)>& folderSyncHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

namespace fs = std::filesystem;

// The temporaries this process is writing, by name: a cleaner never takes one of them.
struct InFlight {
    std::mutex lock;
    std::multiset<std::string> names;
};
InFlight& inFlight() {
    static InFlight* const state = new InFlight;
    return *state;
}

// Notes a temporary from its creation (made under the lock, so a cleaner never sees it unnoted) to its end.
class NotedTemporary {
public:
    int create(std::string& tmp, int suffixLength) {
        std::lock_guard lock(inFlight().lock);
        const int fd = ::mkostemps(tmp.data(), suffixLength, O_CLOEXEC);
        if (fd >= 0) name_ = inFlight().names.insert(fs::path(tmp).filename().string());
        return fd;
    }
    // One made by another, noted here as well until this one ends.
    void adopt(const std::string& tmp) {
        std::lock_guard lock(inFlight().lock);
        name_ = inFlight().names.insert(fs::path(tmp).filename().string());
    }
    ~NotedTemporary() {
        if (!name_) return;
        std::lock_guard lock(inFlight().lock);
        inFlight().names.erase(*name_);
    }

private:
    std::optional<std::multiset<std::string>::iterator> name_;
};

IoResult failure(const std::string& path, const char* what, int err) {
    return {false, std::string(what) + " " + path + ": " + std::strerror(err)};
}

// A name that no folder scan for the target's extension picks up: ".<name>.XXXXXX.tmp".
std::string temporaryTemplate(const fs::path& target) {
    const std::string name = target.filename().string();
    const char* suffix = target.extension() == ".tmp" ? ".part" : ".tmp";
    return (target.parent_path() / ("." + name + ".XXXXXX" + suffix)).string();
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool setMtime(int fd, std::chrono::system_clock::time_point t) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_NOW;
    times[1].tv_sec = static_cast<time_t>(ns / 1000000000);
    times[1].tv_nsec = static_cast<long>(ns % 1000000000);
    if (times[1].tv_nsec < 0) {
        times[1].tv_nsec += 1000000000;
        times[1].tv_sec -= 1;
    }
    return ::futimens(fd, times) == 0;
}

void step(const AtomicWriteOptions& options, const char* name) {
    if (options.onStep) options.onStep(name);
}

// Fills the open temporary; returns the failing step's name, or null.
const char* fillTemporary(int fd, std::string_view bytes, mode_t mode, const AtomicWriteOptions& options) {
    if (options.onStep) {
        const std::size_t half = bytes.size() / 2;
        if (!writeAll(fd, bytes.substr(0, half))) return "Cannot write";
        step(options, AtomicStep::PART_WRITTEN);
        bytes.remove_prefix(half);
    }
    if (!writeAll(fd, bytes)) return "Cannot write";
    if (::fchmod(fd, mode) != 0) return "Cannot set the mode of";
    if (options.mtime && !setMtime(fd, *options.mtime)) return "Cannot set the time of";
    if (options.fsync && ::fsync(fd) != 0) return "Cannot flush";
    return nullptr;
}

fs::path targetOf(const std::string& path) {
    return fs::path(path).parent_path().empty() ? fs::path(".") / path : fs::path(path);
}

// The mode the target's write gives it; nothing for a folder.
std::optional<mode_t> modeFor(const fs::path& target, const AtomicWriteOptions& options) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return options.mode;
    if (S_ISDIR(st.st_mode)) return std::nullopt;
    return options.keepMode ? st.st_mode & 07777 : options.mode;
}

// The prepared temporaries not taken yet, by their target's normal form.
struct PreparedTable {
    std::mutex lock;
    std::multimap<std::string, PreparedFile*> byTarget;
};
PreparedTable& preparedTable() {
    static PreparedTable* const table = new PreparedTable;
    return *table;
}

} // namespace

// The kernel refuses a read lease exactly while a writer holds the file open.
bool openForWriting(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    // A writer opening the file in the moment the lease is held breaks it with this signal, ignored by default
    // (SIGIO would end the process); the lease goes with the descriptor at once.
    ::fcntl(fd, F_SETSIG, SIGURG);
    const bool held = ::fcntl(fd, F_SETLEASE, F_RDLCK) != 0 && errno == EAGAIN;
    ::close(fd);
    return held;
}

class PreparedFile {
public:
    ~PreparedFile() {
        bool unused = false;
        {
            std::lock_guard lock(preparedTable().lock);
            const auto [from, to] = preparedTable().byTarget.equal_range(target);
            for (auto it = from; it != to; ++it) {
                if (it->second != this) continue;
                preparedTable().byTarget.erase(it);
                break;
            }
            unused = !taken;
        }
        if (unused) removeTemporary();
        if (folder >= 0) ::close(folder);
    }
    // Whether the temporary still stands at its path: a folder above it may have moved since.
    bool atItsPath() const {
        struct stat st {};
        return ::lstat(tmp.c_str(), &st) == 0 && st.st_dev == dev && st.st_ino == ino;
    }
    // Removed through its folder, which it moved with: a folder above it may have been moved or renamed since it was
    // made, and its old path would miss it.
    void removeTemporary() const {
        if (folder < 0) return;
        const std::string name = fs::path(tmp).filename().string();
        struct stat st {};
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == dev && st.st_ino == ino)
            ::unlinkat(folder, name.c_str(), 0);
    }
    std::string target;
    std::string tmp;
    // Its folder, held open, and the file's identity in it.
    int folder = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string bytes;
    mode_t mode = 0;
    std::optional<std::chrono::system_clock::time_point> mtime;
    NotedTemporary noted;
    bool taken = false;
};

namespace {

// The temporary prepared for exactly this write, taken out of the table and noted for the writer; nothing when none.
std::optional<std::string> takePrepared(const fs::path& target, std::string_view bytes, mode_t mode,
                                        const AtomicWriteOptions& options, NotedTemporary& noted) {
    if (!options.fsync) return std::nullopt;
    std::lock_guard lock(preparedTable().lock);
    const auto [from, to] = preparedTable().byTarget.equal_range(target.lexically_normal().string());
    for (auto it = from; it != to; ++it) {
        PreparedFile& file = *it->second;
        if (file.bytes != bytes || file.mode != mode || file.mtime != options.mtime || !file.atItsPath()) continue;
        file.taken = true;
        noted.adopt(file.tmp);
        std::string tmp = file.tmp;
        preparedTable().byTarget.erase(it);
        return tmp;
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<PreparedFile> prepareFileAtomic(const std::string& path, std::string_view bytes,
                                                const AtomicWriteOptions& options) {
    if (!options.fsync) return nullptr;
    const fs::path target = targetOf(path);
    const auto mode = modeFor(target, options);
    if (!mode) return nullptr;
    auto file = std::make_shared<PreparedFile>();
    std::string tmp = temporaryTemplate(target);
    const int suffixLength = static_cast<int>(tmp.size() - tmp.rfind('.'));
    file->folder = ::open(fs::path(tmp).parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (file->folder < 0) return nullptr;
    const int fd = file->noted.create(tmp, suffixLength);
    if (fd < 0) return nullptr;
    AtomicWriteOptions filling = options;
    filling.onStep = nullptr;
    const bool filled = !fillTemporary(fd, bytes, *mode, filling);
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    if (::close(fd) != 0 || !filled || !known) {
        ::unlink(tmp.c_str());
        return nullptr;
    }
    // Made in the folder held, not one moved there in the meantime.
    struct stat there {};
    const std::string name = fs::path(tmp).filename().string();
    if (::fstatat(file->folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 || there.st_dev != st.st_dev ||
        there.st_ino != st.st_ino) {
        ::unlink(tmp.c_str());
        return nullptr;
    }
    file->dev = st.st_dev;
    file->ino = st.st_ino;
    file->target = target.lexically_normal().string();
    file->tmp = std::move(tmp);
    file->bytes = std::string(bytes);
    file->mode = *mode;
    file->mtime = options.mtime;
    std::lock_guard lock(preparedTable().lock);
    preparedTable().byTarget.emplace(file->target, file.get());
    return file;
}

IoResult writeFileAtomic(const std::string& path, std::string_view bytes, const AtomicWriteOptions& options) {
    const fs::path target = targetOf(path);
    const auto mode = modeFor(target, options);
    if (!mode) return failure(path, "Cannot replace", EISDIR);
    NotedTemporary noted;
    const char* failedStep = nullptr;
    int err = 0;
    std::string tmp;
    if (auto prepared = takePrepared(target, bytes, *mode, options, noted)) {
        tmp = std::move(*prepared);
        step(options, AtomicStep::PART_WRITTEN);
    } else {
        tmp = temporaryTemplate(target);
        const int suffixLength = static_cast<int>(tmp.size() - tmp.rfind('.'));
        const int fd = noted.create(tmp, suffixLength);
        if (fd < 0) return failure(path, "Cannot create a temporary file for", errno);
        failedStep = fillTemporary(fd, bytes, *mode, options);
        err = errno;
        if (::close(fd) != 0 && !failedStep) {
            failedStep = "Cannot write";
            err = errno;
        }
    }
    if (!failedStep) step(options, AtomicStep::FLUSHED);
    const auto changed = [&] {
        ::unlink(tmp.c_str());
        return IoResult{false, "Changed while it was written: " + path};
    };
    if (!failedStep && options.stillWanted && !options.stillWanted(target.string())) return changed();
    bool swapped = false;
    if (!failedStep && options.stillWanted) {
        swapped = ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
        // No target (or a file system without swaps): a plain rename.
        if (!swapped && errno != ENOENT && errno != EINVAL && errno != ENOSYS) {
            failedStep = "Cannot replace";
            err = errno;
        }
    }
    // Asked first whether a writer still holds it, then for its time: a writer done before that look left its time.
    if (swapped && (openForWriting(tmp) || !options.stillWanted(tmp))) {
        // Saved since the first look, or being saved: the saved file goes back over the new one.
        // Flushed as well: a power cut must not bring back the swap, which leaves the save under the temporary name.
        if (::rename(tmp.c_str(), target.c_str()) == 0) {
            if (options.fsync) syncFolder(target.parent_path().string());
            return {false, "Changed while it was written: " + path};
        }
        // The temporary now holds the save: it stays, the only copy of those bytes.
        return failure(path, "Cannot put back a save into", errno);
    }
    if (!swapped && !failedStep && ::rename(tmp.c_str(), target.c_str()) != 0) {
        failedStep = "Cannot replace";
        err = errno;
    }
    if (failedStep) {
        ::unlink(tmp.c_str());
        return failure(path, failedStep, err);
    }
    // The file replaced, where the swap put it.
    if (swapped) ::unlink(tmp.c_str());
    step(options, AtomicStep::REPLACED);
    // The file is in place; a folder that cannot be flushed only weakens durability.
    if (options.fsync) syncFolder(target.parent_path().string());
    return {};
}

bool syncFolder(const std::string& folder) {
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    const bool synced = ::fsync(dfd) == 0;
    ::close(dfd);
    if (synced && folderSyncHook()) folderSyncHook()(folder);
    return synced;
}

void setFolderSyncHook(std::function<void(const std::string& folder)> hook) { folderSyncHook() = std::move(hook); }

std::optional<std::string> atomicTemporaryTarget(std::string_view name) {
    // "." + target + "." + six letters or digits (mkstemp's) + ".tmp" or ".part".
    for (const std::string_view suffix : {std::string_view(".tmp"), std::string_view(".part")}) {
        if (!name.ends_with(suffix) || name.size() < 1 + 1 + 1 + 6 + suffix.size() || name.front() != '.') continue;
        const std::string_view random = name.substr(name.size() - suffix.size() - 6, 6);
        if (name[name.size() - suffix.size() - 7] != '.') continue;
        if (!std::all_of(random.begin(), random.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            continue;
        std::string target(name.substr(1, name.size() - suffix.size() - 8));
        if (target.empty()) continue;
        // A target ending in ".tmp" takes ".part"; every other target ".tmp".
        if ((suffix == ".part") != target.ends_with(".tmp")) continue;
        return target;
    }
    return std::nullopt;
}

std::vector<std::string> removeStaleTemporaries(const std::string& folder,
                                                const std::function<bool(std::string_view target)>& owned) {
    std::vector<std::string> removed;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return removed;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const auto target = atomicTemporaryTarget(name);
        if (target && owned(*target)) names.push_back(name);
    }
    ::closedir(dir);
    for (const auto& name : names) {
        const std::string path = (fs::path(folder) / name).string();
        std::lock_guard lock(inFlight().lock);
        if (inFlight().names.contains(name)) continue;
        struct stat st {};
        // Only a plain file: a folder or a link of that name is someone else's.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) removed.push_back(name);
    }
    return removed;
}

} // namespace platform
