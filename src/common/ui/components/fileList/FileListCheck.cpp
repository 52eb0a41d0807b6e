/*
 * Keeps two records of the ticks in step: the flag on each data record and the list of ticked
 * paths. A row's event is caught on the view, traced back to its record, put through the nesting
 * rule and then written to both places, with an event for each record changed. Paths outlive the
 * records, so apply can tick a rebuilt tree again from the list. Views passed to listenContent
 * should be passed to unlistenContent later, and dispose ends the subscription made in create.
 */
#include "common/ui/components/fileList/FileListCheck.h"

#include "common/ui/components/fileList/FileListEvent.h"
#include "common/ui/components/fileList/FileListItemBase.h"

#include <algorithm>

namespace common::ui::components::fileList {

using platform::listener;
using utils::FileSystemItemDataType;

std::shared_ptr<FileListCheck> FileListCheck::create(std::shared_ptr<ItemViews> items,
                                                     std::shared_ptr<FileListDataSource> source,
                                                     std::shared_ptr<FileListSelect> select, SelectMode mode) {
    std::shared_ptr<FileListCheck> check(new FileListCheck(std::move(items), std::move(source), std::move(select), mode));
    check->_select->addEventListener(FileListEvent::GRID_CHANGE_FOLDER,
                                     listener(check.get(), &FileListCheck::gridChangeHandler));
    return check;
}

FileListCheck::FileListCheck(std::shared_ptr<ItemViews> items, std::shared_ptr<FileListDataSource> source,
                             std::shared_ptr<FileListSelect> select, SelectMode mode)
    : _items(std::move(items)), _source(std::move(source)), _select(std::move(select)), _selectMode(mode) {}

void FileListCheck::dispose() {
    _select->removeEventListener(FileListEvent::GRID_CHANGE_FOLDER, listener(this, &FileListCheck::gridChangeHandler));
}

// At most one of "activate" and "deactivate" is raised, and neither when switching between two
// ticking modes. Setting the current mode again keeps the ticks.
SelectMode FileListCheck::set_selectMode(SelectMode mode) {
    if (mode == _selectMode) return mode;
    const SelectMode old = _selectMode;
    _selectMode = mode;
    // The list is emptied before the events go out, so listeners already see the new mode and no
    // ticked paths. The walk from the root then clears the flags and raises UNCHECKED for each
    // record that was still ticked.
    _checkedFiles.clear();
    if (mode == SelectMode::NONE) dispatchEvent(platform::Event(platform::Event::DEACTIVATE));
    if (old == SelectMode::NONE) dispatchEvent(platform::Event(platform::Event::ACTIVATE));
    uncheckItemInternal(_source->rootItemData, true);
    setSelectModeForItems(mode);
    return mode;
}

void FileListCheck::listenContent(platform::EventDispatcher* view) {
    if (view) {
        // Registered for the capture phase, so the view hears its rows' events on their way down
        // to the row.
        view->addEventListener(FileListItemBase::CHECK, listener(this, &FileListCheck::checkHandler), true);
        view->addEventListener(FileListItemBase::UNCHECK, listener(this, &FileListCheck::uncheckHandler), true);
    }
    // Runs for a null view too, so the records and rows are brought up to date in either case.
    apply();
}

void FileListCheck::unlistenContent(platform::EventDispatcher* view) {
    if (!view) return;
    view->removeEventListener(FileListItemBase::CHECK, listener(this, &FileListCheck::checkHandler), true);
    view->removeEventListener(FileListItemBase::UNCHECK, listener(this, &FileListCheck::uncheckHandler), true);
}

void FileListCheck::apply() {
    if (_selectMode == SelectMode::NONE) return;
    // A copy, because listeners of CHECKED may change the list during the loop. A path without a
    // record is skipped but stays in the list, so a later apply can still tick it.
    const auto paths = _checkedFiles;
    for (const auto& path : paths) checkItem(path);
    setSelectModeForItems(_selectMode);
}

void FileListCheck::setSelectModeForItems(SelectMode mode) {
    for (const auto& item : *_items) item->setSelectMode(mode);
}

void FileListCheck::checkItem(const std::string& path) {
    if (const auto item = _source->getItemDataByItemPath(path)) checkItemInternal(item);
}

void FileListCheck::uncheckItem(const std::string& path) {
    if (const auto item = _source->getItemDataByItemPath(path)) uncheckItemInternal(item, true);
}

void FileListCheck::checkItemInternal(const Item& item) {
    // An already ticked record raises no second event. A rebuilt record whose path is still listed
    // does raise CHECKED, but its path is not added twice.
    if (item->checked) return;
    item->checked = true;
    if (std::find(_checkedFiles.begin(), _checkedFiles.end(), item->filePath) == _checkedFiles.end())
        _checkedFiles.push_back(item->filePath);
    dispatchEvent(FileListEvent(FileListEvent::CHECKED, item));
}

void FileListCheck::uncheckItemInternal(const Item& item, bool recursive) {
    // Taken again at every level of the recursion, so the lock must allow nesting on one thread.
    // It is also held while the UNCHECKED listeners run.
    FileListDataSource::TreeLock lock(*_source->fileSystem);
    if (item->checked) {
        item->checked = false;
        if (const auto it = std::find(_checkedFiles.begin(), _checkedFiles.end(), item->filePath);
            it != _checkedFiles.end())
            _checkedFiles.erase(it);
        dispatchEvent(FileListEvent(FileListEvent::UNCHECKED, item));
    }
    if (!recursive || !item->folder) return;
    if (const auto children = item->get_children())
        for (const auto& child : *children) uncheckItemInternal(child, true);
}

// Only the ancestors themselves are cleared: for "a/b/c" these are "a/b" and "a", while a ticked
// "a/d" stays.
void FileListCheck::uncheckParent(const Item& item) {
    for (auto parent = item->get_parent(); parent; parent = parent->get_parent()) uncheckItemInternal(parent, false);
}

FileListCheck::Item FileListCheck::getIdemDataForTarget(const platform::Event& event) {
    const auto* view = FileListSelect::rowOf(event, true);
    return view ? view->itemData : nullptr;
}

void FileListCheck::checkHandler(platform::Event& event) {
    const auto item = getIdemDataForTarget(event);
    if (!item) return;
    if (_selectMode == SelectMode::ALL) {
        // Ancestors and descendants are cleared before the tick is set, so their UNCHECKED events
        // come before CHECKED. In ALL mode, ticking "a/b" removes ticks from "a" and "a/b/c".
        uncheckParent(item);
        if (item->folder) uncheckItemInternal(item, true);
    }
    checkItemInternal(item);
    dispatchEvent(platform::Event(platform::Event::CHANGE));
}

void FileListCheck::uncheckHandler(platform::Event& event) {
    const auto item = getIdemDataForTarget(event);
    if (!item) return;
    // ALL mode clears the ancestors and the whole subtree along with the row; other modes clear
    // the one record.
    if (_selectMode == SelectMode::ALL) {
        uncheckParent(item);
        uncheckItemInternal(item, true);
    } else {
        uncheckItemInternal(item, false);
    }
}

void FileListCheck::gridChangeHandler(platform::Event&) {
    // In the grid view a change of folder drops the ticks of the whole tree; other views keep
    // them.
    if (_select->get_viewType() == FileListViewType::GRID) uncheckItemInternal(_source->rootItemData, true);
}

int FileListCheck::getCheckedItemCount() const {
    if (_selectMode != SelectMode::NONE) return int(_checkedFiles.size());
    // Without check boxes the selected item counts instead, as 0 or 1. The ".." row does not
    // count, nor does a selected path that has no row at present.
    const auto path = _select->get_selectedItemPath();
    if (!path || path->empty()) return 0;
    return _select->selectedItemSprite && _select->selectedItemSprite->itemData->fileName != ".." ? 1 : 0;
}

void FileListCheck::setCheckedItems(const std::vector<std::string>& paths) {
    // Order does not matter here: "a", "b" and "b", "a" are the same choice and cause no events.
    const bool same = paths.size() == _checkedFiles.size() &&
                      std::all_of(paths.begin(), paths.end(), [&](const std::string& path) {
                          return std::find(_checkedFiles.begin(), _checkedFiles.end(), path) != _checkedFiles.end();
                      });
    if (same) return;
    _checkedFiles = paths;
    apply();
}

// Collects by flag and not by path, so the result is in tree order instead of ticking order, and
// paths without a record are left out.
std::vector<FileListCheck::Item> FileListCheck::getCheckedItemDataList() const {
    std::vector<Item> out;
    FileListDataSource::TreeLock lock(*_source->fileSystem);
    std::vector<Item> stack{_source->rootItemData};
    // Pre-order walk, children in list order.
    while (!stack.empty()) {
        const auto item = stack.back();
        stack.pop_back();
        if (item->checked) out.push_back(item);
        // Children are pushed in reverse so that the first one is popped first: for a and b, b
        // goes in before a.
        if (const auto children = item->get_children())
            for (auto it = children->rbegin(); it != children->rend(); ++it) stack.push_back(*it);
    }
    return out;
}

bool FileListCheck::isSelectionCloudOnly() const {
    if (_selectMode != SelectMode::NONE) {
        const auto items = getCheckedItemDataList();
        // One ticked cloud record is enough for true, and no ticks at all give false.
        return std::any_of(items.begin(), items.end(),
                           [](const Item& item) { return item->type == FileSystemItemDataType::CLOUD; });
    }
    const auto path = _select->get_selectedItemPath();
    const auto item = path ? _source->getItemDataByItemPath(*path) : nullptr;
    return item && item->type == FileSystemItemDataType::CLOUD;
}

} // namespace common::ui::components::fileList
