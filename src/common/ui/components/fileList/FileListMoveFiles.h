#pragma once

#include "common/ui/components/fileList/FileListDataSource.h"
#include "common/ui/components/fileList/FileListSelect.h"

#include <memory>
#include <optional>
#include <string>

namespace common::ui::components {
class ScrollContainer;
}

namespace common::ui::components::fileList {

// Drag-and-drop moving inside one file list: the folder under the centre of the drag image is the target (by
// selecting it), the drop moves through the store, and the list scrolls towards an image held past its edge by a
// tenth of the remaining distance a frame. Also the move of one item by path, used by "Move To".
class FileListMoveFiles : public platform::Trackable {
public:
    FileListMoveFiles(std::shared_ptr<FileListDataSource> source, std::shared_ptr<ScrollContainer> scrollContainer,
                      std::shared_ptr<FileListSelect> select, std::shared_ptr<ItemViews> items);
    ~FileListMoveFiles();
    FileListMoveFiles(const FileListMoveFiles&) = delete;
    FileListMoveFiles& operator=(const FileListMoveFiles&) = delete;

    // Hears the rows' events on the view (see FileListSelect::listenContent).
    void listenContent(platform::EventDispatcher* view);
    void unlistenContent(platform::EventDispatcher* view);
    // True when the store moved the item.
    bool moveItemInternal(const std::optional<std::string>& fromPath, const std::optional<std::string>& toPath,
                          bool batch = false);
    static std::string getItemName(const std::string& path);
    // The library's sessions name their drills by path: after the coach renamed or moved a drill or a folder of the
    // drills store, they follow it (after the caller's batch, when it holds one).
    static void sessionsFollow(const utils::FileSystemInterface& store, const std::string& from, const std::string& to,
                               bool batched);
    // Shows the notice that ready-made items are read-only.
    static void onVirtualItemEdit();

private:
    void dragHandler(platform::Event& event);
    void endDragHandler(platform::Event& event);
    void cancelDragHandler();
    void rowCancelDragHandler(platform::Event& event);
    void scrollEnterFrameHandler(platform::Event& event);
    static bool insideOf(const utils::FileSystemItemDataPtr& item, const utils::FileSystemItemDataPtr& dragged);

    std::shared_ptr<FileListDataSource> _source;
    std::shared_ptr<ScrollContainer> _scrollContainer;
    std::shared_ptr<FileListSelect> _select;
    std::shared_ptr<ItemViews> _items;
    std::shared_ptr<FileListItemBase> _scrollTarget;
};

} // namespace common::ui::components::fileList
