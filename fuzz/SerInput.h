#pragma once

// One fuzz input as a tree cache file under $HOME, read in both layouts (plain and with cloud fields). A tree
// that reads must write and read back the same; a damaged file must fail with the reader's own error.
// Shared by the libFuzzer target and the replay test of the normal build.

#include "Check.h"
#include "documents/SerFile.h"
#include "documents/SerFileExtended.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace ser_fuzz {

inline bool sameTree(const utils::FileSystemItemData& a, const utils::FileSystemItemData& b) {
    if (a.type != b.type || a.fileName != b.fileName || a.filePath != b.filePath || a.date != b.date ||
        a.timestamp != b.timestamp || a.folder != b.folder || a.cloudId != b.cloudId ||
        a.cloudTimestamp != b.cloudTimestamp || a.isNew != b.isNew || a.expanded != b.expanded) {
        return false;
    }
    const auto left = a.get_children(), right = b.get_children();
    const std::size_t count = left ? left->size() : 0;
    if (count != (right ? right->size() : 0)) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if ((*left)[i]->get_parent().get() != &a || !sameTree(*(*left)[i], *(*right)[i])) return false;
    }
    return true;
}

inline std::unique_ptr<utils::SerFile> open(bool extended, const std::string& path,
                                            const utils::FileSystemItemDataPtr& root) {
    if (extended) return std::make_unique<utils::SerFileExtended>(path, root);
    return std::make_unique<utils::SerFile>(path, root);
}

inline void readTree(const std::uint8_t* data, std::size_t size) {
    using utils::FileSystemItemData;
    using utils::FileSystemItemDataType;
    const std::string home = std::getenv("HOME");
    const std::string path = home + "/fuzz-tree.ser", copy = home + "/fuzz-tree-copy.ser";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    for (const bool extended : {false, true}) {
        const auto root = FileSystemItemData::create(FileSystemItemDataType::ROOT);
        try {
            open(extended, path, root)->read();
        } catch (const std::runtime_error&) {
            continue;
        }
        open(extended, copy, root)->write();
        const auto again = FileSystemItemData::create(FileSystemItemDataType::ROOT);
        open(extended, copy, again)->read();
        FUZZ_CHECK(sameTree(*root, *again));
    }
}

} // namespace ser_fuzz
