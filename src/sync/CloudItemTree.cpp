#include "sync/CloudItemTree.h"

namespace utils::tree {

FileSystemItemDataPtr CloudItems::find(const std::string& path) const {
    const auto found = _items.find(path);
    return found == _items.end() ? nullptr : found->second;
}

bool CloudItems::add(const FileSystemItemDataPtr& item) { return _items.emplace(item->filePath, item).second; }

void CloudItems::remove(const std::string& path) {
    const auto found = _items.find(path);
    if (found == _items.end()) return;
    if (found->second->folder) {
        // The separator is part of the prefix: a/b takes a/b/c with it but not a/bc.
        const std::string prefix = found->second->filePath + "/";
        for (auto it = _items.begin(); it != _items.end();) {
            if (it->second->filePath.starts_with(prefix)) it = _items.erase(it);
            else ++it;
        }
    }
    _items.erase(path);
}

} // namespace utils::tree
