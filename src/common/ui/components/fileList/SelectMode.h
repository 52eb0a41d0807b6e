#pragma once

namespace common::ui::components::fileList {

// NONE: no check boxes. ALL: every item has one. FILES_ONLY: files only, ticked one by one.
enum class SelectMode { NONE, ALL, FILES_ONLY };

} // namespace common::ui::components::fileList
