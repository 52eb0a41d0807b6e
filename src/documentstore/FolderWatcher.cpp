/*
 * Brings a tree of the folders and documents under one library root into step with the disk,
 * starting from the tree the previous scan cached. updateInternal reads that cache and lets
 * checkNode walk it, relisting through updateNode the folders whose times differ or are too recent
 * to trust; without a usable cache the whole root is listed. The result is then written back,
 * stamped with the second the scan began. Records are shared and changed in place, and updateNode
 * keeps existing ones so that their subtrees survive a relisting.
 */
#include "documentstore/FolderWatcher.h"

#include "platform/Trace.h"
#include "settings/ApplicationSettings.h"
#include "utils/Error.h"
#include "documents/SerFile.h"
#include "documentstore/StoreDisk.h"
#include "journal/StoreJournal.h"
#include "documents/StoreLog.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <unordered_set>

namespace utils {

// Members are initialised in the order the class declares them, so _cloudDatabase has to come
// before _baseFolder and _cloudParentFolder, whose initialisers move away the parameters it reads.
FolderWatcher::FolderWatcher(std::string baseFolder, std::string cloudParentFolder, const std::string& fileExtension)
    : _cloudDatabase(StoreJournal::forRoot(cloudParentFolder, baseFolder)),
      _rootFolderItemData(FileSystemItemData::create(FileSystemItemDataType::ROOT, "", "", true)),
      _baseFolder(std::move(baseFolder)),
      _cloudParentFolder(std::move(cloudParentFolder)),
      _fileExtension(StoreDisk::lower(fileExtension)) {
    _rootFolderItemData->timestamp = StoreDisk::modificationTime(_baseFolder);
}

FileSystemItemDataPtr FolderWatcher::getDrillsItemData() {
    return run("Drills", ".drl");
}

FileSystemItemDataPtr FolderWatcher::getSessionsItemData() {
    return run("Sessions", ".ses");
}

// The watcher lives for one scan only; the returned root is shared and outlives it.
FileSystemItemDataPtr FolderWatcher::run(const std::string& root, const std::string& extension) {
    FolderWatcher watcher(settings::ApplicationSettings::get_LIBRARY_PATH() + "/" + root, root, extension);
    watcher.updateInternal();
    return watcher._rootFolderItemData;
}

namespace {

std::function<void(FolderWatcher::ScanStep)>& scanHook() {
    static std::function<void(FolderWatcher::ScanStep)> hook;
    return hook;
}

// The current second on the clock the file system stamps files with.
std::int64_t fileClockSecond() {
    // The precise clock can be slightly ahead of the coarse one. At 5.001 it would give 5 while a
    // file is still stamped 4.998, and that change would then look older than the scan.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return std::int64_t(now.tv_sec);
}

} // namespace

void FolderWatcher::setScanHookForTests(std::function<void(ScanStep)> hook) { scanHook() = std::move(hook); }

void FolderWatcher::updateInternal() {
    const auto start = std::chrono::steady_clock::now();
    // Folder times are read from here on: a change in this second may leave a folder with the time the tree holds.
    const std::int64_t began = fileClockSecond();
    if (scanHook()) scanHook()(ScanStep::Began);
    log("FolderWatcher.updateInternal(): init");
    SerFile cache(getFolderWatcherFileName(_cloudParentFolder), _rootFolderItemData);
    // Set only once both the read and the check have finished, so an exception from either leads
    // to the full listing below.
    bool listed = false;
    if (cache.exists()) {
        try {
            // The previous scan's starting second, needed by checkNode and therefore read before
            // the cache is replaced at the end.
            _cacheWrittenAt = StoreDisk::modificationTime(getFolderWatcherFileName(_cloudParentFolder));
            cache.read();
            checkNode(_rootFolderItemData);
            listed = true;
        } catch (const std::exception& e) {
            log("FolderWatcher.updateInternal(): " + _cloudParentFolder + ": an error occurred: " + e.what());
        }
    }
    if (!listed) {
        // A cache read may have half-filled the root: start from the disk alone.
        _rootFolderItemData->set_children(nullptr);
        _rootFolderItemData->timestamp = StoreDisk::modificationTime(_baseFolder);
        _rootFolderItemData->type = FileSystemItemDataType::ROOT;
        _rootFolderItemData->fileName.clear();
        _rootFolderItemData->filePath.clear();
        _rootFolderItemData->folder = true;
        listFolderRecursively(_rootFolderItemData);
    }
    if (scanHook()) scanHook()(ScanStep::Read);
    // The cache file carries the second its scan began, which the next scan compares folder times with: a change
    // made after a folder was read but before the write is then never taken as in step.
    cache.write(began);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.3f", seconds);
    log(std::string("FolderWatcher.updateInternal(): done: ") + elapsed + "s");
}

// A folder's time changes when entries are added, removed or renamed directly in it, not when
// something deeper changes, so the walk visits every cached folder even if its parent is
// unchanged. An unreadable time stays -1 and so differs from a real cached one. With a cache
// stamped 100, a folder still showing its cached 99 is left alone, while one showing 100 is
// relisted even if the cached time is also 100.
void FolderWatcher::checkNode(const FileSystemItemDataPtr& item) {
    std::int64_t time = -1;
    try {
        time = mtimeFromBaseFolder(item->filePath);
    } catch (const std::exception& e) {
        logError("checkNode", e);
    }
    // Times are whole seconds: a folder changed in the second its scan began may still show the cached time.
    if (item->timestamp != time || (item->folder && time >= _cacheWrittenAt)) updateNode(item);
    if (!item->folder) return;
    // Fetched only now because updateNode installs a new list.
    const auto children = item->get_children();
    if (!children) return;
    for (const auto& child : *children) {
        if (child->folder) {
            checkNode(child);
            continue;
        }
        // Caught per document, so one that can't be read keeps its old time and the others are
        // still checked.
        try {
            const std::int64_t childTime = mtimeFromBaseFolder(child->filePath);
            if (child->timestamp != childTime) {
                child->timestamp = childTime;
                child->date = FileSystemItemData::formatDate(childTime);
            }
        } catch (const std::exception& e) {
            logError("checkNode", e);
        }
    }
}

// Lists the folder afresh and merges by path: with a and b cached and b and c on disk, a is
// dropped, b keeps its old record and c is added.
void FolderWatcher::updateNode(const FileSystemItemDataPtr& item) {
    log("FolderWatcher.updateNode(): " + item->filePath);
    if (!item->folder) return;
    std::int64_t time = -1;
    std::optional<std::string> date;
    try {
        time = mtimeFromBaseFolder(item->filePath);
        date = FileSystemItemData::formatDate(time);
    } catch (const std::exception& e) {
        logError("updateNode", e);
    }
    // The listing goes into a separate record because listFolder empties the child lists and
    // resets the cloud ids of records it reuses; run on the item itself, it would wipe the cached
    // subtrees.
    auto fresh = FileSystemItemData::create(item->type, item->fileName, item->filePath, true);
    fresh->cloudTimestamp = item->cloudTimestamp;
    fresh->parent = item->parent;
    fresh->cloudId = item->cloudId;
    fresh->timestamp = time;
    fresh->date = date;
    fresh->expanded = true;
    listFolder(fresh);

    const auto freshChildren = fresh->get_children();
    const auto oldChildren = item->get_children();
    std::unordered_set<std::string> onDisk, known;
    for (const auto& child : *freshChildren) onDisk.insert(child->filePath);
    auto kept = std::make_shared<FileSystemItemList>();
    if (oldChildren) {
        for (const auto& child : *oldChildren) {
            known.insert(child->filePath);
            if (onDisk.count(child->filePath)) kept->push_back(child);
            else log("FolderWatcher.updateNode(): " + item->filePath + ": file has been removed: " + child->filePath);
        }
    }
    for (const auto& child : *freshChildren) {
        if (known.count(child->filePath)) continue;
        log("FolderWatcher.updateNode(): " + item->filePath + ": file has been added: " + child->filePath);
        // listFolder made the temporary record the parent, and that record is not part of the
        // tree.
        child->parent = item;
        kept->push_back(child);
    }
    item->set_children(kept);
    for (const auto& child : *kept) {
        // A kept folder must retain its cached time: checkNode compares it next, and refreshing it
        // here would hide changes inside that folder.
        if (child->folder) continue;
        try {
            child->timestamp = mtimeFromBaseFolder(child->filePath);
            child->date = FileSystemItemData::formatDate(child->timestamp);
        } catch (const std::exception& e) {
            logError("updateNode", e);
        }
    }
    // Added folders arrive collapsed and with empty child lists; this fills them to their full
    // depth.
    listCollapsedFolderRecursively(item);
    // This time was taken before the listing, so an entry added meanwhile gives the folder a later
    // time, or one in the scan's own seconds, and the next scan relists it.
    item->timestamp = time;
    item->date = date;
}

// Replaces the item's children with what is on disk, one level deep. Existing records with the
// same path are reused, but their cloud id and time go back to -1. On failure it reports, returns
// false and leaves the entries gathered so far, unsorted.
bool FolderWatcher::listFolder(const FileSystemItemDataPtr& item) {
    const std::string folder = joinPath(_baseFolder, item->filePath);
    const auto old = item->get_children();
    auto list = std::make_shared<FileSystemItemList>();
    // Installed before the disk is read, so the child list is never null afterwards, even on
    // failure; updateNode and listFolderRecursively dereference it unchecked.
    item->set_children(list);
    item->expanded = true;
    try {
        for (const auto& entry : StoreDisk::readStatedEntries(folder)) {
            const std::string& name = entry.name;
            // Linked folders are never walked into.
            const bool isDir = entry.realDirectory;
            // Both sides are in lower case, so "A.DRL" passes for ".drl". With no extension set,
            // only folders are listed.
            if (!isDir && (_fileExtension.empty() || !StoreDisk::endsWith(StoreDisk::lower(name), _fileExtension)))
                continue;
            const std::string itemPath = joinPath(item->filePath, name);
            FileSystemItemDataPtr record;
            if (old)
                for (const auto& candidate : *old)
                    if (candidate->filePath == itemPath) record = candidate;
            if (!record) record = FileSystemItemData::create(FileSystemItemDataType::LOCAL);
            record->type = FileSystemItemDataType::LOCAL;
            record->fileName =
                isDir ? name : name.substr(0, name.size() - std::min(name.size(), _fileExtension.size()));
            record->filePath = itemPath;
            if (entry.error != 0) {
                errno = entry.error;
                StoreDisk::fail(folder + "/" + name);
            }
            record->timestamp = entry.modificationTime;
            record->date = FileSystemItemData::formatDate(record->timestamp);
            record->folder = isDir;
            record->expanded = false;
            record->checked = false;
            record->parent = item;
            // An empty list marks a folder without entries, null a document.
            record->set_children(isDir ? std::make_shared<FileSystemItemList>() : nullptr);
            record->cloudId = -1;
            record->cloudTimestamp = -1;
            list->push_back(record);
        }
    } catch (const std::exception& e) {
        Error::reportError(std::string("Error: Could not list folder\n") + e.what(), std::nullopt,
                           here("utils.FolderWatcher", "listFolder"));
        log("listFolder(): An error occured: \"" + folder + "\": " + e.what());
        return false;
    }
    sortInternal(item);
    return true;
}

void FolderWatcher::listFolderRecursively(const FileSystemItemDataPtr& item) {
    listFolder(item);
    item->expanded = true;
    for (const auto& child : *item->get_children())
        if (child->folder) listFolderRecursively(child);
}

// Descends only into collapsed folders. listFolder marks the folder it lists as expanded and its
// subfolders as collapsed, so a new subtree is followed down to its last level.
void FolderWatcher::listCollapsedFolderRecursively(const FileSystemItemDataPtr& item) {
    if (!item->folder) return;
    if (!item->expanded) listFolder(item);
    if (const auto children = item->get_children())
        for (const auto& child : *children)
            if (child->folder && !child->expanded) listCollapsedFolderRecursively(child);
}

FileSystemItemDataPtr FolderWatcher::getItemDataByItemPath(const std::string& path) const {
    return getItemDataByItemPathInternal(path, _rootFolderItemData);
}

// Depth-first search for the exact path, null when nothing matches.
FileSystemItemDataPtr FolderWatcher::getItemDataByItemPathInternal(const std::string& path,
                                                                   const FileSystemItemDataPtr& item) {
    if (item->filePath == path) return item;
    const auto children = item->get_children();
    if (!children) return nullptr;
    for (const auto& child : *children) {
        if (child->filePath == path) return child;
        if (child->get_children())
            if (auto found = getItemDataByItemPathInternal(path, child)) return found;
    }
    return nullptr;
}

void FolderWatcher::dumpTreeInternal(const FileSystemItemDataPtr& item, int indent) const {
    // The root has no parent and an empty path, so the store's name is printed for it.
    platform::trace(std::string(std::size_t(indent), ' ') + (item->get_parent() ? item->filePath : _cloudParentFolder));
    if (const auto children = item->get_children())
        for (const auto& child : *children) dumpTreeInternal(child, indent + 2);
}

void FolderWatcher::log(const std::string& message) {
    StoreLog::write("folder-watcher.log", " [FOLDER WATCHER]: ", message);
}

// Folders come before documents, so a folder "b" precedes "A.drl"; paths differing only in case
// compare equal.
int FolderWatcher::compareItems(const FileSystemItemData& a, const FileSystemItemData& b) {
    if (a.folder != b.folder) return a.folder ? -1 : 1;
    const int order = StoreDisk::lower(a.filePath).compare(StoreDisk::lower(b.filePath));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void FolderWatcher::sortInternal(const FileSystemItemDataPtr& item) {
    const auto children = item->get_children();
    if (!children) return;
    // The order of compareItems, with each path lowered once rather than twice per comparison.
    std::vector<std::pair<std::string, FileSystemItemDataPtr>> keyed;
    keyed.reserve(children->size());
    // std::move is only a cast here, so the path can still be read for the key; the pointer moves
    // once the pair is built. Until the last loop puts them back, the shared list holds null
    // pointers.
    for (auto& child : *children) keyed.emplace_back(StoreDisk::lower(child->filePath), std::move(child));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second->folder != b.second->folder) return a.second->folder;
        return a.first < b.first;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) (*children)[i] = std::move(keyed[i].second);
}

// For "Drills" this is "FileSystem-Drills-Local.ser", beside the scanned folder rather than in it,
// so writing the cache does not change the root's time.
std::string FolderWatcher::getFolderWatcherFileName(const std::string& cloudParentFolder) {
    return settings::ApplicationSettings::get_LIBRARY_PATH() + "/FileSystem-" + cloudParentFolder + "-Local.ser";
}

// An empty side adds no slash: "" with "a.drl" gives the relative path "a.drl", and the base
// folder with "" gives the root itself.
std::string FolderWatcher::joinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    return b.empty() ? a : a + "/" + b;
}

std::int64_t FolderWatcher::mtimeFromBaseFolder(const std::string& path) const {
    return StoreDisk::modificationTime(joinPath(_baseFolder, path));
}

void FolderWatcher::logError(const char* member, const std::exception& error) const {
    log(std::string("FolderWatcher.") + member + "(): " + _cloudParentFolder + ": an error occurred: " + error.what());
}

} // namespace utils
