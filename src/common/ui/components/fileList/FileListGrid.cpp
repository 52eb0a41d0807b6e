/*
 * Fills a scroll container with a grid of tiles, showing one folder's children or, while a search
 * is on, the matches from the whole subtree below it. Creation turns records into tiles, places
 * them by index, hands the view to the scroll container and then starts the items controller. The
 * tile list is shared with the caller, and its order decides where a tile sits. Arrow keys find
 * the next tile by comparing coordinates, so they depend on the layout having run.
 */
#include "common/ui/components/fileList/FileListGrid.h"

#include "common/ui/components/ScrollContainer.h"
#include "common/ui/components/fileList/FileListItemGrid.h"
#include "common/ui/components/fileList/FileListSearch.h"

#include <cmath>

namespace common::ui::components::fileList {

using utils::FileSystemItemDataType;

std::shared_ptr<FileListGrid> FileListGrid::create(const std::optional<std::string>& gridFolder,
                                                   const utils::FileSystemItemDataPtr& folder,
                                                   std::shared_ptr<ItemViews> items,
                                                   std::shared_ptr<ScrollContainer> scrollContainer,
                                                   std::shared_ptr<FileListAssets> assets,
                                                   std::shared_ptr<utils::FileSystemInterface> fileSystem,
                                                   double boxWidth, std::shared_ptr<FileListSearch> search) {
    // An absent gridFolder is handled like an empty one, so createGridItems adds no ".." tile.
    std::shared_ptr<FileListGrid> grid(new FileListGrid(gridFolder.value_or(""), std::move(items),
                                                        std::move(scrollContainer), std::move(assets),
                                                        std::move(fileSystem), boxWidth, std::move(search)));
    // An active search makes the walk recursive; otherwise only direct children get tiles.
    grid->createGridItems(folder, grid->_search && grid->_search->get_search());
    grid->layOut();
    grid->setX(1);
    grid->setY(1);
    grid->_scrollContainer->set_content(grid);
    grid->_itemsController.start(grid->_scrollContainer);
    return grid;
}

FileListGrid::FileListGrid(std::string gridFolder, std::shared_ptr<ItemViews> items,
                           std::shared_ptr<ScrollContainer> scrollContainer, std::shared_ptr<FileListAssets> assets,
                           std::shared_ptr<utils::FileSystemInterface> fileSystem, double boxWidth,
                           std::shared_ptr<FileListSearch> search)
    : _gridFolder(std::move(gridFolder)), _items(std::move(items)), _scrollContainer(std::move(scrollContainer)),
      _assets(std::move(assets)), _fileSystem(std::move(fileSystem)), _boxWidth(boxWidth), _search(std::move(search)) {}

// Builds a stand-alone folder record for the ".." tile. It is not added to any children list here,
// but it is given the list passed in.
utils::FileSystemItemDataPtr FileListGrid::createFolderItemData(FileSystemItemDataType type, std::string filePath,
                                                                std::string fileName, std::int64_t timestamp,
                                                                std::optional<std::string> date,
                                                                std::shared_ptr<utils::FileSystemItemList> children,
                                                                bool isNew) {
    auto item = utils::FileSystemItemData::create(type, std::move(fileName), std::move(filePath), true);
    item->timestamp = timestamp;
    item->date = std::move(date);
    item->set_children(std::move(children));
    item->isNew = isNew;
    item->expanded = true;
    item->cloudTimestamp = 0;
    return item;
}

// Adds tiles depth first: a folder's own tile comes before those of its descendants. Recursive
// walks never get a ".." tile.
void FileListGrid::createGridItems(const utils::FileSystemItemDataPtr& folder, bool recursive) {
    if (!recursive && !_gridFolder.empty()) {
        utils::FileSystemItemDataPtr up;
        // A path without a slash, such as "a", lies directly below the top, so the record is made
        // up here; for "a/b" it is copied from the parent record. If that parent is null, no ".."
        // tile appears.
        if (_gridFolder.find('/') == std::string::npos) {
            up = createFolderItemData(FileSystemItemDataType::LOCAL, "", "..", 0, std::string("1970-01-01"),
                                      folder->get_children(), folder->isNew);
        } else if (const auto parent = folder->get_parent()) {
            up = createFolderItemData(parent->type, parent->filePath, "..", parent->timestamp, parent->date,
                                      parent->get_children(), folder->isNew);
        }
        if (up) createGridItemInternal(up, false, false);
    }
    const auto children = folder->get_children();
    // A null list ends the walk for this folder, though a ".." tile added above stays.
    if (!folder->folder || !children) return;
    for (const auto& child : *children) {
        if (!_search || _search->searchMatch(*child)) createGridItemInternal(child, true, recursive);
        // Descends even when the folder itself did not match, so matches deeper down are still
        // found.
        if (recursive && child->folder && child->get_children()) createGridItems(child, true);
    }
}

void FileListGrid::createGridItemInternal(const utils::FileSystemItemDataPtr& item, bool selectable, bool recursive) {
    auto tile = FileListItemGrid::create(_assets, _fileSystem, _boxWidth, item, selectable, !recursive);
    _items->push_back(tile);
    _itemsController.add(tile);
}

void FileListGrid::layOut() {
    if (_items->empty()) return;
    const double stepX = FileListItemGrid::WIDTH + GAP, stepY = FileListItemGrid::HEIGHT + GAP;
    // Fills row by row. If COLUMNS were 4, index 5 would land in column 1, row 1. The division
    // must stay in integers before the cast, or rows would become fractional.
    for (std::size_t i = 0; i < _items->size(); ++i) {
        const auto& tile = (*_items)[i];
        tile->setX(double(i % COLUMNS) * stepX);
        tile->setY(double(i / COLUMNS) * stepY);
        addChild(tile);
    }
}

// Space (32) toggles the check box; 37 to 40 are left, up, right and down. An arrow picks the
// nearest tile in the same row or column and does nothing at the edge, without wrapping.
void FileListGrid::keyboardHandler(int keyCode, FileListItemBase& selected) {
    if (keyCode == 32) {
        selected.switchCheckBox();
        return;
    }
    if (keyCode < 37 || keyCode > 40) return;
    const bool horizontal = keyCode == 37 || keyCode == 39;
    const bool forward = keyCode == 39 || keyCode == 40;
    std::shared_ptr<FileListItemBase> target;
    double best = 100000;
    for (const auto& tile : *_items) {
        if (tile.get() == &selected) continue;
        const double same = horizontal ? tile->y() - selected.y() : tile->x() - selected.x();
        // Exact comparison of doubles works because layOut computes the coordinate of a shared row
        // or column with the same expression.
        if (same != 0) continue;
        const double delta = horizontal ? tile->x() - selected.x() : tile->y() - selected.y();
        if ((forward && delta <= 0) || (!forward && delta >= 0)) continue;
        if (std::abs(delta) < best) {
            best = std::abs(delta);
            target = tile;
        }
    }
    if (target && !target->selected()) target->select();
}

// Stops the controller before the tiles are disposed. The shared list keeps its entries, so it
// must be emptied before another grid is built on it, as layOut places and adds every entry.
void FileListGrid::clear() {
    _itemsController.stop(_scrollContainer);
    for (const auto& tile : *_items) tile->dispose();
    _scrollContainer->set_content(nullptr);
    // The view is dropped with its items: detaching them one by one from the front would cost n² on long lists.
}

void FileListGrid::startMoving() { _itemsController.pause(); }

void FileListGrid::stopMoving() { _itemsController.start(_scrollContainer); }

} // namespace common::ui::components::fileList
