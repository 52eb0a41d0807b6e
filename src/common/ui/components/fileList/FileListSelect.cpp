/*
 * Tracks the selected row and the open folder for a grid, which shows one folder, and a list,
 * which shows an expandable tree. A row's select event, caught on the view, ends in selectHandler,
 * which swaps the selected row and announces its item; opening a folder has the data source list
 * it. Rows are dropped with their view, so gridFolder and itemPathForSelect carry the place across
 * a rebuild as paths. In these paths an empty string is the root and nullopt is no path, and
 * several branches depend on the difference.
 */
#include "common/ui/components/fileList/FileListSelect.h"

#include "common/ui/components/ScrollContainer.h"
#include "common/ui/components/fileList/FileListEvent.h"
#include "common/ui/components/fileList/FileListItemBase.h"
#include "common/ui/components/fileList/FileListList.h"
#include "platform/ClassCast.h"
#include "platform/MouseEvent.h"
#include "store/Store.h"
#include "utils/SafePath.h"
#include "documentstore/StandardFileSystem.h"
#include "documentstore/StoreDisk.h"

#include <algorithm>

namespace common::ui::components::fileList {

using platform::listener;

namespace {

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\n\r\v\f";
    const auto begin = text.find_first_not_of(blanks);
    // Text made of blanks alone gives an empty string; without this test substr would be called
    // with npos and throw.
    if (begin == std::string::npos) return {};
    // For "  a b " the first kept index is 2 and the last 4, so the length is 4 - 2 + 1 = 3,
    // giving "a b".
    return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

} // namespace

std::shared_ptr<FileListSelect> FileListSelect::create(std::shared_ptr<ItemViews> items,
                                                       std::shared_ptr<ScrollContainer> scrollContainer,
                                                       std::shared_ptr<FileListDataSource> source,
                                                       std::optional<FileListViewType> viewType) {
    return std::shared_ptr<FileListSelect>(new FileListSelect(std::move(items), std::move(scrollContainer),
                                                              std::move(source),
                                                              viewType ? *viewType : get_defaultViewType()));
}

// Members are initialised in the order of their declaration, not of this list, so _fileExtension
// must be declared before _source, which moves the pointer it reads from.
FileListSelect::FileListSelect(std::shared_ptr<ItemViews> items, std::shared_ptr<ScrollContainer> scrollContainer,
                               std::shared_ptr<FileListDataSource> source, FileListViewType viewType)
    : _viewType(viewType), _items(std::move(items)), _fileExtension(source->fileSystem->get_fileExtension()),
      _scrollContainer(std::move(scrollContainer)), _source(std::move(source)) {}

// ---- views

// The rows' events are heard on the view, not row by row: a long list would otherwise register and remove
// thousands of listeners per rebuild. "select" and "expand" do not bubble, so they are caught on the way down, before
// the row's own listeners, as the first listener on the row heard them; a double click is heard once it has passed
// the row, whose own listener may have prevented its default.
void FileListSelect::listenContent(platform::EventDispatcher* view) {
    if (!view) return;
    view->addEventListener(platform::MouseEvent::DOUBLE_CLICK, listener(this, &FileListSelect::onMouseDoubleClickItem));
    view->addEventListener(FileListItemBase::SELECT, listener(this, &FileListSelect::selectHandler), true);
    view->addEventListener(FileListItemBase::EXPAND, listener(this, &FileListSelect::expandHandler), true);
    if (_viewType == FileListViewType::LIST) {
        view->addEventListener(FileListList::EXPAND, listener(this, &FileListSelect::listExpandHandler));
        view->addEventListener(FileListList::COLLAPSE, listener(this, &FileListSelect::listColapseHandler));
    }
}

void FileListSelect::unlistenContent(platform::EventDispatcher* view) {
    if (view) {
        view->removeEventListener(platform::MouseEvent::DOUBLE_CLICK,
                                  listener(this, &FileListSelect::onMouseDoubleClickItem));
        view->removeEventListener(FileListItemBase::SELECT, listener(this, &FileListSelect::selectHandler), true);
        view->removeEventListener(FileListItemBase::EXPAND, listener(this, &FileListSelect::expandHandler), true);
        // Removed without asking the view type, since set_viewType may have changed it after the
        // listeners were added.
        view->removeEventListener(FileListList::EXPAND, listener(this, &FileListSelect::listExpandHandler));
        view->removeEventListener(FileListList::COLLAPSE, listener(this, &FileListSelect::listColapseHandler));
    }
    // Cleared even when no view is passed, so that no row of a discarded view stays selected.
    selectedItemSprite = nullptr;
}

// Climbs from the event's target to the object whose parent is the view, which is the row. A click
// on a label inside a row thus finds the row; with direct set the same label gives null, so an
// event of a nested object is not taken for the row's own.
FileListItemBase* FileListSelect::rowOf(const platform::Event& event, bool direct) {
    auto* view = event.currentTarget();
    for (auto* o = dynamic_cast<platform::DisplayObject*>(event.target()); o; o = o->parent()) {
        if (static_cast<platform::EventDispatcher*>(o->parent()) == view)
            return platform::detail::classCast<FileListItemBase>(o);
        if (direct) break;
    }
    return nullptr;
}

// ---- selection

void FileListSelect::selectHandler(platform::Event& event) {
    auto* target = rowOf(event, true);
    if (!target) return;
    if (selectedItemSprite) selectedItemSprite->unselect();
    // Shared ownership keeps the row alive for as long as it is the selection.
    selectedItemSprite = target->sharedAs<FileListItemBase>();
    scrollToSelectedItem();
    const auto path = get_selectedItemPath();
    const Item item = path ? _source->getItemDataByItemPath(*path) : nullptr;
    // A picked file becomes the typed name, while a folder leaves it, so a name to save under
    // survives browsing. The field is written directly because set_fileName would look for a row
    // and select it again.
    if (item && !item->folder) _fileName = item->fileName;
    // The item is null when the source has no record for the path, so listeners must allow for
    // that.
    dispatchEvent(FileListEvent(FileListEvent::ITEM_SELECT, item));
}

void FileListSelect::selectItemByItemPath(const Path& path) {
    FileListDataSource::log("selectItemByItemPath " + path.value_or("null") + " or " + itemPathForSelect.value_or("null"));
    // Leaves the selection as it is and protects the front() call below.
    if (_items->empty()) return;
    auto find = [&](const Path& wanted) -> std::shared_ptr<FileListItemBase> {
        if (!wanted) return nullptr;
        const auto it = std::find_if(_items->begin(), _items->end(),
                                     [&](const auto& view) { return view->itemData->filePath == *wanted; });
        return it == _items->end() ? nullptr : *it;
    };
    // Tries the requested path, then the remembered one, then the first row, so a list with rows
    // ends up asking one of them to be selected.
    auto candidate = find(path);
    if (!candidate) candidate = find(itemPathForSelect);
    if (!candidate) candidate = _items->front();
    candidate->select();
}

// With no row selected, a grid answers with its open folder and a list with the empty path of the
// root.
FileListSelect::Path FileListSelect::get_selectedItemPath() const {
    if (selectedItemSprite) return selectedItemSprite->itemData->filePath;
    if (_viewType == FileListViewType::GRID) return gridFolder;
    return std::string();
}

FileListSelect::Item FileListSelect::folderOf(const Item& item) const {
    return item->folder ? item : item->get_parent();
}

FileListSelect::Path FileListSelect::set_selectedItemPath(const Path& path) {
    if (_viewType == FileListViewType::GRID && path) {
        if (const auto found = _source->getItemDataByItemPath(*path)) {
            const auto folder = folderOf(found);
            // With "a" open and "b/c.txt" requested, the file's folder "b" differs, so the grid
            // moves there before selecting. A path in the open folder falls through to plain
            // selection.
            if (folder && (!gridFolder || folder->filePath != *gridFolder)) {
                // Set before the listing is requested, so that an update it causes already finds
                // the new folder.
                gridFolder = folder->filePath;
                _source->listCloudFolder(folder);
                selectItemByItemPath(path);
                return path;
            }
        }
    }
    selectItemByItemPath(path);
    return path;
}

FileListSelect::Item FileListSelect::getSelectedItemData() {
    const auto path = get_selectedItemPath();
    return path ? _source->getItemDataByItemPath(*path) : nullptr;
}

bool FileListSelect::selectedIsEditable() const {
    // The ".." row leads to the parent folder and is no item of its own to edit.
    return selectedItemSprite && selectedItemSprite->itemData->fileName != "..";
}

FileListSelect::Item FileListSelect::getItemDataForPath(const Path& path) {
    if (!path || path->empty()) return _source->rootItemData;
    return _source->getItemDataByItemPath(*path, true);
}

void FileListSelect::scrollToSelectedItem() {
    if (lockScroll || !_scrollContainer) return;
    if (!selectedItemSprite) {
        _scrollContainer->set_scrollY(0);
        return;
    }
    const auto* holder = selectedItemSprite->parent();
    // A row without a parent has no position to scroll to.
    if (!holder) return;
    const auto bounds = selectedItemSprite->getBounds(holder);
    const double h = _scrollContainer->height();
    const double y = _scrollContainer->get_scrollY();
    // Scroll offsets run from 0 downwards. With height 300, offset 0 and a row at 400 that is 20
    // high, min gives 300 - 420 - 3 = -123 and the row ends 3 above the lower edge. At offset -200
    // a row at 100 gives max(-200, -100) = -100, its top at the upper edge. A row already in view
    // keeps the offset.
    const double target = std::max(std::min(y, h - (bounds.y + bounds.height) - 3), -bounds.y);
    // At the top, a place at or above it keeps the list there: asking would only measure the whole list.
    if (y == 0 && target >= 0) return;
    _scrollContainer->set_scrollY(target);
}

// ---- opening and expanding

void FileListSelect::onMouseDoubleClickItem(platform::MouseEvent& event) {
    // A double click on an item's own controls opens nothing.
    if (event.isDefaultPrevented() || !rowOf(event, false)) return;
    openItem();
}

void FileListSelect::openItem() {
    if (!selectedItemSprite || selectedItemSprite->lock) return;
    // Copied, because the START_OPEN listeners below may rebuild the rows and replace the selected
    // one.
    const std::string path = selectedItemSprite->itemData->filePath;
    auto lookup = [&]() -> Item {
        return path.empty() ? _source->rootItemData : _source->getItemDataByItemPath(path, true);
    };
    Item item = lookup();
    if (!item) return;
    if (!item->folder) {
        dispatchEvent(FileListEvent(FileListEvent::ITEM_DOUBLE_CLICK, item));
        return;
    }
    // Opening a folder from search results ends the search first. The listener restores the
    // listing while the event is sent, so the record is looked up again by path, and nothing opens
    // if it is gone.
    if (searchActive) {
        dispatchEvent(platform::Event(START_OPEN));
        item = lookup();
        if (!item) return;
    }
    openFolder(item);
}

void FileListSelect::openFolder(const Item& folder, const Path& pathToSelect) {
    if (_viewType == FileListViewType::GRID) {
        // Read before gridFolder changes: going up from "a/b" to "a" without a path to select
        // remembers "a/b", so the folder just left can be selected again.
        itemPathForSelect = pathToSelect ? pathToSelect : gridFolder;
        gridFolder = folder->filePath;
        // The old row belongs to the folder being left; with it cleared, the selected path falls
        // back to the new folder.
        selectedItemSprite = nullptr;
        dispatchEvent(FileListEvent(FileListEvent::GRID_CHANGE_FOLDER, folder));
        _source->listCloudFolder(folder);
        return;
    }
    itemPathForSelect = std::nullopt;
    // In a list the folder is toggled in place, so an expanded one collapses here.
    expandItemData(folder);
}

// Finds the nearest folder that still has a record. If "a/b/c" and "a/b" are gone it ends at "a",
// and when even the empty path has no record it uses the root item. This getter also writes the
// path it settled on back to gridFolder, so later calls agree with what is shown.
FileListSelect::Item FileListSelect::getGridItemData() {
    std::string path = gridFolder.value_or("");
    Item item = _source->getItemDataByItemPath(path);
    FileListDataSource::log("getGridItemData(): " + path);
    while (!item) {
        // The empty path is tested after its own lookup has failed, which is what ends the loop.
        if (path.empty()) {
            gridFolder = std::string();
            FileListDataSource::log("getGridItemData(): no item data: using root");
            return _source->rootItemData;
        }
        const auto slash = path.rfind('/');
        path = slash == std::string::npos ? std::string() : path.substr(0, slash);
        item = _source->getItemDataByItemPath(path);
        FileListDataSource::log("getGridItemData(): " + path + " / " + (item ? "item data" : "no item data"));
    }
    gridFolder = path;
    return item;
}

void FileListSelect::init(const Item& item) {
    if (_viewType == FileListViewType::GRID) {
        if (item) gridFolder = item->filePath;
        // Sent even without an item, since getGridItemData falls back to the remembered folder or
        // the root.
        dispatchEvent(FileListEvent(FileListEvent::GRID_CHANGE_FOLDER, getGridItemData()));
        return;
    }
    // A list just remembers the path, for selectItemByItemPath to use once rows exist.
    if (item) itemPathForSelect = item->filePath;
}

void FileListSelect::expandItemData(const Item& item, std::optional<bool> state) {
    const bool expanded = state ? *state : !item->expanded;
    // Set before the source is called, so a rebuild that follows sees the new state.
    item->expanded = expanded;
    if (expanded)
        _source->listCloudFolder(item);
    else
        _source->dispatchUpdate();
}

void FileListSelect::expandSelected(std::optional<bool> state) {
    if (_viewType != FileListViewType::LIST || !selectedItemSprite) return;
    expandItemData(selectedItemSprite->itemData, state);
}

void FileListSelect::expandHandler(platform::Event& event) {
    if (rowOf(event, true)) expandSelected();
}
// The list's own events name the wanted state, so a repeated expand leaves an open folder open,
// where the row's toggle would close it.
void FileListSelect::listExpandHandler() { expandSelected(true); }
void FileListSelect::listColapseHandler() { expandSelected(false); }

// ---- typed name, save path, view type

FileListViewType FileListSelect::get_defaultViewType() {
    const auto value = store::Store::get_instance()->get(DEFAULT_VIEW_TYPE_KEY);
    // The type is tested before the read, so a stored value that is no string is passed on as
    // nullopt and viewTypeFromString decides.
    return viewTypeFromString(value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt);
}

FileListViewType FileListSelect::set_defaultViewType(FileListViewType value) {
    store::Store::get_instance()->put(DEFAULT_VIEW_TYPE_KEY, toString(value));
    return value;
}

FileListSelect::Path FileListSelect::set_fileName(const Path& value) {
    const Path name = value ? Path(trimmed(*value)) : std::nullopt;
    // Also stops a repeat of the name that selectHandler has just copied from a picked file.
    if (name == _fileName) return name;
    _fileName = name;
    if (!name || _viewType != FileListViewType::GRID) return name;
    // The old selection no longer fits the typed name. If no file row has exactly this name,
    // letter case included, nothing stays selected and the open folder becomes the selected path.
    if (selectedItemSprite) selectedItemSprite->unselect();
    selectedItemSprite = nullptr;
    const auto it = std::find_if(_items->begin(), _items->end(), [&](const auto& view) {
        return !view->itemData->folder && view->itemData->fileName == *name;
    });
    if (it != _items->end()) (*it)->select();
    return name;
}

// The name is lowered but the extension is not, so the extension has to be lower case. With
// ".abc", "Plan.ABC" needs no suffix and "Plan" gets ".abc".
std::string FileListSelect::extensionSuffix(const std::string& name) const {
    return utils::StoreDisk::endsWith(utils::StoreDisk::lower(name), _fileExtension) ? std::string() : _fileExtension;
}

FileListSelect::Path FileListSelect::get_fileNameWithExtension() const {
    if (!_fileName) return std::nullopt;
    return *_fileName + extensionSuffix(*_fileName);
}

bool FileListSelect::isAcceptableName(const std::string& name) {
    if (!utils::SafePath::isValidSegment(name) || name.starts_with(":")) return false;
    // Where char is signed, the bytes of UTF-8 letters such as "é" are negative and would count as
    // control characters without the cast.
    return std::none_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7F; });
}

bool FileListSelect::nameTakenIn(FileListDataSource& source, const std::string& folderPath, const std::string& name,
                                 const Item& except) {
    return takenNameIn(source, folderPath, name, except).has_value();
}

std::optional<std::string> FileListSelect::takenNameIn(FileListDataSource& source, const std::string& folderPath,
                                                       const std::string& name, const Item& except) {
    auto lastSegment = [](const std::string& path) {
        const auto slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    };
    const std::string exceptPath = except ? except->filePath : std::string();
    const auto slash = exceptPath.rfind('/');
    const std::string exceptParent = slash == std::string::npos ? std::string() : exceptPath.substr(0, slash);
    // The excepted item is left out of the disk names just in its own folder. Renaming "a/x"
    // within "a" ignores "x", but checking "a/x" against "b" still reports an existing "b/x".
    const std::string exceptName = except && exceptParent == folderPath ? lastSegment(exceptPath) : std::string();
    std::vector<std::string> names;
    // Names come from the disk and from the loaded records, since either may know an entry the
    // other lacks. A folder that cannot be read adds none, and the records decide.
    if (const auto folder = utils::SafePath::join(source.fileSystem->get_baseFolder(), folderPath)) {
        try {
            for (auto& entry : utils::StoreDisk::readEntries(*folder))
                if (exceptName.empty() || entry != exceptName)
                    names.push_back(std::move(entry));
        } catch (const std::exception&) {
        }
    }
    if (const auto folder = source.getItemDataByItemPath(folderPath))
        if (const auto children = folder->get_children())
            for (const auto& child : *children)
                if (child != except) names.push_back(lastSegment(child->filePath));
    if (!utils::StandardFileSystem::checkFileExists(names, name)) return std::nullopt;
    // The exact spelling first, else the first that differs in letter case only.
    for (const auto& candidate : names)
        if (candidate == name) return candidate;
    for (const auto& candidate : names)
        if (utils::StandardFileSystem::checkFileExists({candidate}, name)) return candidate;
    return std::nullopt;
}

FileListSelect::Path FileListSelect::getSaveItemPath() {
    if (!_fileName) return std::nullopt;
    // The typed name is checked as typed; a name the store could not hold gives no path.
    if (!isAcceptableName(*_fileName)) return std::nullopt;
    // The suffix is added after the check, so the name test sees what the user typed.
    const std::string name = *_fileName + extensionSuffix(*_fileName);
    std::string path = name;
    if (_viewType == FileListViewType::GRID) {
        // With "a/b" open, "plan" becomes "a/b/plan" plus any suffix; at the root the name stands
        // alone, without a leading slash.
        if (gridFolder && !gridFolder->empty()) path = *gridFolder + "/" + name;
    } else {
        const auto selected = get_selectedItemPath();
        // A list saves into the selected folder, or beside the selected file. With no item or at
        // the root, the bare name is kept.
        const Item item = selected ? _source->getItemDataByItemPath(*selected) : nullptr;
        if (item && !item->filePath.empty()) {
            if (item->folder) {
                path = item->filePath + "/" + name;
            } else if (const auto parent = item->get_parent(); parent && !parent->filePath.empty()) {
                path = parent->filePath + "/" + name;
            }
        }
    }
    // Run as a test: the joined path is dropped, and the caller gets the one relative to the base
    // folder.
    if (!utils::SafePath::join(_source->fileSystem->get_baseFolder(), path)) return std::nullopt;
    return path;
}

FileListViewType FileListSelect::set_viewType(FileListViewType value) {
    set_defaultViewType(value);
    itemPathForSelect = std::nullopt;
    // Must come before the view type and gridFolder change, as get_selectedItemPath reads both. A
    // selected ".." row is no item to carry over, so the open folder is kept instead.
    const Path kept = selectedItemSprite && selectedItemSprite->itemData->fileName == ".." ? gridFolder
                                                                                             : get_selectedItemPath();
    FileListDataSource::log("Set view type: " + toString(value) + ", selected: " + kept.value_or("null"));
    _viewType = value;
    // With no folder set, set_selectedItemPath treats the kept item's folder as new and lists it
    // for the grid.
    gridFolder = std::nullopt;
    if (value == FileListViewType::LIST) {
        set_selectedItemPath(kept);
        // In a list, selecting by path asks nothing of the source, so the rebuild is requested
        // here. A grid gets its rows by listing the kept folder, except during a search, when the
        // results are simply shown anew.
        _source->dispatchUpdate();
    } else if (!searchActive) {
        set_selectedItemPath(kept);
    } else {
        _source->dispatchUpdate();
    }
    return value;
}

} // namespace common::ui::components::fileList
