/*
 * Holds the tree of records behind a file list and keeps it in line with the disk, the cloud and
 * the cloud journal. A folder is listed from disk first; the cloud's reply is merged into those
 * children, the tree is sorted and an UPDATE event is raised. The first completed listing also
 * subscribes to the journal and answers the init callback, after walking down to a requested path
 * if there is one. Later journal events patch single records or list a folder anew. Each counted
 * cloud request must be completed once on every branch, and replies that arrive after dispose are
 * dropped.
 */
#include "common/ui/components/fileList/FileListDataSource.h"

#include "api/API.h"
#include "macros/Lang.h"
#include "notifications/Notifications.h"
#include "platform/Trace.h"
#include "platform/Utf16.h"
#include "journal/CloudDatabase.h"
#include "journal/CloudDatabaseEvent.h"
#include "documentstore/StandardFileSystem.h"

#include <glib.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace common::ui::components::fileList {

using utils::FileSystemItemData;
using utils::FileSystemItemDataType;

namespace {

// Returns at least one part, even for an empty path, which is why the lookup can drop the last
// part unchecked. "a/b" gives "a" and "b"; a trailing slash adds an empty part.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const auto slash = path.find('/', from);
        parts.push_back(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos) return parts;
        from = slash + 1;
    }
}

// The first count parts joined again: "a", "b", "c" with count 2 gives "a/b". The count must not
// exceed the number of parts.
std::string joinPrefix(const std::vector<std::string>& parts, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

std::string lastSegment(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Lower-cased character by character (no locale), as UTF-16 code units.
std::u16string sortKey(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Starts at 1 so that the loop moves on even if decode leaves it alone.
        std::size_t length = 1;
        const char32_t c = g_unichar_tolower(platform::utf16::decode(text, i, length));
        i += length;
        if (c > 0xFFFF) {
            // Characters beyond 16 bits are split into a surrogate pair: 0x1F600 becomes 0xD83D
            // and 0xDE00. In this order they come before characters from 0xE000 upward.
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}

// Reduces a 64-bit difference to its sign. A cast to int could lose it: a difference of 4294967296
// would become 0 and make two different times look equal.
int sign(std::int64_t value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

int compareKeys(const std::u16string& a, const std::u16string& b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace

// The object has to be owned by a shared pointer, because weakSelf, used for the cloud callbacks,
// relies on shared_from_this.
std::shared_ptr<FileListDataSource> FileListDataSource::create(std::shared_ptr<utils::FileSystemInterface> fileSystem,
                                                               std::string navigateToPath, bool includeReadyMade,
                                                               std::optional<std::string> rootLabel) {
    return std::shared_ptr<FileListDataSource>(
        new FileListDataSource(std::move(fileSystem), std::move(navigateToPath), includeReadyMade, std::move(rootLabel)));
}

FileListDataSource::FileListDataSource(std::shared_ptr<utils::FileSystemInterface> fs, std::string navigateToPath,
                                       bool includeReadyMade, std::optional<std::string> rootLabel)
    : fileSystem(std::move(fs)), _includeReadyMade(includeReadyMade), _navigateToPath(std::move(navigateToPath)) {
    rootItemData = FileSystemItemData::create(FileSystemItemDataType::ROOT, "Root", "", true);
    rootItemData->expanded = true;
    rootItemData->set_children(std::make_shared<ItemList>());
    rootItemData->timestamp = 0;
    // Without a label both root fields point to the same record. With one, the outer root holds a
    // single labelled folder, also with the empty path, and the store's content goes below that
    // folder.
    rootFolderItemData = rootItemData;
    if (rootLabel) {
        rootFolderItemData = FileSystemItemData::create(FileSystemItemDataType::ROOT, *rootLabel, "", true);
        rootFolderItemData->parent = rootItemData;
        rootFolderItemData->timestamp = 0;
        rootItemData->set_children(std::make_shared<ItemList>(ItemList{rootFolderItemData}));
    }
    // Required for merging: cloudMergeItems ignores a listing whose folder is not expanded.
    rootFolderItemData->expanded = true;
}

FileListDataSource::~FileListDataSource() = default;

std::weak_ptr<FileListDataSource> FileListDataSource::weakSelf() {
    return std::static_pointer_cast<FileListDataSource>(shared_from_this());
}

utils::FileSystemInterface::ListCallback
FileListDataSource::reply(void (FileListDataSource::*handler)(const Item&, std::shared_ptr<ItemList>)) {
    // The weak pointer means that a pending request does not keep this object alive, and a late
    // reply finds either nothing or the disposed flag and ends there.
    return [weak = weakSelf(), handler](const Item& folder, std::shared_ptr<ItemList> list) {
        if (const auto self = weak.lock(); self && !self->_disposed) ((*self).*handler)(folder, std::move(list));
    };
}

void FileListDataSource::log(const std::string& message, std::source_location where) {
    platform::trace("[FileList] " + message, where);
}

// ---- initialisation

void FileListDataSource::init(InitCallback callback) {
    _initCallback = std::move(callback);
    if (fileSystem->get_cloudEnabled()) {
        rootFolderItemData->cloudId = fileSystem->get_cloudParentFolderId();
        // The disk is listed before the cloud is asked, because the reply is merged into existing
        // children and would be dropped if there were none.
        fileSystem->listFolder(rootFolderItemData, true);
        ++_requestedCloudRequests;
        fileSystem->listCloudFolder(rootFolderItemData,
                                    reply(_navigateToPath.empty()
                                              ? &FileListDataSource::cloudListFolderCallback
                                              : &FileListDataSource::cloudInitialNavigateToListFolderCallback),
                                    _includeReadyMade);
        return;
    }
    fileSystem->listFolder(rootFolderItemData, true);
    if (_navigateToPath.empty()) {
        sortReload();
        initInternal(nullptr);
        return;
    }
    const auto parts = splitPath(_navigateToPath);
    _navigateToPath.clear();
    Item last;
    // Each listing loads the children among which the next, longer prefix is found. For "a/b/c"
    // the loop tries "a", "a/b" and "a/b/c"; if the last is gone, the callback gets "a/b", and if
    // nothing is found it gets null.
    for (std::size_t k = 1; k <= parts.size(); ++k) {
        if (const auto found = getItemDataByItemPath(joinPrefix(parts, k))) {
            found->expanded = true;
            fileSystem->listFolder(found, true);
            last = found;
        }
    }
    sortReload();
    initInternal(last);
}

// Called after every completed listing, but the journal is subscribed to once and the callback
// answered once; later calls find both done.
void FileListDataSource::initInternal(const Item& item) {
    if (_disposed) return;
    if (!_journal) {
        _journal = utils::CloudDatabase::getInstance(fileSystem->get_cloudParentFolder());
        _journal->addEventListener(utils::CloudDatabaseEvent::CHANGE,
                                   platform::listener(this, &FileListDataSource::cloudDatabaseChangeHandler));
        _journal->addEventListener(utils::CloudDatabaseEvent::UPLOAD,
                                   platform::listener(this, &FileListDataSource::cloudDatabaseUploadHandler));
        _journal->addEventListener(utils::CloudDatabaseEvent::DOWNLOAD,
                                   platform::listener(this, &FileListDataSource::cloudDatabaseDownloadHandler));
        _journal->addEventListener(utils::CloudDatabaseEvent::REMOVE,
                                   platform::listener(this, &FileListDataSource::cloudDatabaseRemoveHandler));
    }
    if (_initCallback) {
        // Moved out and cleared before the call, so a callback that causes another listing to
        // complete cannot be run a second time.
        auto callback = std::move(_initCallback);
        _initCallback = nullptr;
        callback(item);
    }
}

void FileListDataSource::dispose() {
    if (_disposed) return;
    // Set first, so a reply arriving during the rest of the clean-up is already ignored. It also
    // makes a second dispose do nothing.
    _disposed = true;
    if (_journal) {
        _journal->removeEventListener(utils::CloudDatabaseEvent::CHANGE,
                                      platform::listener(this, &FileListDataSource::cloudDatabaseChangeHandler));
        _journal->removeEventListener(utils::CloudDatabaseEvent::UPLOAD,
                                      platform::listener(this, &FileListDataSource::cloudDatabaseUploadHandler));
        _journal->removeEventListener(utils::CloudDatabaseEvent::DOWNLOAD,
                                      platform::listener(this, &FileListDataSource::cloudDatabaseDownloadHandler));
        _journal->removeEventListener(utils::CloudDatabaseEvent::REMOVE,
                                      platform::listener(this, &FileListDataSource::cloudDatabaseRemoveHandler));
    }
    // Another list over the same store may be searching: only this list's own search is ended.
    if (_ownsSearch) fileSystem->cancelSearch();
    if (_journal) _journal->flush();
}

std::shared_ptr<utils::FileSystemInterface> FileListDataSource::createMoveFileSystem() const {
    return std::make_shared<utils::StandardFileSystem>(fileSystem->get_baseFolder(),
                                                       fileSystem->get_cloudParentFolder(),
                                                       fileSystem->get_fileExtension(), true, true);
}

// ---- lookup

FileListDataSource::Item FileListDataSource::getItemDataByItemPath(const std::string& path, bool list) {
    // The labelled root has the empty path too: every real path lies under the store's root folder.
    if (path.empty()) return rootItemData;
    return getItemDataByItemPathInternal(path, rootFolderItemData, list);
}

// Goes down from the start folder one path part at a time, comparing last segments, and compares
// the full path only at the end. With list set, folders not read yet are read from disk on the
// way; otherwise such a folder ends the search with null.
FileListDataSource::Item FileListDataSource::getItemDataByItemPathInternal(const std::string& path, const Item& start,
                                                                          bool list) {
    if (!start) return nullptr;
    if (start->filePath == path) return start;
    TreeLock lock(*fileSystem);
    auto parts = splitPath(path);
    // The last part is left to the final search by full path. For "a/b/c" the loop walks "a" and
    // "b", then "a/b/c" is looked for among the children of "a/b".
    parts.pop_back();
    auto childrenOf = [&](const Item& current) {
        if (list && !current->get_children()) fileSystem->listFolder(current, true);
        return current->get_children();
    };
    // A bought folder's path (":" and its name) has no part for the purchases folder it is shown in: a
    // ready-made name missing among a folder's children is looked for inside its ready-made folders, one level.
    const auto find = [&](const Item& in, const std::function<bool(const Item&)>& match) -> Item {
        const auto children = childrenOf(in);
        if (!children) return nullptr;
        const auto it = std::find_if(children->begin(), children->end(), match);
        if (it != children->end()) return *it;
        for (const Item& holder : *children) {
            if (!holder->folder || !holder->type.isVirtual() || !holder->filePath.starts_with(":")) continue;
            // Only children that are already loaded are searched here; a ready-made folder is not
            // listed for this purpose, even with list set.
            const auto inside = holder->get_children();
            if (!inside) continue;
            const auto found = std::find_if(inside->begin(), inside->end(), [&](const Item& child) {
                return child->filePath.starts_with(":") && match(child);
            });
            if (found != inside->end()) return *found;
        }
        return nullptr;
    };
    Item current = start;
    for (const auto& part : parts) {
        current = find(current, [&](const Item& child) { return lastSegment(child->filePath) == part; });
        if (!current) return nullptr;
    }
    return find(current, [&](const Item& child) { return child->filePath == path; });
}

// ---- sorting

void FileListDataSource::sortReload() {
    // While a search runs there is neither a sort nor an UPDATE. Callers still count their request
    // as completed afterwards.
    if (fileSystem->isSearching()) return;
    log("Sort reload");
    sortInternal(rootItemData);
    dispatchUpdate();
}

FileListSortBy FileListDataSource::set_sortBy(FileListSortBy value) {
    if (value != sortBy) {
        sortBy = value;
        sortReload();
    }
    return value;
}

FileListSortOrder FileListDataSource::set_sortOrder(FileListSortOrder value) {
    if (value != sortOrder) {
        sortOrder = value;
        sortReload();
    }
    return value;
}

// Virtual items come first, then folders, then files. Zero means the same group, and only then do
// name or time decide.
int FileListDataSource::compareByType(const FileSystemItemData& a, const FileSystemItemData& b) {
    const bool va = a.type.isVirtual(), vb = b.type.isVirtual();
    if (va != vb) return va ? -1 : 1;
    if (a.folder != b.folder) return a.folder ? -1 : 1;
    return 0;
}

int FileListDataSource::compareItemDataByName(const FileSystemItemData& a, const FileSystemItemData& b) {
    return compareByName(a.filePath, b.filePath);
}

int FileListDataSource::compareByName(const std::string& a, const std::string& b) {
    return compareKeys(sortKey(a), sortKey(b));
}

void FileListDataSource::sortInternal(const Item& item) {
    const auto children = item->get_children();
    if (!children) return;
    // The name key is worked out once per child, since the sort compares each child many times.
    // Sorting by time leaves the keys empty.
    struct Entry {
        Item item;
        std::u16string key;
    };
    std::vector<Entry> entries;
    entries.reserve(children->size());
    const bool byName = sortBy == FileListSortBy::NAME;
    for (const auto& child : *children) entries.push_back({child, byName ? sortKey(child->filePath) : u""});
    const bool ascending = sortOrder == FileListSortOrder::ASC;
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        // The group is compared before the direction is applied, so folders stay above files in
        // descending order too.
        if (const int group = compareByType(*a.item, *b.item)) return group < 0;
        const int order = byName ? compareKeys(a.key, b.key) : sign(a.item->timestamp - b.item->timestamp);
        // Descending tests for greater instead of negating the ascending result: equal items must
        // compare false both ways, or the sort's ordering rule is broken. Being stable, the sort
        // then keeps their earlier order.
        return ascending ? order < 0 : order > 0;
    });
    // A new list replaces the old one, so code still holding the old list can finish its loop over
    // it undisturbed.
    auto sorted = std::make_shared<ItemList>();
    sorted->reserve(entries.size());
    for (auto& entry : entries) sorted->push_back(std::move(entry.item));
    item->set_children(sorted);
    // Goes down through all loaded folders; one without children loaded returns at the top.
    for (const auto& child : *sorted) sortInternal(child);
}

void FileListDataSource::dispatchUpdate() { dispatchEvent(FileListDataSourceEvent(FileListDataSourceEvent::UPDATE, nullptr)); }

void FileListDataSource::dispatchUpdateIcon(const Item& item) {
    dispatchEvent(FileListDataSourceEvent(FileListDataSourceEvent::UPDATE_ICON, item));
}

// ---- cloud listing, merge and navigation

void FileListDataSource::listCloudFolder(const Item& folder) {
    // Tells whether the reply came during the request itself. If so, the callback has already
    // sorted and the last line is skipped; if not, the disk content is shown now and the cloud's
    // later. It is shared because the callback can outlive this call.
    auto completed = std::make_shared<bool>(false);
    if (!folder->get_children()) {
        fileSystem->listFolder(folder, true);
        // Has to be set before the request: the merge skips folders that are not expanded, and the
        // reply may come at once.
        folder->expanded = true;
        if (fileSystem->get_cloudEnabled()) {
            ++_requestedCloudRequests;
            fileSystem->listCloudFolder(
                folder,
                [weak = weakSelf(), completed](const Item& listed, std::shared_ptr<ItemList> list) {
                    const auto self = weak.lock();
                    if (!self || self->_disposed) return;
                    self->cloudListFolderCallback(listed, std::move(list));
                    *completed = true;
                },
                _includeReadyMade);
        }
    }
    if (!*completed) sortReload();
}

// Lists the folder from disk even if it has children already. With the cloud off it returns with
// no sort and no UPDATE; with it on, the callback does both.
void FileListDataSource::listCloudFolderBlocked(const Item& folder) {
    fileSystem->listFolder(folder, true);
    if (!fileSystem->get_cloudEnabled()) return;
    ++_requestedCloudRequests;
    fileSystem->listCloudFolderBlocked(folder, reply(&FileListDataSource::cloudListFolderCallback), _includeReadyMade);
}

void FileListDataSource::cloudListFolderCallback(const Item&, std::shared_ptr<ItemList> list) {
    // A failed listing still completes its request: the list stays usable with what the disk holds.
    if (list) cloudMergeItems(list);
    // Sorted before the request is counted as completed, so listeners of UPDATE still see it as
    // pending.
    sortReload();
    ++_completedCloudRequests;
    initInternal(nullptr);
}

// Adds and updates, but removes nothing that the cloud does not list. The folder is taken from the
// first record, so all records of one listing must share their parent. A null or empty list
// changes nothing.
void FileListDataSource::cloudMergeItems(const std::shared_ptr<ItemList>& list) {
    if (!list || list->empty()) return;
    const auto folder = list->front()->get_parent();
    if (!folder || !folder->expanded) return;
    const auto children = folder->get_children();
    if (!children) return;
    auto merged = std::make_shared<ItemList>(*children);
    for (const auto& cloudItem : *list) {
        // If the disk has "a" and the cloud lists "a" and "b", then "a" becomes LOCAL_CLOUD and
        // takes over the cloud id and time, while "b" is added as it came.
        const auto found = getItemDataByItemPath(cloudItem->filePath);
        if (!found) {
            merged->push_back(cloudItem);
            // Later records of the same listing are looked up in the grown list.
            folder->set_children(std::make_shared<ItemList>(*merged));
            continue;
        }
        // Only LOCAL is raised; a record that is already CLOUD or LOCAL_CLOUD keeps its type.
        if (found->type == FileSystemItemDataType::LOCAL) found->type = FileSystemItemDataType::LOCAL_CLOUD;
        found->cloudId = cloudItem->cloudId;
        found->cloudTimestamp = cloudItem->cloudTimestamp;
    }
    folder->set_children(merged);
}

void FileListDataSource::notifyListingFailed() const {
    notifications::Notifications::addAlert(
        macros::Lang::t("Information", {"common.ui.components.fileList.FileListDataSource", "listCloudFolder"}),
        macros::Lang::t("Could not list cloud content.",
                        {"common.ui.components.fileList.FileListDataSource", "listCloudFolder"}));
}

void FileListDataSource::cloudInitialNavigateToListFolderCallback(const Item&, std::shared_ptr<ItemList> list) {
    // A null list means that the listing failed. The alert is shown only when online and logged
    // in, but the disk content is shown and the callback answered in any case.
    if (!list) {
        if (!api::API::get_offline() && api::API::get_loggedIn()) notifyListingFailed();
        resetNavigateTo();
        // Every branch completes the request, so the list never reports a pending listing for ever.
        sortReload();
        ++_completedCloudRequests;
        initInternal(nullptr);
        return;
    }
    cloudMergeItems(list);
    // Comes after the merge, so a first folder that exists only in the cloud can be found as well.
    recordNavigationFolders();
    // A target below a cloud-only folder shows up only as the chain lists its way down.
    const auto target = getItemDataByItemPath(_navigateToPath);
    if (!target && _navigateToItemDataArray.empty()) {
        sortReload();
        resetNavigateTo();
        ++_completedCloudRequests;
        initInternal(nullptr);
        return;
    }
    // The value -1 stands for a target that was found while no folder was recorded;
    // continueNavigation then finishes at once.
    _navigateToIdx = _navigateToItemDataArray.empty() ? -1 : 0;
    continueNavigation();
}

// Runs again after each listing on the way down and adds only prefixes not yet recorded, so
// parents stand before their children. For "a/b/c" the first run may find just "a", and "a/b"
// follows once "a" has been listed.
void FileListDataSource::recordNavigationFolders() {
    const auto parts = splitPath(_navigateToPath);
    for (std::size_t k = 1; k <= parts.size(); ++k) {
        const std::string prefix = joinPrefix(parts, k);
        const bool recorded = std::any_of(_navigateToItemDataArray.begin(), _navigateToItemDataArray.end(),
                                          [&](const Item& item) { return item->filePath == prefix; });
        if (recorded) continue;
        const auto found = getItemDataByItemPath(prefix);
        if (!found) continue;
        // Ready-made folders are recorded but not listed from disk; the chain ends when it reaches
        // one. The others are expanded so that the coming cloud listing can be merged.
        if (!found->type.isVirtual()) {
            found->expanded = true;
            fileSystem->listFolder(found, true);
        }
        // Cloud switched off since the request: nothing is recorded and the chain ends at once.
        if (fileSystem->get_cloudEnabled()) _navigateToItemDataArray.push_back(found);
    }
}

// Skips folders without cloud id, then asks for the listing of the folder at the position; the reply continues.
void FileListDataSource::continueNavigation() {
    const auto size = std::int32_t(_navigateToItemDataArray.size());
    if (_navigateToIdx < 0) {
        finishNavigateTo();
        return;
    }
    // A cloud id of -1 marks a folder without a cloud counterpart, so there is nothing to ask for
    // and the next one is tried.
    while (_navigateToIdx < size && _navigateToItemDataArray[std::size_t(_navigateToIdx)]->cloudId == -1)
        ++_navigateToIdx;
    if (_navigateToIdx >= size) {
        finishNavigateTo();
        return;
    }
    const auto& folder = _navigateToItemDataArray[std::size_t(_navigateToIdx)];
    if (folder->type.isVirtual()) {
        finishNavigateTo();
        return;
    }
    // Not counted as a new request: the one counted in init covers the whole chain and is
    // completed once, when the chain ends.
    fileSystem->listCloudFolder(folder, reply(&FileListDataSource::cloudNavigateToListFolderCallback),
                                _includeReadyMade);
}

// A failed folder does not stop the chain; it goes on with the next recorded one. New folders have
// to be recorded before continueNavigation runs, or it could take the chain for finished.
void FileListDataSource::cloudNavigateToListFolderCallback(const Item&, std::shared_ptr<ItemList> list) {
    if (list) {
        cloudMergeItems(list);
        // A cloud-only folder further down the path shows up only in its parent's listing.
        recordNavigationFolders();
    } else if (!api::API::get_offline() && api::API::get_loggedIn()) {
        notifyListingFailed();
    }
    ++_navigateToIdx;
    continueNavigation();
}

void FileListDataSource::finishNavigateTo() {
    // Looked up before the reset clears the path. Sorting replaces the lists but keeps the
    // records, so the target is still valid for the callback. It is null if the path could not be
    // reached.
    const auto target = getItemDataByItemPath(_navigateToPath);
    sortReload();
    resetNavigateTo();
    ++_completedCloudRequests;
    initInternal(target);
}

void FileListDataSource::resetNavigateTo() {
    _navigateToItemDataArray.clear();
    _navigateToIdx = -1;
    _navigateToPath.clear();
}

// ---- reload and journal events

void FileListDataSource::reloadFolderStructure(Item folder) {
    // Null stands for the store's root folder. A file or a collapsed folder is left as it is.
    if (!folder) folder = rootFolderItemData;
    if (!folder->folder || !folder->expanded) return;
    auto paths = std::make_shared<std::vector<std::string>>();
    getExpandedFolders(folder, *paths);
    // The folder itself goes in front, so every parent is listed before the folders inside it. The
    // position is shared because the queue continues from callbacks.
    paths->insert(paths->begin(), folder->filePath);
    reloadFolderStructureQueue(paths, std::make_shared<std::size_t>(0));
}

// Adds the expanded folders of one level first and then goes deeper: with "a", "b" and "a/c" open,
// the order is "a", "b", "a/c". Paths that begin with ":" are left out.
void FileListDataSource::getExpandedFolders(const Item& folder, std::vector<std::string>& paths) {
    const auto children = folder->get_children();
    if (!folder->folder || !folder->expanded || folder->filePath.starts_with(":") || !children) return;
    auto expandable = [](const Item& child) {
        return child->folder && child->expanded && !child->filePath.starts_with(":");
    };
    for (const auto& child : *children)
        if (expandable(child)) paths.push_back(child->filePath);
    for (const auto& child : *children)
        if (child->folder && child->expanded) getExpandedFolders(child, paths);
}

// Lists the folders one after another; with the cloud on, the next one waits for the reply to the
// last. It holds paths instead of records and looks each one up when its turn comes, so a folder
// that vanished with its parent's new listing is skipped.
void FileListDataSource::reloadFolderStructureQueue(Paths paths, std::shared_ptr<std::size_t> position) {
    std::ostringstream line;
    line << "reloadFolderStructureQueue(): ";
    for (std::size_t i = 0; i < paths->size(); ++i) line << (i ? "," : "") << (*paths)[i];
    line << ": " << *position << " / " << paths->size();
    log(line.str());
    while (*position < paths->size()) {
        const auto item = getFolderItemData((*paths)[(*position)++]);
        if (!item) continue;
        // Set again because the record found now need not be the one that was open before, and a
        // closed folder would lose its cloud listing in the merge.
        item->expanded = true;
        fileSystem->listFolder(item, true);
        if (fileSystem->get_cloudEnabled()) {
            ++_requestedCloudRequests;
            fileSystem->listCloudFolder(
                item,
                [weak = weakSelf(), paths, position](const Item&, std::shared_ptr<ItemList> list) {
                    const auto self = weak.lock();
                    if (!self || self->_disposed) return;
                    // A failed listing passes null, which the merge ignores, so the queue goes on
                    // with the disk content.
                    self->cloudMergeItems(list);
                    ++self->_completedCloudRequests;
                    // The position was already moved past this folder when it was taken, so
                    // equality means that it was the last. Sorting waits until then, which gives
                    // one UPDATE for the whole reload.
                    if (*position == paths->size())
                        self->sortReload();
                    else
                        self->reloadFolderStructureQueue(paths, position);
                },
                _includeReadyMade);
            return;
        }
        if (*position == paths->size()) {
            sortReload();
            return;
        }
        reloadFolderStructureQueue(paths, position);
        return;
    }
    // The last paths no longer resolve: the folders re-listed before them are still shown anew.
    sortReload();
}

// Null tells the handlers that there is no record to patch. If the parent folder is open it is
// listed anew, which lets a new item show up: for "a/b/c" that is "a/b", for "c" the root folder.
FileListDataSource::Item FileListDataSource::getItemDataByCloudEvent(const utils::CloudDatabaseEvent& event) {
    if (event.filePath.empty()) return nullptr;
    if (const auto found = getItemDataByItemPath(event.filePath)) return found;
    const auto slash = event.filePath.rfind('/');
    const auto folder = getFolderItemData(slash == std::string::npos ? "" : event.filePath.substr(0, slash));
    if (folder && folder->expanded) reloadFolderStructure(folder);
    return nullptr;
}

void FileListDataSource::cloudDatabaseChangeHandler(utils::CloudDatabaseEvent& event) {
    const auto item = getItemDataByCloudEvent(event);
    if (!item) return;
    // An id of -1 means that the item is no longer in the cloud, so it falls back to LOCAL.
    item->type = event.cloudId == -1 ? FileSystemItemDataType::LOCAL : FileSystemItemDataType::LOCAL_CLOUD;
    item->cloudId = event.cloudId;
    dispatchUpdateIcon(item);
}

void FileListDataSource::cloudDatabaseUploadHandler(utils::CloudDatabaseEvent& event) {
    const auto item = getItemDataByCloudEvent(event);
    if (!item) return;
    item->type = FileSystemItemDataType::LOCAL_CLOUD;
    item->cloudId = event.cloudId;
    dispatchUpdateIcon(item);
}

// Only the type changes here; the record keeps the cloud id it already has.
void FileListDataSource::cloudDatabaseDownloadHandler(utils::CloudDatabaseEvent& event) {
    const auto item = getItemDataByCloudEvent(event);
    if (!item) return;
    item->type = FileSystemItemDataType::LOCAL_CLOUD;
    dispatchUpdateIcon(item);
}

void FileListDataSource::cloudDatabaseRemoveHandler(utils::CloudDatabaseEvent& event) {
    const auto item = getItemDataByCloudEvent(event);
    if (!item) return;
    const auto parent = item->get_parent();
    if (!parent) return;
    // An item that exists only in the cloud needs no look at the disk and is taken out directly.
    const bool local = item->type == FileSystemItemDataType::LOCAL || item->type == FileSystemItemDataType::LOCAL_CLOUD;
    // The old path of a completed move may hold an item again: the folder is listed anew instead.
    if (local && fileSystem->doesItemExist(item->filePath)) {
        if (parent->expanded) reloadFolderStructure(parent);
        return;
    }
    const auto children = parent->get_children();
    if (!children) return;
    const auto it = std::find(children->begin(), children->end(), item);
    if (it == children->end()) return;
    // The item is erased from a copy, so anyone still reading the old list is not disturbed. No
    // sort is needed, as the rest keep their order.
    auto remaining = std::make_shared<ItemList>(*children);
    remaining->erase(remaining->begin() + (it - children->begin()));
    parent->set_children(remaining);
    // A row disappears, so a full UPDATE is raised instead of the icon update that the other
    // handlers send.
    dispatchUpdate();
}

} // namespace common::ui::components::fileList
