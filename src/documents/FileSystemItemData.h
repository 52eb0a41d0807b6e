#pragma once

#include "documents/FileSystemItemDataType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace utils {

struct FileSystemItemData;
using FileSystemItemDataPtr = std::shared_ptr<FileSystemItemData>;
using FileSystemItemList = std::vector<FileSystemItemDataPtr>;

// One file, folder, cloud entry, ready-made entry or store root, shared by every holder (trees, file lists, caches).
// Times are whole seconds since 1970 (UTC), -1 when unknown.
struct FileSystemItemData {
    // A record of the given kind with every other field at its "nothing known" value.
    static FileSystemItemDataPtr create(FileSystemItemDataType type, std::string fileName = {},
                                        std::string filePath = {}, bool folder = false);
    // "%e %b %Y" in local time: the day right-aligned in two characters, the English month abbreviation.
    static std::string formatDate(std::int64_t seconds);

    // Null: never listed; empty: listed and empty. Lists are complete before they are set and never changed after
    // being shared with another thread, so a reader on any thread sees the old list or the whole new one.
    std::shared_ptr<FileSystemItemList> get_children() const { return std::atomic_load(&children); }
    void set_children(std::shared_ptr<FileSystemItemList> list) { std::atomic_store(&children, std::move(list)); }
    FileSystemItemDataPtr get_parent() const { return parent.lock(); }

    std::string fileName;
    std::string filePath;
    FileSystemItemDataType type = FileSystemItemDataType::LOCAL;
    bool folder = false;
    std::shared_ptr<FileSystemItemList> children;
    std::weak_ptr<FileSystemItemData> parent;
    std::int64_t timestamp = -1;
    std::int64_t cloudTimestamp = -1;
    std::int64_t cloudId = -1;
    // A queued download: the document's exact time (nanoseconds) when the download was decided; -1 when unknown.
    std::int64_t modifiedNanos = -1;
    bool isNew = false;
    bool expanded = false;
    bool checked = false;
    std::optional<std::string> date;
};

} // namespace utils
