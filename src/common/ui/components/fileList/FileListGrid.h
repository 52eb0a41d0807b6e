/*
 * Declares a folder's tile view that is a display sprite and a file list content at once, so the
 * owner can put it on the display and drive it through the interface. Callers build it through the
 * static factory, because the constructor is protected. The item views, scroll container, assets,
 * file system and search come in as shared pointers, so they are held jointly with whoever else
 * keeps them and may outlive the grid.
 */
#pragma once

#include "common/ui/components/fileList/FileListItemsController.h"
#include "common/ui/components/fileList/FileListList.h"
#include "common/ui/components/fileList/IFileListContent.h"
#include "platform/Sprite.h"

namespace common::ui::components::fileList {

// One folder as tiles, six a row at 140 × 160 steps, with a ".." tile for the folder above below the root; while a
// search text is set, every match of the folder's subtree in one flat grid without ".." or dragging.
class FileListGrid : public platform::Sprite, public IFileListContent {
    PLATFORM_CLASS(FileListGrid)

    static constexpr int COLUMNS = 6;
    static constexpr double GAP = 10;

    // The folder path is optional here but a plain string in the constructor, so the factory has
    // to settle an absent value before it constructs.
    static std::shared_ptr<FileListGrid> create(const std::optional<std::string>& gridFolder,
                                                const utils::FileSystemItemDataPtr& folder,
                                                std::shared_ptr<ItemViews> items,
                                                std::shared_ptr<ScrollContainer> scrollContainer,
                                                std::shared_ptr<FileListAssets> assets,
                                                std::shared_ptr<utils::FileSystemInterface> fileSystem,
                                                double boxWidth, std::shared_ptr<FileListSearch> search);

    // Content events are raised on the grid itself; the returned reference is valid just as long
    // as the grid lives.
    platform::EventDispatcher& dispatcher() override { return *this; }
    void keyboardHandler(int keyCode, FileListItemBase& item) override;
    void clear() override;
    void startMoving() override;
    void stopMoving() override;
    // Static, so item data can be made from plain values without a grid.
    static utils::FileSystemItemDataPtr createFolderItemData(utils::FileSystemItemDataType type, std::string filePath,
                                                             std::string fileName, std::int64_t timestamp,
                                                             std::optional<std::string> date,
                                                             std::shared_ptr<utils::FileSystemItemList> children,
                                                             bool isNew);

protected:
    FileListGrid(std::string gridFolder, std::shared_ptr<ItemViews> items,
                 std::shared_ptr<ScrollContainer> scrollContainer, std::shared_ptr<FileListAssets> assets,
                 std::shared_ptr<utils::FileSystemInterface> fileSystem, double boxWidth,
                 std::shared_ptr<FileListSearch> search);

private:
    void createGridItems(const utils::FileSystemItemDataPtr& folder, bool recursive);
    void createGridItemInternal(const utils::FileSystemItemDataPtr& item, bool selectable, bool recursive);
    void layOut();

    std::string _gridFolder;
    // Held by value and declared before the shared pointers below, so it is constructed before
    // them and destroyed after them. Its initialiser must not read those members; the
    // constructor's parameters are what it can use.
    FileListItemsController _itemsController;
    std::shared_ptr<ItemViews> _items;
    std::shared_ptr<ScrollContainer> _scrollContainer;
    std::shared_ptr<FileListAssets> _assets;
    std::shared_ptr<utils::FileSystemInterface> _fileSystem;
    double _boxWidth;
    std::shared_ptr<FileListSearch> _search;
};

} // namespace common::ui::components::fileList
