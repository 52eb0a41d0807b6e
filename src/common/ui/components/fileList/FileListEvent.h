#pragma once

#include "platform/Event.h"
#include "documents/FileSystemItemData.h"

namespace common::ui::components::fileList {

// What the parts of a file list report; never bubbles. `itemData` is the live record of the tree.
class FileListEvent : public platform::Event {
public:
    static constexpr const char* ITEM_SELECT = "ITEM_SELECT";
    static constexpr const char* GRID_CHANGE_FOLDER = "GRID_CHANGE_FOLDER";
    static constexpr const char* ITEM_DOUBLE_CLICK = "ITEM_DOUBLE_CLICK";
    static constexpr const char* CLOUDICON_CLICKED = "CLOUDICON_CLICKED";
    static constexpr const char* SEARCH_CANCEL = "SEARCH_CANCEL";
    static constexpr const char* ACTION_FINISHED = "ACTION_FINISHED";
    static constexpr const char* RELOAD = "RELOAD";
    static constexpr const char* CHECKED = "CHECKED";
    static constexpr const char* UNCHECKED = "UNCHECKED";

    FileListEvent(std::string type, utils::FileSystemItemDataPtr itemData)
        : Event(std::move(type)), itemData(std::move(itemData)) {}

    utils::FileSystemItemDataPtr itemData;
};

} // namespace common::ui::components::fileList
