/*
 * Tells which in-place naming, if any, is under way.
 */
#pragma once

namespace common::ui::components::fileList {

enum class FileListNameMode { NONE, RENAME_ITEM, CREATE_FOLDER_ITEM };

} // namespace common::ui::components::fileList
