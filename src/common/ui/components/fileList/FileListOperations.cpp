/*
 * Carries out delete, move, rename and new folder on the list's records. Delete and move take the
 * checked records in a select mode and the selected one otherwise, then announce that the action
 * is finished. Naming happens in the row: _nameMode is set, the row opens its text field, and the
 * row's rename or cancel event comes back to the handlers here, which read _nameMode to know what
 * the text is for. A new folder is at first only a placeholder record in the tree; the store
 * creates it once a name is accepted.
 */
#include "common/ui/components/fileList/FileListOperations.h"

#include "common/ui/components/fileList/FileListEvent.h"
#include "common/ui/components/fileList/FileListItemBase.h"
#include "macros/Lang.h"
#include "notifications/Notifications.h"
#include "platform/TextEvent.h"
#include "utils/FileUtil.h"
#include "utils/SafePath.h"
#include "documentstore/StoreDisk.h"

#include <algorithm>
#include <ctime>

namespace common::ui::components::fileList {

using platform::listener;
using utils::FileSystemItemDataType;

namespace {
constexpr macros::CallSite kSite{"common.ui.components.fileList.FileListOperations", "renameItem"};
}

std::shared_ptr<FileListOperations> FileListOperations::create(std::shared_ptr<ItemViews> items,
                                                               std::shared_ptr<FileListDataSource> source,
                                                               std::shared_ptr<FileListSelect> select,
                                                               std::shared_ptr<ScrollContainer> scrollContainer,
                                                               std::shared_ptr<FileListCheck> check) {
    return std::shared_ptr<FileListOperations>(new FileListOperations(
        std::move(items), std::move(source), std::move(select), std::move(scrollContainer), std::move(check)));
}

// _move is built from _source and _select and needs items before it is moved into _items. Members
// are initialised in the order of their declaration, so _source and _select must be declared
// before _move, and _move before _items.
FileListOperations::FileListOperations(std::shared_ptr<ItemViews> items, std::shared_ptr<FileListDataSource> source,
                                       std::shared_ptr<FileListSelect> select,
                                       std::shared_ptr<ScrollContainer> scrollContainer,
                                       std::shared_ptr<FileListCheck> check)
    : _source(std::move(source)), _select(std::move(select)), _check(std::move(check)),
      _move(std::make_unique<FileListMoveFiles>(_source, std::move(scrollContainer), _select, items)),
      _items(std::move(items)) {}

void FileListOperations::listenContent(platform::EventDispatcher* view) {
    if (view) {
        view->addEventListener(FileListItemBase::RENAME, listener(this, &FileListOperations::renameHandler), true);
        view->addEventListener(FileListItemBase::CANCEL_RENAME,
                               listener(this, &FileListOperations::cancelRenameHandler), true);
    }
    // _move accepts a null view as well, so the call needs no check.
    _move->listenContent(view);
}

void FileListOperations::unlistenContent(platform::EventDispatcher* view) {
    if (view) {
        view->removeEventListener(FileListItemBase::RENAME, listener(this, &FileListOperations::renameHandler), true);
        view->removeEventListener(FileListItemBase::CANCEL_RENAME,
                                  listener(this, &FileListOperations::cancelRenameHandler), true);
    }
    _move->unlistenContent(view);
}

// ---- delete and move

bool FileListOperations::isRootPath(const std::string& itemPath) {
    if (itemPath.empty()) return true;
    // A path without a record is not a root; callers look the record up themselves and deal with
    // null.
    const auto item = _source->getItemDataByItemPath(itemPath);
    return item && (item == _source->rootItemData || item == _source->rootFolderItemData);
}

// Returns the record only when the store deleted it, and null for a root, an unknown path, a
// ready-made item or a failed delete. batch is passed on to the store.
FileListOperations::Item FileListOperations::deleteItemInternal(const std::string& itemPath, bool batch) {
    // The library root is never deleted, whatever is selected.
    if (isRootPath(itemPath)) return nullptr;
    const auto item = _source->getItemDataByItemPath(itemPath);
    if (!item) return nullptr;
    if (item->type.isVirtual()) {
        onVirtualItemEdit();
        return nullptr;
    }
    return _source->fileSystem->deleteItem(itemPath, batch) ? item : nullptr;
}

std::vector<FileListOperations::Item> FileListOperations::outermostChecked() const {
    std::vector<Item> out;
    for (const auto& item : _check->getCheckedItemDataList()) {
        bool nested = false;
        // Walks up to the topmost record, not just one step: with A and A/B/x checked but A/B not,
        // x still counts as nested. From A, A/B and C checked, A and C remain.
        for (auto parent = item->get_parent(); parent && !nested; parent = parent->get_parent()) nested = parent->checked;
        // Deleting or moving the outer folder takes the inner record with it.
        if (!nested) out.push_back(item);
    }
    return out;
}

void FileListOperations::deleteItem() {
    auto& store = *_source->fileSystem;
    if (_check->get_selectMode() != SelectMode::NONE) {
        // The lock spans all the deletions, and each passes batch as true. The list of records is
        // complete before the first one is deleted.
        store.batchLock();
        _select->set_selectedItemPath(std::nullopt);
        for (const auto& item : outermostChecked()) deleteItemInternal(item->filePath, true);
        store.batchUnlock();
        store.set_needsSync(true);
        // Leaving the select mode comes last, since outermostChecked works from the checks.
        _check->set_selectMode(SelectMode::NONE);
    } else {
        // The path is copied before the selection is cleared. With nothing selected the method
        // ends here and sends no ACTION_FINISHED.
        const auto path = _select->get_selectedItemPath();
        if (!path) return;
        _select->set_selectedItemPath(std::nullopt);
        deleteItemInternal(*path);
    }
    dispatchEvent(FileListEvent(FileListEvent::ACTION_FINISHED, nullptr));
}

void FileListOperations::moveTo(const std::string& itemPath) {
    auto& store = *_source->fileSystem;
    if (_check->get_selectMode() != SelectMode::NONE) {
        // Collected before the first move, so changes the moves make to the tree don't affect
        // which records are taken.
        const auto items = outermostChecked();
        store.batchLock();
        // With batch true, the sessions' paths are updated in a posted call instead of inside the
        // lock.
        for (const auto& item : items) _move->moveItemInternal(item->filePath, itemPath, true);
        store.batchUnlock();
    } else {
        // A missing selection arrives as an empty optional, which moveItemInternal answers with
        // false.
        _move->moveItemInternal(_select->get_selectedItemPath(), itemPath);
    }
    // Runs after a single move too, and the event below follows whether or not anything was moved.
    _check->set_selectMode(SelectMode::NONE);
    dispatchEvent(FileListEvent(FileListEvent::ACTION_FINISHED, nullptr));
}

// ---- in-place naming

std::string FileListOperations::getItemPath(const std::string& parentPath, const std::string& name) {
    // The root's path is empty, so "Plan" in the root stays "Plan" with no leading slash; in "A"
    // it becomes "A/Plan".
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// "A/B/C" gives "A/B"; "A" and "/A" both give the empty root path.
std::string FileListOperations::getItemParent(const std::string& itemPath) {
    const auto slash = itemPath.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : itemPath.substr(0, slash);
}

void FileListOperations::startRename() {
    startRenameInternal(FileListNameMode::RENAME_ITEM);
    _select->scrollToSelectedItem();
}

void FileListOperations::startRenameInternal(FileListNameMode mode) {
    const auto view = _select->selectedItemSprite;
    if (!view) return;
    const auto& item = view->itemData;
    // Only local records, with or without a cloud copy, and the new-folder placeholder can be
    // named. Ready-made items bring up the notice, other types are passed over silently.
    switch (item->type.index()) {
    case FileSystemItemDataType::LOCAL_INDEX:
    case FileSystemItemDataType::LOCAL_CLOUD_INDEX:
    case FileSystemItemDataType::CREATE_FOLDER_INDEX: break;
    case FileSystemItemDataType::VIRTUAL_INDEX: onVirtualItemEdit(); return;
    default: return;
    }
    // In the grid only what lies below the shown folder can be renamed: with "A" shown, "A/B"
    // passes, while "A" itself fails the length check.
    if (_select->get_viewType() == FileListViewType::GRID && _select->gridFolder) {
        const auto& folder = *_select->gridFolder;
        if (!item->filePath.starts_with(folder) || item->filePath.size() <= folder.size()) return;
    }
    _select->scrollToSelectedItem();
    // Set before the row opens for naming, because the events that answer it are interpreted by
    // this mode.
    _nameMode = mode;
    view->selectForRename();
}

void FileListOperations::startCreateFolder() {
    // The new folder goes into the folder the grid shows, or in the other view beside or inside
    // the selected item. Without either, base stays empty.
    std::string base;
    if (_select->get_viewType() == FileListViewType::GRID)
        base = _select->gridFolder.value_or("");
    else if (_select->selectedItemSprite)
        base = _select->selectedItemSprite->itemData->filePath;
    FileListDataSource::log("startCreateFolder(): " + base);
    auto folder = _source->getFolderItemData(base);
    if (!folder) return;
    // A selected file stands for the folder that holds it.
    if (!folder->folder) folder = folder->get_parent();
    if (!folder) return;
    const auto children = folder->get_children();
    if (!children) return;
    switch (folder->type.index()) {
    case FileSystemItemDataType::ROOT_INDEX:
    case FileSystemItemDataType::LOCAL_INDEX:
    case FileSystemItemDataType::LOCAL_CLOUD_INDEX: break;
    case FileSystemItemDataType::VIRTUAL_INDEX: onVirtualItemEdit(); return;
    default: return;
    }
    FileListDataSource::log("startCreateFolder(): item path: " + folder->filePath);
    // A collapsed folder's contents get no rows, and the placeholder needs one to be named in.
    folder->expanded = true;
    std::string name = macros::Lang::t("New Folder", "172", {"common.ui.components.fileList.FileListOperations", "startCreateFolder"});
    std::string newPath = getItemPath(folder->filePath, name);
    // If "New Folder" is taken, "New Folder 1", "New Folder 2" and so on are tried up to 1024;
    // name and newPath are changed together so they keep matching.
    if (_source->getItemDataByItemPath(newPath)) {
        for (int i = 1; i <= 1024; ++i) {
            const std::string candidate = newPath + " " + std::to_string(i);
            if (!_source->getItemDataByItemPath(candidate)) {
                newPath = candidate;
                name += " " + std::to_string(i);
                break;
            }
        }
    }
    FileListDataSource::log("startCreateFolder(): new item path: " + newPath);
    // This record exists in the tree only; nothing is created in the store until createFolderItem
    // runs.
    auto placeholder = utils::FileSystemItemData::create(FileSystemItemDataType::CREATE_FOLDER, name, newPath, true);
    placeholder->parent = folder;
    placeholder->timestamp = std::int64_t(std::time(nullptr));
    placeholder->date = utils::FileSystemItemData::formatDate(placeholder->timestamp);
    _newFolderItem = placeholder;
    // The children are copied and replaced as a whole, so a list fetched earlier by someone else
    // doesn't change under them.
    auto grown = std::make_shared<utils::FileSystemItemList>(*children);
    grown->push_back(placeholder);
    folder->set_children(grown);
    // The update comes before the selection, since the placeholder can only be selected through a
    // row of its own.
    _source->dispatchUpdate();
    _select->selectItemByItemPath(newPath);
    const auto view = _select->selectedItemSprite;
    if (!view || view->itemData != placeholder) {
        // Without its own view the placeholder could not be named: it must not stay behind as a phantom folder.
        auto restored = std::make_shared<utils::FileSystemItemList>(*folder->get_children());
        restored->erase(std::remove(restored->begin(), restored->end(), placeholder), restored->end());
        folder->set_children(restored);
        _newFolderItem = nullptr;
        _source->dispatchUpdate();
        return;
    }
    startRenameInternal(FileListNameMode::CREATE_FOLDER_ITEM);
}

void FileListOperations::renameHandler(platform::Event& event) {
    if (!FileListSelect::rowOf(event, true)) return;
    _check->set_selectMode(SelectMode::NONE);
    _newFolderItem = nullptr;
    // An event that isn't a TextEvent counts as an empty text.
    const auto* text = dynamic_cast<platform::TextEvent*>(&event);
    const std::string newName = utils::FileUtil::getValidName(text ? text->text : std::string());
    const auto itemPath = _select->get_selectedItemPath();
    if (_nameMode == FileListNameMode::RENAME_ITEM) {
        renameItem(itemPath, newName);
        _select->scrollToSelectedItem();
    } else if (_nameMode == FileListNameMode::CREATE_FOLDER_ITEM) {
        createFolderItem(itemPath, newName);
    }
    // Reset only after the branches above have read it. A cancel that renameItem causes therefore
    // still finds RENAME_ITEM, and cancelRenameHandler leaves the tree alone.
    _nameMode = FileListNameMode::NONE;
}

void FileListOperations::cancelRenameHandler(platform::Event& event) {
    if (!FileListSelect::rowOf(event, true)) return;
    const auto view = _select->selectedItemSprite;
    // Only a cancelled new folder has something to undo, namely its placeholder. Cancelling a
    // rename leaves the records as they are.
    if (!view || _nameMode != FileListNameMode::CREATE_FOLDER_ITEM) return;
    const auto placeholder = view->itemData;
    const auto parent = placeholder->get_parent();
    if (!parent) return;
    if (const auto children = parent->get_children()) {
        auto remaining = std::make_shared<utils::FileSystemItemList>(*children);
        if (const auto it = std::find(remaining->begin(), remaining->end(), placeholder); it != remaining->end())
            remaining->erase(it);
        parent->set_children(remaining);
    }
    _source->dispatchUpdate();
    // The placeholder's row is gone after the update, so the selection goes to the folder that
    // held it.
    _select->selectItemByItemPath(parent->filePath);
}

void FileListOperations::cancelView() {
    if (_select->selectedItemSprite) _select->selectedItemSprite->cancelRename();
}

void FileListOperations::collisionAlert() const {
    notifications::Notifications::addAlert(
        macros::Lang::t("Error", kSite),
        macros::Lang::t("An item with this name already exists. Please specify a different name.", kSite));
}

// Checks the typed name, has the store rename the item, then updates record, sessions and
// selection in that order. Every refusal closes the text field through cancelView; a name already
// taken also raises the alert.
void FileListOperations::renameItem(const Path& itemPath, const std::string& typedName) {
    if (!itemPath) return cancelView();
    const auto item = _source->getItemDataByItemPath(*itemPath);
    if (!item || isRootPath(*itemPath)) return cancelView();
    if (typedName.empty() || typedName == item->fileName || !FileListSelect::isAcceptableName(typedName))
        return cancelView();
    std::string newName = typedName;
    const std::string extension = _source->fileSystem->get_fileExtension();
    // For the extension ".drl", "Plan" becomes "Plan.drl", while "Plan.DRL" stays as typed because
    // it is compared in lower case. Folders get no extension.
    if (!extension.empty() && !item->folder && !utils::StoreDisk::endsWith(utils::StoreDisk::lower(newName), extension))
        newName += extension;
    // "Plan.drl" typed for the drill "Plan" is the same name.
    if (newName == FileListMoveFiles::getItemName(item->filePath)) return cancelView();
    const auto parent = item->get_parent();
    // A record without a parent falls back on the folder part of its own path.
    const std::string parentPath = parent ? parent->filePath : getItemParent(item->filePath);
    const std::string newPath = getItemPath(parentPath, newName);
    // A new path that can't be joined to the store's base folder is refused before anything is
    // touched.
    if (!utils::SafePath::join(_source->fileSystem->get_baseFolder(), newPath)) return cancelView();
    if (FileListSelect::nameTakenIn(*_source, parentPath, newName, item)) {
        cancelView();
        collisionAlert();
        return;
    }
    const auto view = _select->selectedItemSprite;
    // The row stays locked while the store renames; a failure unlocks it before the text field is
    // closed.
    if (view) view->lock = true;
    // The record changes only once the disk has the new name.
    if (!_source->fileSystem->renameItem(*itemPath, newName)) {
        if (view) view->lock = false;
        cancelView();
        return;
    }
    // Records of files carry the name without extension: "Plan.drl" has 8 characters, less 4
    // leaves "Plan". The cut relies on the step above having made sure that newName ends with the
    // extension.
    item->fileName = item->folder ? newName : newName.substr(0, newName.size() - extension.size());
    FileListMoveFiles::sessionsFollow(*_source->fileSystem, *itemPath, newPath, false);
    // Noted before the reload, so the new path is known when the list is refreshed.
    _select->itemPathForSelect = newPath;
    // A rename the journal does not announce (a document never uploaded) would leave the record at its old path.
    if (parent) _source->reloadFolderStructure(parent);
}

// itemPath is the placeholder's path, used to find the folder it sits in; the typed name then
// replaces its last part. Refusals reload that folder, because the placeholder has nothing behind
// it in the store.
void FileListOperations::createFolderItem(const Path& itemPath, const std::string& newName) {
    const std::string parentPath = getItemParent(itemPath.value_or(""));
    const auto parent = _source->getFolderItemData(parentPath);
    FileListDataSource::log("createFolderItem(): " + itemPath.value_or("null") + " (" + newName + ")");
    FileListDataSource::log("createFolderItem(): parent folder: " + (parent ? parent->filePath : std::string("null")));
    if (!parent || newName.empty() || !FileListSelect::isAcceptableName(newName)) {
        _source->reloadFolderStructure(parent);
        return;
    }
    const std::string newPath = getItemPath(parent->filePath, newName);
    FileListDataSource::log("createFolderItem(): new item path: " + newPath);
    // The placeholder already sits among the folder's children, so the name check below is told
    // which record it is.
    const auto placeholder = itemPath ? _source->getItemDataByItemPath(*itemPath) : nullptr;
    if (!utils::SafePath::join(_source->fileSystem->get_baseFolder(), newPath)) {
        _source->reloadFolderStructure(parent);
        return;
    }
    // Two checks: the store is asked for the exact path, and nameTakenIn looks at the names in the
    // parent folder.
    if (_source->fileSystem->doesItemExist(newPath) || FileListSelect::nameTakenIn(*_source, parent->filePath, newName, placeholder) ) {
        collisionAlert();
        _source->reloadFolderStructure(parent);
        return;
    }
    _source->fileSystem->createFolderItem(newPath);
    if (!parent->expanded) {
        parent->expanded = true;
        // A folder that was collapsed may not have its children yet; they are listed before the
        // reload.
        if (!parent->get_children()) _source->listCloudFolderBlocked(parent);
    }
    _source->reloadFolderStructure(parent);
    // Selecting comes after the reload, which brings the new folder's record into the tree;
    // scrolling then goes by that selection.
    _select->selectItemByItemPath(newPath);
    _select->scrollToSelectedItem();
}

} // namespace common::ui::components::fileList
