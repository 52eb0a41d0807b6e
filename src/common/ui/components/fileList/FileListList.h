/*
 * Declares the list view whose rows are made when it is created. The protected constructor only
 * stores its arguments; create adds the rows, places the list in the scroll container and starts
 * their initialisation. The item vector and the container are shared with the caller, so rows
 * added here show up there too, and clear takes the list out of the container again.
 */
#pragma once

#include "common/ui/components/fileList/FileListItemsController.h"
#include "common/ui/components/fileList/IFileListContent.h"
#include "common/ui/components/fileList/ListType.h"
#include "platform/Sprite.h"
#include "documentstore/FileSystemInterface.h"

#include <memory>
#include <vector>

namespace common::ui::components {
class ScrollContainer;
}

namespace common::ui::components::fileList {

class FileListAssets;
class FileListSearch;
using ItemViews = std::vector<std::shared_ptr<FileListItemBase>>;

// The tree list: one row per shown record in pre-order, 27 px deeper per level, collapsed folders' contents left
// out; while a search text is set, a flat list of the matches. Rebuilt whole on every change.
class FileListList : public platform::Sprite, public IFileListContent {
    PLATFORM_CLASS(FileListList)

    static constexpr const char* EXPAND = "listExpand";
    // Sent by keyboardHandler on the list itself, without naming the row.
    static constexpr const char* COLLAPSE = "listCollapse";
    static constexpr double INDENT = 27;

    // items and scrollContainer must not be null, as they are used unchecked; search may be, which
    // shows all records and turns row dragging off.
    static std::shared_ptr<FileListList> create(ListType listType, const utils::FileSystemItemDataPtr& rootItemData,
                                                std::shared_ptr<ItemViews> items,
                                                std::shared_ptr<ScrollContainer> scrollContainer,
                                                std::shared_ptr<FileListAssets> assets,
                                                std::shared_ptr<utils::FileSystemInterface> fileSystem,
                                                double boxWidth, std::shared_ptr<FileListSearch> search);

    platform::EventDispatcher& dispatcher() override { return *this; }
    void keyboardHandler(int keyCode, FileListItemBase& item) override;
    void clear() override;
    void startMoving() override;
    void stopMoving() override;

protected:
    FileListList(ListType listType, std::shared_ptr<ItemViews> items, std::shared_ptr<ScrollContainer> scrollContainer,
                 std::shared_ptr<FileListAssets> assets, std::shared_ptr<utils::FileSystemInterface> fileSystem,
                 double boxWidth, std::shared_ptr<FileListSearch> search);

private:
    // searching is worked out once in create and handed down the recursion unchanged.
    void createListItems(const utils::FileSystemItemDataPtr& item, double indentX, bool searching);
    void appendItem(const utils::FileSystemItemDataPtr& item, double indentX);
    void moveSelection(FileListItemBase& item, int step);

    ListType _listType;
    // Held by value, so its queue and its listeners end with the list.
    FileListItemsController _itemsController;
    std::shared_ptr<ItemViews> _items;
    std::shared_ptr<ScrollContainer> _scrollContainer;
    std::shared_ptr<FileListAssets> _assets;
    std::shared_ptr<utils::FileSystemInterface> _fileSystem;
    double _boxWidth;
    std::shared_ptr<FileListSearch> _search;
    // Where the next row goes: the sum of the row heights so far.
    double _nextY = 0;
};

} // namespace common::ui::components::fileList
