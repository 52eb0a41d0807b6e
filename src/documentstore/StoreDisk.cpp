/*
 * Wraps POSIX directory, stat and rename calls for code that works on full paths. Calls that must
 * succeed go through one thrower that turns errno into an exception, while the yes/no tests answer
 * false on any stat failure. Renames and folder creation finish by syncing the parent folders they
 * changed. No state is kept between calls, so a test's answer can be outdated by the time the
 * caller acts on it.
 */
#include "documentstore/StoreDisk.h"

#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace utils {

// Reads errno as it stands, so call it before anything else can change it.
void StoreDisk::fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

std::vector<std::string> StoreDisk::readEntries(const std::string& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) fail(folder);
    std::vector<std::string> names;
    for (;;) {
        // readdir returns null both at the end and on failure; only an errno cleared before each
        // call tells the two apart after the loop.
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) break;
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    if (errno != 0) fail(folder);
    return names;
}

std::vector<StoreDisk::StatedEntry> StoreDisk::readStatedEntries(const std::string& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) fail(folder);
    const int fd = ::dirfd(dir.get());
    std::vector<StatedEntry> entries;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) break;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        StatedEntry stated{name};
        struct stat st {};
        // A link fails this test and is statted again through its target: it gets the target's
        // time but is not marked as a real directory, even when it points to one. A dangling link
        // ends with ENOENT in its own entry, and the listing goes on.
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(st.st_mode)) {
            stated.realDirectory = S_ISDIR(st.st_mode);
            stated.modificationTime = st.st_mtim.tv_sec;
        } else if (::fstatat(fd, name, &st, 0) == 0) {
            stated.modificationTime = st.st_mtim.tv_sec;
        } else {
            stated.error = errno;
        }
        entries.push_back(std::move(stated));
    }
    if (errno != 0) fail(folder);
    return entries;
}

bool StoreDisk::isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool StoreDisk::isRealDirectory(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Does not follow links, so a dangling link still counts as occupying its name.
bool StoreDisk::exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::int64_t StoreDisk::modificationTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) fail(path);
    return st.st_mtim.tv_sec;
}

namespace {

// Examples: "/a/b" gives "/a", "a//b" gives "a", "/b" gives "/" and a bare "b" gives ".".
std::string parentFolder(const std::string& path) {
    const auto slash = path.find_last_not_of('/', path.rfind('/'));
    if (path.rfind('/') == std::string::npos) return ".";
    return slash == std::string::npos ? "/" : path.substr(0, slash + 1);
}

void renameInPlace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    // Only EINVAL leads to the fallback; an occupied target, for instance, throws here with
    // EEXIST.
    if (errno != EINVAL) StoreDisk::fail(from + " -> " + to);
    // The file system has no no-replace rename: a file is linked (which never replaces), a folder tested first.
    if (!StoreDisk::isRealDirectory(from)) {
        if (::link(from.c_str(), to.c_str()) != 0) StoreDisk::fail(from + " -> " + to);
        if (::unlink(from.c_str()) != 0) {
            // The undoing unlink may overwrite errno, so the first cause is kept for the message.
            const int cause = errno;
            ::unlink(to.c_str());
            errno = cause;
            StoreDisk::fail(from);
        }
        return;
    }
    if (StoreDisk::exists(to)) {
        errno = EEXIST;
        StoreDisk::fail(to);
    }
    if (::rename(from.c_str(), to.c_str()) != 0) StoreDisk::fail(from + " -> " + to);
}

} // namespace

void StoreDisk::renameNoReplace(const std::string& from, const std::string& to) {
    renameInPlace(from, to);
    // The new entry first: a cut between the two flushes leaves the item at both names, never at neither.
    const std::string fromFolder = parentFolder(from), toFolder = parentFolder(to);
    platform::syncFolder(toFolder);
    if (fromFolder != toFolder) platform::syncFolder(fromFolder);
}

void StoreDisk::makeFolders(const std::string& folder) {
    // With a trailing slash, parentFolder("/a/b/") would yield "/a/b", the folder itself. A path
    // of slashes alone trims to empty and returns.
    const std::string path = folder.substr(0, folder.find_last_not_of('/') + 1);
    if (path.empty() || isDirectory(path)) return;
    const std::string parent = parentFolder(path);
    if (parent != path) makeFolders(parent);
    // Another thread or process may create the folder after the test above; that counts as success
    // only if a directory now stands there.
    if (::mkdir(path.c_str(), 0777) != 0 && !(errno == EEXIST && isDirectory(path))) fail(path);
    platform::syncFolder(parent);
}

void StoreDisk::syncParent(const std::string& path) { platform::syncFolder(parentFolder(path)); }

std::string StoreDisk::lower(const std::string& text) {
    // ASCII text, as most names are, lowers byte by byte just as the Unicode rules lower it.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c > 0 && c < 0x80; })) {
        std::string lowered = text;
        for (char& c : lowered)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return lowered;
    }
    std::unique_ptr<gchar, void (*)(gpointer)> lowered(g_utf8_strdown(text.data(), gssize(text.size())), g_free);
    return lowered ? std::string(lowered.get()) : text;
}

bool StoreDisk::endsWith(const std::string& text, const std::string& suffix) {
    // The size test comes first because the unsigned subtraction would wrap for a suffix longer
    // than the text.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace utils
