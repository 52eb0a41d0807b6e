/*
 * Gives file lists two sort keys and two sort directions.
 */
#pragma once

namespace common::ui::components::fileList {

enum class FileListSortBy { NAME, DATE };
enum class FileListSortOrder { ASC, DESC };

} // namespace common::ui::components::fileList
