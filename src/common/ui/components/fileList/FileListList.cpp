/*
 * Turns a tree of records into a column of rows and answers keyboard moves between them. create
 * walks the records, and each row it accepts goes to three places: the display children, the item
 * vector handed to create, and the queue of the items controller, which initialises it later. Once
 * the rows are stacked, the list becomes the scroll container's content and the controller starts.
 * clear stops the controller, disposes the rows and empties the container.
 */
#include "common/ui/components/fileList/FileListList.h"

#include "common/ui/components/ScrollContainer.h"
#include "common/ui/components/fileList/FileListItemList.h"
#include "common/ui/components/fileList/FileListSearch.h"

namespace common::ui::components::fileList {

std::shared_ptr<FileListList> FileListList::create(ListType listType, const utils::FileSystemItemDataPtr& rootItemData,
                                                   std::shared_ptr<ItemViews> items,
                                                   std::shared_ptr<ScrollContainer> scrollContainer,
                                                   std::shared_ptr<FileListAssets> assets,
                                                   std::shared_ptr<utils::FileSystemInterface> fileSystem,
                                                   double boxWidth, std::shared_ptr<FileListSearch> search) {
    std::shared_ptr<FileListList> list(new FileListList(listType, std::move(items), std::move(scrollContainer),
                                                        std::move(assets), std::move(fileSystem), boxWidth,
                                                        std::move(search)));
    const bool searching = list->_search && list->_search->get_search();
    list->createListItems(rootItemData, 0, searching);
    // The controller measures rows against the scroll container, so the list has to be its content
    // before start.
    list->_scrollContainer->set_content(list);
    list->_itemsController.start(list->_scrollContainer);
    return list;
}

FileListList::FileListList(ListType listType, std::shared_ptr<ItemViews> items,
                           std::shared_ptr<ScrollContainer> scrollContainer, std::shared_ptr<FileListAssets> assets,
                           std::shared_ptr<utils::FileSystemInterface> fileSystem, double boxWidth,
                           std::shared_ptr<FileListSearch> search)
    : _listType(listType), _items(std::move(items)), _scrollContainer(std::move(scrollContainer)),
      _assets(std::move(assets)), _fileSystem(std::move(fileSystem)), _boxWidth(boxWidth), _search(std::move(search)) {}

void FileListList::createListItems(const utils::FileSystemItemDataPtr& item, double indentX, bool searching) {
    const auto children = item->get_children();
    if (!children) return;
    for (const auto& child : *children) {
        // A folder that fails the match is still descended into, since records below it may match.
        if (!_search || _search->searchMatch(*child)) appendItem(child, indentX);
        if (child->folder && child->get_children()) {
            // A search looks into collapsed folders too and puts its matches at indent 0;
            // otherwise only expanded folders open, with levels at 0, 27, 54 and so on.
            if (searching)
                createListItems(child, 0, true);
            else if (child->expanded)
                createListItems(child, indentX + INDENT, false);
        }
    }
}

void FileListList::appendItem(const utils::FileSystemItemDataPtr& item, double indentX) {
    const bool fixedFileSearch = _search && _search->fixedFileSearch;
    // Rows drag only in a list that has a search part and no search text.
    const bool allowMove = _search && !_search->get_search();
    std::shared_ptr<FileListItemBase> row;
    switch (_listType) {
    case ListType::CHECK_BOX:
        row = FileListItemListCheckBox::create(_assets, _fileSystem, _boxWidth, fixedFileSearch, item, indentX, allowMove);
        break;
    case ListType::SIMPLE:
        row = FileListItemListSimple::create(_assets, _fileSystem, _boxWidth, fixedFileSearch, item, indentX, allowMove);
        break;
    default:
        row = FileListItemList::create(_assets, _fileSystem, _boxWidth, fixedFileSearch, item, indentX, allowMove);
    }
    // Rows stack where the ones above end; measuring the whole list per row would cost n² on long trees. Measured
    // once placed in the list, a row keeps its bounds for the list's own measuring.
    addChild(row);
    // Rows 40 high land at 0, 40, 80; _nextY always holds the bottom edge of the column so far.
    row->setY(_nextY);
    _nextY += row->height();
    _items->push_back(row);
    _itemsController.add(row);
}

// Folding isn't done here: the event carries only its type, and a listener has to act on it. Codes
// 37 and 39 do nothing on a row that is no folder.
void FileListList::keyboardHandler(int keyCode, FileListItemBase& item) {
    switch (keyCode) {
    case 32: item.switchCheckBox(); break;
    case 37:
        if (item.itemData->folder) dispatchEvent(platform::Event(COLLAPSE));
        break;
    case 39:
        if (item.itemData->folder) dispatchEvent(platform::Event(EXPAND));
        break;
    case 38: moveSelection(item, -1); break;
    case 40: moveSelection(item, 1); break;
    default: break;
    }
}

// Steps through the display children without wrapping: of 5 rows, index 4 with step 1 gives 5 and
// stops. A row that has no name field or isn't in this list is ignored.
void FileListList::moveSelection(FileListItemBase& item, int step) {
    const int index = getChildIndex(item.sharedAs<platform::DisplayObject>());
    if (index < 0 || !item.itemNameTextField) return;
    const int next = index + step;
    if (next < 0 || next >= numChildren()) return;
    auto neighbour = std::dynamic_pointer_cast<FileListItemBase>(getChildAt(next));
    if (!neighbour || neighbour->selected()) return;
    neighbour->select();
}

void FileListList::clear() {
    // Stops first, so no frame or scroll change can initialise a row after its dispose.
    _itemsController.stop(_scrollContainer);
    for (const auto& row : *_items) row->dispose();
    _scrollContainer->set_content(nullptr);
    // The view is dropped with its items: detaching them one by one from the front would cost n² on long lists.
}

void FileListList::startMoving() { _itemsController.pause(); }

// Starting again initialises the rows now in view and lets the frames go on with whatever is still
// queued.
void FileListList::stopMoving() { _itemsController.start(_scrollContainer); }

} // namespace common::ui::components::fileList
