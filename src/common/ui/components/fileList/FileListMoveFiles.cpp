/*
 * Moves items by drag and drop or by path. During a drag the selection carries the target: each
 * drag event selects the folder under the image, or the dragged row itself when there is none, and
 * the drop reads that selection back. The first drag event also starts a frame listener that
 * scrolls the list, and cancelDragHandler ends it for drop, cancel and destruction alike. A drop
 * ends in moveItemInternal, which checks the paths, lets the store move the item and then has the
 * sessions follow.
 */
#include "common/ui/components/fileList/FileListMoveFiles.h"

#include "common/ui/components/ScrollContainer.h"
#include "common/ui/components/fileList/FileListItemBase.h"
#include "documentstore/SessionDrillPaths.h"
#include "documentstore/StoreDisk.h"
#include "macros/Lang.h"
#include "platform/Scheduler.h"
#include "managers/PopupManager.h"
#include "notifications/Notifications.h"
#include "popups/alerts/Alert.h"
#include "popups/misc/ReadyMadeEditPopup.h"

#include <algorithm>

namespace common::ui::components::fileList {

using platform::listener;

namespace {
// endDragHandler passes this site too, so its texts are looked up under moveItemInternal's name.
constexpr macros::CallSite kSite{"common.ui.components.fileList.FileListMoveFiles", "moveItemInternal"};
}

FileListMoveFiles::FileListMoveFiles(std::shared_ptr<FileListDataSource> source,
                                     std::shared_ptr<ScrollContainer> scrollContainer,
                                     std::shared_ptr<FileListSelect> select, std::shared_ptr<ItemViews> items)
    : _source(std::move(source)), _scrollContainer(std::move(scrollContainer)), _select(std::move(select)),
      _items(std::move(items)) {}

// Takes the frame listener off a row still being dragged and releases the scroll lock, which lives
// in the shared _select.
FileListMoveFiles::~FileListMoveFiles() { cancelDragHandler(); }

// unlistenContent mirrors these three registrations, last argument included; change both together.
void FileListMoveFiles::listenContent(platform::EventDispatcher* view) {
    if (!view) return;
    view->addEventListener(FileListItemBase::DRAG, listener(this, &FileListMoveFiles::dragHandler), true);
    view->addEventListener(FileListItemBase::END_DRAG, listener(this, &FileListMoveFiles::endDragHandler), true);
    view->addEventListener(FileListItemBase::CANCEL_DRAG, listener(this, &FileListMoveFiles::rowCancelDragHandler),
                           true);
}

void FileListMoveFiles::unlistenContent(platform::EventDispatcher* view) {
    if (!view) return;
    view->removeEventListener(FileListItemBase::DRAG, listener(this, &FileListMoveFiles::dragHandler), true);
    view->removeEventListener(FileListItemBase::END_DRAG, listener(this, &FileListMoveFiles::endDragHandler), true);
    view->removeEventListener(FileListItemBase::CANCEL_DRAG,
                              listener(this, &FileListMoveFiles::rowCancelDragHandler), true);
}

void FileListMoveFiles::rowCancelDragHandler(platform::Event& event) {
    if (FileListSelect::rowOf(event, true)) cancelDragHandler();
}

// Looks for dragged among the ancestors of item: with A dragged, A/B/C is inside because B's
// parent is A. A itself is not inside A. dragged must not be null, or the missing parent of the
// topmost record would match it.
bool FileListMoveFiles::insideOf(const utils::FileSystemItemDataPtr& item, const utils::FileSystemItemDataPtr& dragged) {
    for (auto current = item; current; current = current->get_parent())
        if (current->get_parent() == dragged) return true;
    return false;
}

void FileListMoveFiles::dragHandler(platform::Event& event) {
    auto* dragged = FileListSelect::rowOf(event, true);
    if (!dragged) return;
    const auto bounds = dragged->dragBounds();
    // Only the first event of a drag gets in here. The shared pointer keeps the row alive for the
    // frame listener until cancelDragHandler lets go of it.
    if (!_scrollTarget) {
        _scrollTarget = dragged->sharedAs<FileListItemBase>();
        _select->lockScroll = true;
        _scrollTarget->addEventListener(platform::Event::ENTER_FRAME,
                                        listener(this, &FileListMoveFiles::scrollEnterFrameHandler));
    }
    const double cx = bounds.x + bounds.width / 2, cy = bounds.y + bounds.height / 2;
    const auto record = dragged->itemData;
    for (const auto& view : *_items) {
        const auto& item = view->itemData;
        if (!item->folder || item->filePath.starts_with(":")) continue;
        const auto* holder = view->parent();
        if (!holder) continue;
        const auto b = view->getBounds(holder);
        // The far edges are excluded: a row at y 40 and 40 high takes a centre from 40 up to just
        // under 80, so a centre on a shared edge hits one row only.
        if (cx < b.x || cy < b.y || cx >= b.x + b.width || cy >= b.y + b.height) continue;
        // The folder that already holds the record is no target, nor is anything below the dragged
        // folder, which would end up inside itself.
        if (item == record->get_parent() || insideOf(item, record)) continue;
        view->select();
        return;
    }
    // Selecting the dragged row marks that there is no target; endDragHandler then finds dragged
    // and selected equal and moves nothing.
    dragged->select();
}

void FileListMoveFiles::endDragHandler(platform::Event& event) {
    auto* dragged = FileListSelect::rowOf(event, true);
    if (!dragged) return;
    // Done before the checks below, so scrolling and lock end whether or not the drop leads to a
    // move.
    cancelDragHandler();
    const auto selected = _select->selectedItemSprite;
    if (!dragged || dragged == selected.get()) return;
    if (!dragged->itemData || !selected) return;
    const auto source = dragged->itemData;
    const auto target = selected->itemData;
    if (!target->folder) return;
    if (target->type == utils::FileSystemItemDataType::CLOUD) {
        const auto title = macros::Lang::t("Information", kSite);
        const auto message = macros::Lang::t("You can not move files that have not yet been synchronized.", kSite);
        popups::alerts::Alert::show(title, message);
        return;
    }
    moveItemInternal(source->filePath, target->filePath);
}

// Also runs when no drag is under way; then it only clears the lock.
void FileListMoveFiles::cancelDragHandler() {
    if (_scrollTarget)
        _scrollTarget->removeEventListener(platform::Event::ENTER_FRAME,
                                           listener(this, &FileListMoveFiles::scrollEnterFrameHandler));
    _scrollTarget = nullptr;
    _select->lockScroll = false;
}

void FileListMoveFiles::scrollEnterFrameHandler(platform::Event&) {
    platform::Rectangle image;
    try {
        image = _scrollTarget->dragBounds();
    } catch (const std::exception&) {
        // Without bounds there is nothing to scroll towards, so the scrolling ends rather than
        // failing again each frame.
        cancelDragHandler();
        return;
    }
    const double h = _scrollContainer->height();
    const double c = _scrollContainer->currentHeight();
    const double y = _scrollContainer->get_scrollY();
    // With height 300, content 1000 and an image from 500 to 540, lowest is max(-240, -700) =
    // -240. From scrollY -100 the list goes a tenth of the 140 left, to -114. The h - c term keeps
    // it from scrolling past its end.
    const double lowest = std::max(h - (image.y + image.height), h - c);
    if (y - lowest > 0) {
        _scrollContainer->set_scrollY(std::max(lowest, y - (y - lowest) / 10));
        return;
    }
    // The same towards the top: an image at 50 gives -50, so scrollY -100 becomes -95; 0 is the
    // limit.
    const double highest = std::min(-image.y, 0.0);
    if (y - highest < 0) _scrollContainer->set_scrollY(std::min(highest, y - (y - highest) / 10));
}

std::string FileListMoveFiles::getItemName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void FileListMoveFiles::onVirtualItemEdit() {
    managers::PopupManager::get_instance()->showPopup(popups::misc::ReadyMadeEditPopup::create());
}

bool FileListMoveFiles::moveItemInternal(const std::optional<std::string>& fromPath,
                                         const std::optional<std::string>& toPath, bool batch) {
    if (!fromPath || !toPath) return false;
    const auto refused = "moveItemInternal(): You can not move \"" + *fromPath + "\" into \"" + *toPath + "\"";
    // The added slash compares whole folder names: "Plan" can't go into "Plan/A", but it can go
    // into "Plans".
    if (*fromPath == *toPath || toPath->starts_with(*fromPath + "/")) {
        FileListDataSource::log(refused);
        return false;
    }
    // The library's root itself is never moved.
    if (fromPath->empty()) return false;
    const auto item = _source->getItemDataByItemPath(*fromPath);
    if (!item || item == _source->rootItemData || item == _source->rootFolderItemData) return false;
    if (item->type.isVirtual()) {
        onVirtualItemEdit();
        return false;
    }
    const std::string name = getItemName(*fromPath);
    // An empty target path is the library's root: "A/Plan" becomes "Plan" there, and "B/Plan" in
    // folder "B".
    const std::string newPath = toPath->empty() ? name : *toPath + "/" + name;
    auto& store = *_source->fileSystem;
    if (store.doesItemExistAnywhere(_source->rootItemData, newPath) || FileListSelect::nameTakenIn(*_source, *toPath, name, item)) {
        FileListDataSource::log(refused + ", item exists");
        notifications::Notifications::addAlert(
            macros::Lang::t("Error", kSite), macros::Lang::t("An item with this name already exists it target folder.", kSite));
        return false;
    }
    // Set before the store is called, so it is in place for whatever reacts to the move.
    _select->itemPathForSelect = *toPath;
    if (!store.moveItem(*fromPath, *toPath, batch)) return false;
    sessionsFollow(store, *fromPath, newPath, batch);
    return true;
}

void FileListMoveFiles::sessionsFollow(const utils::FileSystemInterface& store, const std::string& from,
                                       const std::string& to, bool batched) {
    // Sessions refer to drills only, so moves in a store with another extension change nothing
    // here.
    if (utils::StoreDisk::lower(store.get_fileExtension()) != ".drl") return;
    if (!batched) return utils::SessionDrillPaths::followInLibrary(from, to);
    // The paths are captured by value, because the caller's strings may be gone when the posted
    // call runs.
    platform::postToMainThread([from, to] { utils::SessionDrillPaths::followInLibrary(from, to); });
}

} // namespace common::ui::components::fileList
