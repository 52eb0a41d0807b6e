#pragma once

#include "documents/FileSystemItemData.h"

#include <map>
#include <string>

namespace utils::tree {

// What a session knows of the cloud's items, by path relative to the root: filled from cloud folder listings along
// the paths the session asks about, emptied at every session's start. A path holds at most one record, the one
// added first.
class CloudItems {
public:
    using Map = std::map<std::string, FileSystemItemDataPtr>;

    void clear() { _items.clear(); }
    bool empty() const { return _items.empty(); }
    bool contains(const std::string& path) const { return _items.contains(path); }
    // The record at the path; null when the tree has none.
    FileSystemItemDataPtr find(const std::string& path) const;
    // False, and the tree unchanged, when the path already has a record.
    bool add(const FileSystemItemDataPtr& item);
    // The path's record, and everything under it when it is a folder; a path not held changes nothing.
    void remove(const std::string& path);

    Map::const_iterator begin() const { return _items.begin(); }
    Map::const_iterator end() const { return _items.end(); }

private:
    Map _items;
};

} // namespace utils::tree
