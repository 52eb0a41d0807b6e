#pragma once

#include "platform/Event.h"
#include "documents/FileSystemItemData.h"

namespace common::ui::components::fileList {

// "update": the tree changed (no item); "updateIcon": the cloud state of `item` changed.
class FileListDataSourceEvent : public platform::Event {
public:
    static constexpr const char* UPDATE = "update";
    static constexpr const char* UPDATE_ICON = "updateIcon";

    FileListDataSourceEvent(std::string type, utils::FileSystemItemDataPtr item, bool bubbles = false,
                            bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), item(std::move(item)) {}

    utils::FileSystemItemDataPtr item;
};

} // namespace common::ui::components::fileList
