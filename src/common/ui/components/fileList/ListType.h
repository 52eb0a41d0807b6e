#pragma once

namespace common::ui::components::fileList {

// The row kind of the tree list: STANDART (open and save dialogs), CHECK_BOX (ticking files), SIMPLE (folder chooser).
enum class ListType { STANDART, CHECK_BOX, SIMPLE };

} // namespace common::ui::components::fileList
