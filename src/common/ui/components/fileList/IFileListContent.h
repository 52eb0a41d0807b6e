#pragma once

#include <memory>

namespace platform {
class EventDispatcher;
}

namespace common::ui::components::fileList {

class FileListItemBase;

// What the file-list box asks of whichever view it shows (tree list or grid). The view is also an event dispatcher.
class IFileListContent {
public:
    virtual ~IFileListContent() = default;
    virtual platform::EventDispatcher& dispatcher() = 0;
    // A key pressed while the list has focus, with the selected item.
    virtual void keyboardHandler(int keyCode, FileListItemBase& item) = 0;
    virtual void clear() = 0;
    virtual void startMoving() = 0;
    virtual void stopMoving() = 0;
};

} // namespace common::ui::components::fileList
