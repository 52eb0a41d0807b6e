/*
 * Keeps a breadcrumb bar in step with a file list and turns a click on a crumb back into a
 * selection in that list. List events lead to updatePath(), which shows the item's own path while
 * the grid is followed and its parent folder otherwise. In the other direction, a crumb click ends
 * any search, opens the folders down to the target, selects it and updates the crumbs itself. The
 * list and the view options are shared with the panel's creator, so dispose() has to take the
 * listeners off the list.
 */
#include "popups/fileDialog/FileDialogPathPanel.h"

#include "common/ui/BreadCrumbsEvent.h"
#include "common/ui/components/fileList/FileListEvent.h"
#include "platform/Listener.h"
#include "popups/fileDialog/FileDialogViewOptions.h"
#include "utils/Trace.h"

#include <algorithm>

namespace popups::fileDialog {

namespace fl = common::ui::components::fileList;

std::shared_ptr<FileDialogPathPanel> FileDialogPathPanel::create(const std::shared_ptr<FileDialogViewOptions>& viewOptions,
                                                                 const std::shared_ptr<fl::FileList>& fileList,
                                                                 double width, double height,
                                                                 std::optional<std::uint32_t> backgroundColor) {
    std::shared_ptr<FileDialogPathPanel> panel(new FileDialogPathPanel());
    panel->init(viewOptions, fileList, width, height, backgroundColor);
    return panel;
}

void FileDialogPathPanel::init(const std::shared_ptr<FileDialogViewOptions>& viewOptions,
                               const std::shared_ptr<fl::FileList>& fileList, double width, double height,
                               std::optional<std::uint32_t> backgroundColor) {
    _width = width;
    _height = height;
    _breadCrumbs = common::ui::BreadCrumbs::create(width, height);
    _dialogViewOptions = viewOptions;
    _fileList = fileList;
    const Items items{_breadCrumbs};
    Row::init(&items, width, height, backgroundColor.value_or(0), 1, 0, "spaceBetween", "center", 0);
    lineStyle(1, BORDER_COLOR);
    // Inside the 1-px border.
    decreaseHeight();
    _breadCrumbs->addEventListener(common::ui::BreadCrumbsEvent::CLICK,
                                   platform::listener(this, &FileDialogPathPanel::breadCrumbsClickHandler));
    _fileList->addEventListener(fl::FileListEvent::ITEM_SELECT,
                                platform::listener(this, &FileDialogPathPanel::fileListItemClickHandler));
    _fileList->addEventListener(fl::FileListEvent::GRID_CHANGE_FOLDER,
                                platform::listener(this, &FileDialogPathPanel::gridChangeFolderHandler));
}

// An ordinary type gives null; a virtual one gives the number it carries as its argument, which
// the crumbs receive along with the path.
std::optional<int> FileDialogPathPanel::getVirtualType(const utils::FileSystemItemDataType& type) {
    if (!type.isVirtual()) return std::nullopt;
    return type.argument();
}

// A running search turns this off even in grid view, so the crumbs then show where the selected
// result lies.
bool FileDialogPathPanel::followsGrid() const {
    return _fileList->get_viewType() == fl::FileListViewType::GRID && !_dialogViewOptions->get_searchEnabled();
}

// For an item "a/b/c" the crumbs show "a/b/c" while following the grid and "a/b" otherwise; a
// top-level "c" then gives the empty path. A null item leaves the crumbs as they are.
void FileDialogPathPanel::updatePath(const utils::FileSystemItemDataPtr& item) {
    if (!item) return;
    std::string path = item->filePath;
    if (!followsGrid()) {
        const auto slash = path.rfind('/');
        path = slash == std::string::npos ? std::string() : path.substr(0, slash);
    }
    _breadCrumbs->updatePath(path, getVirtualType(item->type));
    reorder();
}

void FileDialogPathPanel::fileListItemClickHandler(platform::Event& event) {
    utils::trace(utils::here("FileDialogPathPanel", "fileListItemClickHandler"), "onFileListItemClick()");
    // While the grid is followed, the crumbs name the open folder, so selecting an item inside it
    // must not change them.
    if (followsGrid()) return;
    updatePath(static_cast<fl::FileListEvent&>(event).itemData);
}

void FileDialogPathPanel::gridChangeFolderHandler(platform::Event& event) {
    utils::trace(utils::here("FileDialogPathPanel", "gridChangeFolderHandler"), "onGridChangeFolder()");
    updatePath(static_cast<fl::FileListEvent&>(event).itemData);
}

// Finds the child of the crumb that leads to the selection: crumb "a" with selection "a/b/c.txt"
// gives "a/b", and the empty root crumb gives "a". Null if nothing is selected or the selection
// isn't below the crumb.
std::optional<std::string> FileDialogPathPanel::stepTowards(const std::string& crumb,
                                                           const std::optional<std::string>& selection) {
    if (!selection) return std::nullopt;
    std::string below;
    if (crumb.empty()) {
        below = *selection;
    } else {
        // The slash keeps crumb "a" from matching a selection such as "ab/c".
        const std::string prefix = crumb + "/";
        if (selection->compare(0, prefix.size(), prefix) != 0) return std::nullopt;
        below = selection->substr(prefix.size());
    }
    const std::string first = below.substr(0, below.find('/'));
    if (first.empty()) return std::nullopt;
    return crumb.empty() ? first : crumb + "/" + first;
}

void FileDialogPathPanel::breadCrumbsClickHandler(platform::Event& event) {
    std::string crumb = static_cast<common::ui::BreadCrumbsEvent&>(event).filePath;
    std::optional<std::string> selectPath;
    if (_dialogViewOptions->get_searchEnabled()) {
        // Read before the search is switched off, since that may change the selection.
        const auto selection = _fileList->get_selectedItemPath();
        _dialogViewOptions->disableSearch();
        selectPath = stepTowards(crumb, selection);
    }
    utils::trace(utils::here("FileDialogPathPanel", "breadCrumbsClickHandler"), "onBreadCrumbsClick(): " + crumb);
    auto item = _fileList->getItemDataByItemPath(crumb, true);
    if (!item) {
        // A crumb whose item isn't found falls back to the root; the path is cleared as well, so
        // the selection set below matches.
        crumb.clear();
        item = _fileList->getItemDataByItemPath(crumb, false);
        if (!item) return;
    }
    std::vector<utils::FileSystemItemDataPtr> chain;
    // Gathers the closed folders from the target up to the nearest expanded one, then reverses
    // them so parents open before children: with "a" open, target "a/b/c" gives "a/b", then
    // "a/b/c". An expanded target leaves the chain empty.
    for (auto up = item; up && !up->expanded; up = up->get_parent()) chain.push_back(up);
    std::reverse(chain.begin(), chain.end());
    // Only the target itself receives the path to select; the folders on the way get none.
    for (const auto& folder : chain) _fileList->openFolder(folder, folder == item ? selectPath : std::nullopt);
    // Set even when null, which replaces a path left from an earlier click.
    _fileList->set_itemPathForSelect(selectPath);
    _fileList->set_selectedItemPath(crumb);
    updatePath(item);
}

// The list is held by shared pointer and may outlive the panel, so its listeners are removed here
// along with those of the crumbs.
void FileDialogPathPanel::dispose() {
    _fileList->removeEventListener(fl::FileListEvent::ITEM_SELECT,
                                   platform::listener(this, &FileDialogPathPanel::fileListItemClickHandler));
    _fileList->removeEventListener(fl::FileListEvent::GRID_CHANGE_FOLDER,
                                   platform::listener(this, &FileDialogPathPanel::gridChangeFolderHandler));
    _breadCrumbs->removeEventListener(common::ui::BreadCrumbsEvent::CLICK,
                                      platform::listener(this, &FileDialogPathPanel::breadCrumbsClickHandler));
    _breadCrumbs->dispose();
}

} // namespace popups::fileDialog
