#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace utils {

// The disk steps the document stores share. Failures throw std::runtime_error with the system's reason.
class StoreDisk {
public:
    // Every entry name but "." and "..", hidden ones included, in the order the system gives them.
    static std::vector<std::string> readEntries(const std::string& folder);
    // An entry of a folder with what a listing needs of its status, taken relative to the open folder.
    struct StatedEntry {
        std::string name;
        bool realDirectory = false;  // isRealDirectory
        std::int64_t modificationTime = -1;  // modificationTime, followed through a link
        int error = 0;  // the errno of a modification time that could not be read
    };
    // readEntries, each entry with its status: one call for an entry that is not a link.
    static std::vector<StatedEntry> readStatedEntries(const std::string& folder);
    // Follows links.
    static bool isDirectory(const std::string& path);
    // A folder that is not a symbolic link: walks never descend into linked folders.
    static bool isRealDirectory(const std::string& path);
    static bool exists(const std::string& path);
    // Modification time in whole seconds.
    static std::int64_t modificationTime(const std::string& path);
    // Renames without ever replacing what is at `to` (EEXIST otherwise). Both folders are flushed before it returns:
    // the journal may record the new place next, and a power cut must not take the item back to the old one.
    static void renameNoReplace(const std::string& from, const std::string& to);
    // Makes the folder `path` and the missing ones above it, each flushed into its parent as it is made, so that a
    // power cut never takes a folder (and what is saved into it) that was reported made. Nothing when it stands.
    static void makeFolders(const std::string& path);
    // Flushes the entries of the folder holding `path`: what was made, renamed or removed there survives a power cut.
    static void syncParent(const std::string& path);
    // Unicode lower case.
    static std::string lower(const std::string& text);
    static bool endsWith(const std::string& text, const std::string& suffix);
    // The system error text for errno, with the path it concerns.
    [[noreturn]] static void fail(const std::string& what);
};

} // namespace utils
