/*
 * Runs a file list from creation to disposal. Once the source has loaded, initComplete() builds
 * the first view and starts listening; from then on an UPDATE rebuilds the whole view through
 * reload(), while UPDATE_ICON touches a single row. reload() tears down the old content with
 * clear(), builds a grid or a tree over the same shared vector of item views, and connects
 * selection, check boxes and operations to the new dispatcher. Events of the selection and the
 * check boxes are sent on from the list itself, so outside code need not listen to the parts.
 */
#include "common/ui/components/fileList/FileList.h"

#include "common/keyboard/XFocusManager.h"
#include "common/ui/components/ScrollContainer.h"
#include "common/ui/components/fileList/FileListAssets.h"
#include "common/ui/components/fileList/FileListEvent.h"
#include "common/ui/components/fileList/FileListGrid.h"
#include "common/ui/components/fileList/FileListItemBase.h"
#include "common/ui/components/fileList/FileListList.h"
#include "constants/Typography.h"
#include "platform/Error.h"
#include "platform/Process.h"
#include "platform/Stage.h"
#include "utils/SafePath.h"

#include <filesystem>

namespace common::ui::components::fileList {

using platform::listener;

std::shared_ptr<FileList> FileList::create(double width, double height, std::shared_ptr<FileListDataSource> source,
                                           std::optional<FileListViewType> viewType,
                                           std::optional<FileListStyle> style, std::optional<ListType> listType) {
    std::shared_ptr<FileList> list(new FileList());
    // init() dereferences the style fields without a check, so the defaults are filled in first.
    // It also calls sharedAs(), which needs the list to be held by a shared_ptr already.
    list->init(width, height, std::move(source), viewType, setDefaultStyles(style), listType.value_or(ListType::STANDART));
    return list;
}

FileListStyle FileList::setDefaultStyles(const std::optional<FileListStyle>& given) {
    using constants::Typography;
    FileListStyle style = given.value_or(FileListStyle{});
    // Tests whether a value was given, not what it is: a given false, or a colour of 0, is kept.
    if (!style.borders) style.borders = true;
    if (!style.backgroundColor) style.backgroundColor = 0xFFFFFF;
    if (!style.itemSelectionBackground) style.itemSelectionBackground = 0x03A9F4;
    if (!style.fileNameTextFormat) style.fileNameTextFormat = Typography::getFileDialogFileName();
    if (!style.dateTimeTextFormat) style.dateTimeTextFormat = Typography::getFileDialogDateTime();
    if (!style.selectedFileNameTextFormat) style.selectedFileNameTextFormat = Typography::getFileDialogFileNameSelected();
    if (!style.selectedDateTimeTextFormat) style.selectedDateTimeTextFormat = Typography::getFileDialogDateTimeSelected();
    return style;
}

void FileList::init(double width, double height, std::shared_ptr<FileListDataSource> source,
                    std::optional<FileListViewType> viewType, const FileListStyle& style, ListType listType) {
    _boxWidth = width;
    _boxHeight = height;
    _focusManager = std::make_unique<common::keyboard::XFocusManager>(1, "file-list");
    _scrollContainer = ScrollContainer::create(width - 2, height - 2, *style.backgroundColor, 3);
    Box::init(_scrollContainer, width, height, *style.backgroundColor, 1, 0, 1, "left", "top");
    _listType = listType;
    _source = std::move(source);
    _assets = std::make_shared<FileListAssets>(int(width), *style.backgroundColor, *style.itemSelectionBackground,
                                               *style.fileNameTextFormat, *style.dateTimeTextFormat,
                                               *style.selectedFileNameTextFormat, *style.selectedDateTimeTextFormat);
    // Made here and not on request, since reload(), the key handler and the accessors use _select
    // without a null check.
    _select = FileListSelect::create(_items, _scrollContainer, _source, viewType);
    if (*style.borders) lineStyle(1, 0xA0A0A0);
    const auto self = sharedAs<platform::DisplayObject>();
    _focusManager->addFocusReceiver(self);
    // The focus held until now is pushed before the list takes it; the other way round the list
    // would push itself.
    _focusManager->pushCurrentInputFocus();
    common::keyboard::XFocusManager::setCurrentInputFocus(self);
    _focusManager->addKeyDownListener([this](int keyCode, const common::keyboard::XFocusManager::Focus&) {
        keyDownHandler(keyCode);
    });
    forwardSelect(true);
}

void FileList::forward(platform::Event& event) { dispatchEvent(event); }

void FileList::forwardSelect(bool on) {
    // One table serves adding and removing, so dispose() takes off exactly what init() put on.
    for (const char* type : {FileListEvent::ITEM_DOUBLE_CLICK, FileListEvent::GRID_CHANGE_FOLDER, FileListEvent::ITEM_SELECT}) {
        if (on)
            _select->addEventListener(type, listener(this, &FileList::forward));
        else
            _select->removeEventListener(type, listener(this, &FileList::forward));
    }
}

void FileList::forwardCheck(bool on) {
    for (const char* type : {platform::Event::CHANGE, FileListEvent::CHECKED, FileListEvent::UNCHECKED}) {
        if (on)
            _check->addEventListener(type, listener(this, &FileList::forward));
        else
            _check->removeEventListener(type, listener(this, &FileList::forward));
    }
}

// ---- parts

std::shared_ptr<FileListCheck> FileList::createCheck(SelectMode mode) {
    // Operations and search are given this object when they are created, so a second one would
    // leave them with the first.
    if (_check) throw platform::Error("Check created");
    _check = FileListCheck::create(_items, _source, _select, mode);
    forwardCheck(true);
    // Made after the first reload(), the check boxes have missed the wiring there and join the
    // current view now.
    if (_fileListContent) _check->listenContent(&_fileListContent->dispatcher());
    return _check;
}

std::shared_ptr<FileListOperations> FileList::createOperations() {
    if (_operations) throw platform::Error("Operations created");
    if (!_check) throw platform::Error("Check not created");
    _operations = FileListOperations::create(_items, _source, _select, _scrollContainer, _check);
    if (_fileListContent) _operations->listenContent(&_fileListContent->dispatcher());
    return _operations;
}

std::shared_ptr<FileListSearch> FileList::createSearch(bool fixedFileSearch) {
    if (_search) throw platform::Error("Search created");
    if (!_check) throw platform::Error("Check not created");
    // A view receives _search when it is built, so a search created after a reload() reaches the
    // views from the next reload() on.
    _search = FileListSearch::create(_items, _source, _select, _check, fixedFileSearch);
    _search->stage = stage();
    return _search;
}

// ---- start

void FileList::init(std::function<void()> callback) {
    _initCallback = std::move(callback);
    // The answer may come late. The weak pointer keeps the request from holding the list alive,
    // and _disposed covers a list that still exists but is finished.
    std::weak_ptr<FileList> weak = sharedAs<FileList>();
    _source->init([weak](const utils::FileSystemItemDataPtr& item) {
        if (const auto self = weak.lock(); self && !self->_disposed) self->initComplete(item);
    });
}

void FileList::initComplete(const utils::FileSystemItemDataPtr& item) {
    _select->init(item);
    // The first view waits for the stage. Until then the work stops after the selection has its
    // item, and the handler below resumes it.
    if (!stage()) {
        addEventListener(platform::Event::ADDED_TO_STAGE, listener(this, &FileList::addedToStageForInitCompleteHandler));
        return;
    }
    if (_search) _search->stage = stage();
    reload();
    // This method can run again after a further init(); the flag keeps the two handlers from being
    // registered twice.
    if (!_listening) {
        _listening = true;
        _source->addEventListener(FileListDataSourceEvent::UPDATE, listener(this, &FileList::updateHandler));
        _source->addEventListener(FileListDataSourceEvent::UPDATE_ICON, listener(this, &FileList::updateIconHandler));
    }
    if (_initCallback) {
        // Moved out before the call, so it runs once, and a callback that calls init() again does
        // not have its new one wiped.
        auto callback = std::move(_initCallback);
        _initCallback = nullptr;
        callback();
    }
}

void FileList::addedToStageForInitCompleteHandler(platform::Event&) {
    // Taken off at once, so leaving the stage and returning does not start the list again. The
    // second pass below gets null because _select received the item on the first.
    removeEventListener(platform::Event::ADDED_TO_STAGE, listener(this, &FileList::addedToStageForInitCompleteHandler));
    if (_search) _search->stage = stage();
    initComplete(nullptr);
}

void FileList::updateHandler(platform::Event&) { reload(); }

void FileList::updateIconHandler(platform::Event& event) {
    const auto& item = static_cast<FileListDataSourceEvent&>(event).item;
    if (!item) throw platform::Error("No item data");
    for (const auto& view : *_items) {
        // The first view with the path gets the icon; an item with no view at present is passed
        // over.
        if (view->itemData->filePath != item->filePath) continue;
        view->createCloudIcon(item->type, item->folder, item->filePath);
        return;
    }
}

// ---- views

void FileList::reload() {
    // Read before clear() tears the content down; 0 when there is none yet.
    const double scrollY = _scrollContainer->get_content() ? _scrollContainer->get_content()->y() : 0;
    // Kept as a path because the views themselves are dropped by clear(); the path finds the new
    // view of the same item.
    const std::optional<std::string> selected =
        _select->selectedItemSprite ? std::optional(_select->selectedItemSprite->itemData->filePath) : std::nullopt;
    clear();
    {
        // Released also when building throws.
        FileListDataSource::TreeLock lock(*_source->fileSystem);
        // The selection holds the view type and the open grid folder; the tree starts from the
        // source's root instead.
        switch (_select->get_viewType()) {
        case FileListViewType::LIST:
            _fileListContent = FileListList::create(_listType, _source->rootItemData, _items, _scrollContainer, _assets,
                                                    _source->fileSystem, _boxWidth, _search);
            break;
        case FileListViewType::GRID: {
            const auto folder = _select->getGridItemData();
            _fileListContent = FileListGrid::create(_select->gridFolder, folder, _items, _scrollContainer, _assets,
                                                    _source->fileSystem, _boxWidth, _search);
            break;
        }
        default: throw platform::Error("Unsupported view type");
        }
    }
    // Each view brings its own dispatcher, so the parts are connected anew here.
    _select->listenContent(&_fileListContent->dispatcher());
    if (_check) _check->listenContent(&_fileListContent->dispatcher());
    if (_operations) _operations->listenContent(&_fileListContent->dispatcher());
    // The new view stands at the top; the old place at or above it keeps it there, without measuring it again.
    if (_scrollContainer->get_scrollY() != 0 || scrollY < 0) _scrollContainer->set_scrollY(scrollY);
    _select->selectItemByItemPath(selected);
    FileListDataSource::log("reload(): showing " + std::to_string(_items->size()) + " items, " +
                            _source->rootItemData->type.toString() + ", selected: " + selected.value_or("null"));
    // Sent last: listeners find the new rows, scroll position and selection in place.
    dispatchEvent(FileListEvent(FileListEvent::RELOAD, nullptr));
}

// No view is touched here; the rows are rebuilt when the source sends UPDATE.
void FileList::forceReload() { _source->reloadFolderStructure(_source->rootFolderItemData); }

void FileList::clear() {
    if (_fileListContent) {
        // The parts let go of the dispatcher first, because the content it belongs to is released
        // below.
        if (_operations) _operations->unlistenContent(&_fileListContent->dispatcher());
        if (_check) _check->unlistenContent(&_fileListContent->dispatcher());
        _select->unlistenContent(&_fileListContent->dispatcher());
        _fileListContent->clear();
        _fileListContent = nullptr;
    }
    // Emptied in place, since the parts share this vector; a new one would leave them looking at
    // the old.
    _items->clear();
}

void FileList::openFolder(const utils::FileSystemItemDataPtr& folder, const std::optional<std::string>& pathToSelect) {
    _select->openFolder(folder, pathToSelect);
}

void FileList::startMoving() {
    if (_fileListContent) _fileListContent->startMoving();
}

void FileList::finishMoving() {
    if (!_fileListContent) return;
    _fileListContent->stopMoving();
    focus();
}

void FileList::focus() { common::keyboard::XFocusManager::setCurrentInputFocus(sharedAs<platform::DisplayObject>()); }

void FileList::keyDownHandler(int keyCode) {
    // Keys are dropped while nothing is selected or no view is built.
    if (!_select->selectedItemSprite || !_fileListContent) return;
    _fileListContent->keyboardHandler(keyCode, *_select->selectedItemSprite);
}

FileListSortBy FileList::set_sortBy(FileListSortBy value) {
    // Skipped for the current value, which would only sort the same way again.
    if (value != _source->get_sortBy()) {
        _source->sortBy = value;
        _source->sortReload();
    }
    return value;
}

FileListViewType FileList::set_viewType(FileListViewType value) {
    if (_check) _check->uncheckItemInternal(_source->rootItemData, true);
    return _select->set_viewType(value);
}

int FileList::get_itemsCount() const {
    const int count = int(_items->size());
    // A leading ".." row is the way up, not an item: five views led by it count as four. The empty
    // test guards front().
    return !_items->empty() && _items->front()->itemData->fileName == ".." ? count - 1 : count;
}

utils::FileSystemItemDataPtr FileList::getItemDataByItemPath(const std::string& path, bool list) {
    return _source->getItemDataByItemPath(path, list);
}

utils::FileSystemItemDataPtr FileList::getSelectedItemData() { return _select->getSelectedItemData(); }

void FileList::openFileManager() {
    // A std::exception thrown inside ends in the log and the caller is not told. The second
    // command is tried only when the first could not be started.
    try {
        const auto path = _select->get_selectedItemPath().value_or("");
        const auto full = utils::SafePath::join(_source->fileSystem->get_baseFolder(), path);
        if (!full) throw std::runtime_error("not inside the library: " + path);
        std::string target = *full;
        std::error_code error;
        // A folder is opened itself, a file through the folder holding it: books/a.pdf opens
        // books. The error code keeps a missing path from throwing, and that too falls back to its
        // parent.
        if (!std::filesystem::is_directory(target, error)) target = std::filesystem::path(target).parent_path().string();
        // One argument, no shell: whatever the names hold, they reach the file manager verbatim.
        if (!platform::startProcess(getOpenFileManagerCommand(), {target}) &&
            !platform::startProcess("gio", {"open", target}))
            throw std::runtime_error("no file manager could be started");
    } catch (const std::exception& e) {
        FileListDataSource::log(std::string("openFileManager(): An error occurred: ") + e.what());
    }
}

void FileList::dispose() {
    if (_disposed) return;
    // Set first, so a second call returns at once and a late answer from the source is ignored.
    _disposed = true;
    // Needs _check and _operations still in place to disconnect them from the view, so it comes
    // before they are dropped.
    clear();
    if (_check) {
        forwardCheck(false);
        _check->dispose();
        _check = nullptr;
    }
    if (_search) {
        _search->dispose();
        _search = nullptr;
    }
    _operations = nullptr;
    // Covers a list disposed before it ever reached the stage.
    removeEventListener(platform::Event::ADDED_TO_STAGE, listener(this, &FileList::addedToStageForInitCompleteHandler));
    _source->removeEventListener(FileListDataSourceEvent::UPDATE, listener(this, &FileList::updateHandler));
    _source->removeEventListener(FileListDataSourceEvent::UPDATE_ICON, listener(this, &FileList::updateIconHandler));
    forwardSelect(false);
    _assets->dispose();
    _focusManager->cleanup();
    // Last, after the list has stopped listening to it. The pointer itself is kept, so the
    // accessors still find an object.
    _source->dispose();
}

} // namespace common::ui::components::fileList
