#pragma once

#include "common/ui/components/fileList/FileListDataSource.h"
#include "common/ui/components/fileList/FileListViewType.h"
#include "platform/EventDispatcher.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class MouseEvent;
}
namespace common::ui::components {
class ScrollContainer;
}

namespace common::ui::components::fileList {

class FileListItemBase;
using ItemViews = std::vector<std::shared_ptr<FileListItemBase>>;

// The single selection of a file list, the folder the grid shows, opening and expanding, the typed file name, the
// save path and the view type. Reports ITEM_SELECT, GRID_CHANGE_FOLDER and ITEM_DOUBLE_CLICK on itself.
class FileListSelect : public platform::EventDispatcher {
public:
    using Item = utils::FileSystemItemDataPtr;
    using Path = std::optional<std::string>;
    static constexpr const char* START_OPEN = "startOpen";
    static constexpr const char* DEFAULT_VIEW_TYPE_KEY = "filelist.defaultViewType";

    // `viewType` null: the stored default.
    static std::shared_ptr<FileListSelect> create(std::shared_ptr<ItemViews> items,
                                                  std::shared_ptr<ScrollContainer> scrollContainer,
                                                  std::shared_ptr<FileListDataSource> source,
                                                  std::optional<FileListViewType> viewType);

    void init(const Item& item);
    Item getGridItemData();
    void listenContent(platform::EventDispatcher* view);
    // The row of the view that an event heard on the view came from (`direct`: raised on the row itself).
    static FileListItemBase* rowOf(const platform::Event& event, bool direct);
    void unlistenContent(platform::EventDispatcher* view);

    void openItem();
    void openFolder(const Item& folder, const Path& pathToSelect = std::nullopt);
    void expandItemData(const Item& item, std::optional<bool> state = std::nullopt);
    void expandSelected(std::optional<bool> state = std::nullopt);
    void selectItemByItemPath(const Path& path);
    Path get_selectedItemPath() const;
    Path set_selectedItemPath(const Path& path);
    Item getSelectedItemData();
    bool selectedIsEditable() const;
    Item getItemDataForPath(const Path& path);
    void scrollToSelectedItem();

    static FileListViewType get_defaultViewType();
    static FileListViewType set_defaultViewType(FileListViewType value);
    FileListViewType get_viewType() const { return _viewType; }
    FileListViewType set_viewType(FileListViewType value);
    const Path& get_fileName() const { return _fileName; }
    Path set_fileName(const Path& value);
    Path get_fileNameWithExtension() const;
    Path getSaveItemPath();

    // A single name for the store: what getValidName keeps, refused when it is not one path segment or holds
    // control characters or a leading ":".
    static bool isAcceptableName(const std::string& name);
    // Whether `name` is taken in the folder, letter case aside: on disk or among its listed records, `except` (the
    // item being renamed or moved) left out.
    static bool nameTakenIn(FileListDataSource& source, const std::string& folderPath, const std::string& name,
                            const Item& except);
    // The name that takes `name` in the folder, as spelled there; null when it is free.
    static std::optional<std::string> takenNameIn(FileListDataSource& source, const std::string& folderPath,
                                                  const std::string& name, const Item& except);

    Path gridFolder;
    bool lockScroll = false;
    std::shared_ptr<FileListItemBase> selectedItemSprite;
    Path itemPathForSelect;
    bool searchActive = false;

protected:
    FileListSelect(std::shared_ptr<ItemViews> items, std::shared_ptr<ScrollContainer> scrollContainer,
                   std::shared_ptr<FileListDataSource> source, FileListViewType viewType);

private:
    void selectHandler(platform::Event& event);
    void onMouseDoubleClickItem(platform::MouseEvent& event);
    void expandHandler(platform::Event& event);
    void listExpandHandler();
    void listColapseHandler();
    std::string extensionSuffix(const std::string& name) const;
    Item folderOf(const Item& item) const;

    FileListViewType _viewType;
    Path _fileName;
    std::shared_ptr<ItemViews> _items;
    std::string _fileExtension;
    std::shared_ptr<ScrollContainer> _scrollContainer;
    std::shared_ptr<FileListDataSource> _source;
};

} // namespace common::ui::components::fileList
