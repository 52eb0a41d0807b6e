/*
 * Joins a data source to the parts that show it and act on it. create() builds the frame and the
 * selection; createCheck() comes before createOperations() and createSearch(), which both need the
 * check boxes. init(callback) then starts the source, and the first rows appear once it has
 * answered and the list is on the stage. The parts work on one shared vector of item views, which
 * reload() empties and refills. Many accessors hand straight over to the selection or the source,
 * which hold the state they report.
 */
#pragma once

#include "common/ui/Box.h"
#include "common/ui/components/fileList/FileListCheck.h"
#include "common/ui/components/fileList/FileListDataSource.h"
#include "common/ui/components/fileList/FileListOperations.h"
#include "common/ui/components/fileList/FileListSearch.h"
#include "common/ui/components/fileList/FileListSelect.h"
#include "common/ui/components/fileList/ListType.h"
#include "platform/TextFormat.h"

#include <functional>
#include <memory>
#include <optional>

namespace common::keyboard {
class XFocusManager;
}
namespace common::ui::components {
class ScrollContainer;
}

namespace common::ui::components::fileList {

class FileListAssets;
class IFileListContent;

// Optional look of a file list; unset fields take their defaults.
struct FileListStyle {
    // Unset counts as true; only an explicit false leaves the outline out.
    std::optional<bool> borders;
    std::optional<std::uint32_t> backgroundColor;
    std::optional<std::uint32_t> itemSelectionBackground;
    std::optional<platform::TextFormat> fileNameTextFormat;
    std::optional<platform::TextFormat> dateTimeTextFormat;
    std::optional<platform::TextFormat> selectedFileNameTextFormat;
    std::optional<platform::TextFormat> selectedDateTimeTextFormat;
};

// The visible file list of one store: a box holding a scroll container with a grid or a tree list of the data
// source's tree, rebuilt on every "update". Owns the parts (selection always; check boxes, operations and search
// on request), forwards their events, routes keys to the view and reveals items in the file manager.
class FileList : public common::ui::Box {
    PLATFORM_CLASS(FileList)

    static std::shared_ptr<FileList> create(double width, double height, std::shared_ptr<FileListDataSource> source,
                                            std::optional<FileListViewType> viewType = std::nullopt,
                                            std::optional<FileListStyle> style = std::nullopt,
                                            std::optional<ListType> listType = std::nullopt);
    // Keeps the given fields and fills the others; the result has a value in each field, which
    // init() relies on.
    static FileListStyle setDefaultStyles(const std::optional<FileListStyle>& style);
    static const char* getOpenFileManagerCommand() { return "xdg-open"; }

    // Each part can be made once: a second call throws platform::Error, and so do
    // createOperations() and createSearch() when this has not run.
    std::shared_ptr<FileListCheck> createCheck(SelectMode mode = SelectMode::NONE);
    std::shared_ptr<FileListOperations> createOperations();
    std::shared_ptr<FileListSearch> createSearch(bool fixedFileSearch = false);
    // Starts the source; the callback runs once, after the first reload(), which waits until the
    // list is on the stage.
    void init(std::function<void()> callback);

    void reload();
    void forceReload();
    // Drops the view and its rows but keeps the parts, so reload() can follow.
    void clear();
    void openFolder(const utils::FileSystemItemDataPtr& folder, const std::optional<std::string>& pathToSelect = {});
    // Passed to the view when there is one; finishMoving() also takes the keyboard focus back.
    void startMoving();
    void finishMoving();
    void focus();
    void openFileManager();
    // Can be called repeatedly; the first call does the work, and it disposes of the given data
    // source too.
    void dispose();

    utils::FileSystemItemDataPtr getItemDataByItemPath(const std::string& path, bool list = false);
    utils::FileSystemItemDataPtr getSelectedItemData();
    bool hasPendingCloudRequests() const { return _source->hasPendingCloudRequests(); }
    std::shared_ptr<utils::FileSystemInterface> createMoveFileSystem() const { return _source->createMoveFileSystem(); }

    FileListSortBy get_sortBy() const { return _source->get_sortBy(); }
    FileListSortBy set_sortBy(FileListSortBy value);
    FileListSortOrder get_sortOrder() const { return _source->get_sortOrder(); }
    FileListSortOrder set_sortOrder(FileListSortOrder value) { return _source->set_sortOrder(value); }
    FileListSelect::Path get_fileName() const { return _select->get_fileName(); }
    FileListSelect::Path set_fileName(const FileListSelect::Path& value) { return _select->set_fileName(value); }
    FileListSelect::Path get_selectedItemPath() const { return _select->get_selectedItemPath(); }
    FileListSelect::Path set_selectedItemPath(const FileListSelect::Path& path) { return _select->set_selectedItemPath(path); }
    FileListSelect::Path get_itemPathForSelect() const { return _select->itemPathForSelect; }
    void set_itemPathForSelect(const FileListSelect::Path& path) { _select->itemPathForSelect = path; }
    bool get_selectedIsEditable() const { return _select->selectedIsEditable(); }
    FileListViewType get_viewType() const { return _select->get_viewType(); }
    // Has the check boxes uncheck the root item before the type changes, even if the value is the
    // current type.
    FileListViewType set_viewType(FileListViewType value);
    FileListSelect::Path get_saveItemPath() { return _select->getSaveItemPath(); }
    int get_itemsCount() const;
    // The size given at creation, whatever the rows inside measure.
    double width() const override { return _boxWidth; }
    double height() const override { return _boxHeight; }

    FileListSelect& select() { return *_select; }
    const std::shared_ptr<FileListDataSource>& dataSource() const { return _source; }
    const std::shared_ptr<ItemViews>& items() const { return _items; }
    const std::shared_ptr<ScrollContainer>& scrollContainer() const { return _scrollContainer; }
    // Borrowed, and null before the first reload() and after clear(). A reload() replaces the
    // object, so ask again instead of keeping the pointer.
    IFileListContent* content() const { return _fileListContent.get(); }

protected:
    FileList() = default;
    void init(double width, double height, std::shared_ptr<FileListDataSource> source,
              std::optional<FileListViewType> viewType, const FileListStyle& style, ListType listType);

private:
    void initComplete(const utils::FileSystemItemDataPtr& item);
    void addedToStageForInitCompleteHandler(platform::Event& event);
    void updateHandler(platform::Event& event);
    void updateIconHandler(platform::Event& event);
    void keyDownHandler(int keyCode);
    void forward(platform::Event& event);
    void forwardSelect(bool on);
    void forwardCheck(bool on);

    std::shared_ptr<IFileListContent> _fileListContent;
    // This and the next two stay null until requested, so they are tested before use.
    std::shared_ptr<FileListCheck> _check;
    std::shared_ptr<FileListOperations> _operations;
    std::shared_ptr<FileListSearch> _search;
    // Empty again once it has been called.
    std::function<void()> _initCallback;
    // Only declared above; a unique_ptr needs the complete type where the list is destroyed, which
    // FileList.cpp includes.
    std::unique_ptr<common::keyboard::XFocusManager> _focusManager;
    // Shared with the parts and the views, so it is emptied and refilled but never replaced.
    std::shared_ptr<ItemViews> _items = std::make_shared<ItemViews>();
    std::shared_ptr<ScrollContainer> _scrollContainer;
    std::shared_ptr<FileListAssets> _assets;
    ListType _listType = ListType::STANDART;
    std::shared_ptr<FileListDataSource> _source;
    std::shared_ptr<FileListSelect> _select;
    double _boxWidth = 0;
    double _boxHeight = 0;
    bool _listening = false;
    // Goes one way: once true, no late answer starts the list again.
    bool _disposed = false;
};

} // namespace common::ui::components::fileList
