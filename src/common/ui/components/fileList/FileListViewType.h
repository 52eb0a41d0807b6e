#pragma once

#include <optional>
#include <string>

namespace common::ui::components::fileList {

enum class FileListViewType { LIST = 0, GRID = 1 };

inline std::string toString(FileListViewType type) { return type == FileListViewType::LIST ? "list" : "grid"; }
// Exactly "list" gives LIST; anything else, or nothing, GRID.
inline FileListViewType viewTypeFromString(const std::optional<std::string>& text) {
    return text && *text == "list" ? FileListViewType::LIST : FileListViewType::GRID;
}

} // namespace common::ui::components::fileList
