/*
 * Work enters through the push methods, and each queue pairs a list, which keeps the order, with a
 * map by path, which answers whether something is already queued. Uploads are spread over separate
 * lists for folders, drills and sessions, new or modified, but all of them share one map. Once the
 * uploads are pushed, finalizeUploadQueue adds the parent folders the cloud tree lacks and then
 * sorts the list it was given.
 */
#include "sync/FileSystem.h"

#include "documentstore/FolderWatcher.h"
#include "documentstore/StoreDisk.h"

#include <algorithm>

// The session's decided work: what to upload, download, remove in the cloud and remove locally, each path at most
// once per queue.
namespace utils {

namespace {

// Appends the entry unless its path is already queued there; true when it was appended.
bool append(FileSystem::EntryList& queue, FileSystem::EntryMap& map, const FileSystem::Entry& entry) {
    // The first entry for a path wins: emplace leaves an existing one untouched, so a later push
    // with other timestamps or another cloud id is dropped.
    if (!map.emplace(entry->filePath, entry).second) return false;
    queue.push_back(entry);
    return true;
}

} // namespace

// The two timestamps share a type, so swapped arguments still compile: the cloud's time comes
// first, the local one second.
FileSystem::Entry FileSystem::makeEntry(std::int64_t cloudTimestamp, std::int64_t timestamp, bool folder,
                                        const std::string& filePath, std::int64_t cloudId) {
    auto entry = FileSystemItemData::create(FileSystemItemDataType::CLOUD, {}, filePath, folder);
    entry->cloudTimestamp = cloudTimestamp;
    entry->timestamp = timestamp;
    entry->cloudId = cloudId;
    return entry;
}

FileSystem::Entry FileSystem::makeEntry(const IncrementalCloudItem& change) {
    return makeEntry(change.cloudTimestamp, change.timestamp, change.folder, change.filePath, change.cloudId);
}

void FileSystem::pushToDownloadQueue(const Entry& entry) {
    // Tested before logging, so a repeated push leaves no second line in the log.
    if (_downloadItemDataMap.contains(entry->filePath)) return;
    logCloudItem("CV2: DETERMINE ACTIONS: pushToDownloadQueue(): ", entry->filePath, true, entry.get());
    append(_downloadItemDataQueue, _downloadItemDataMap, entry);
}

void FileSystem::pushToRemoveCloudQueue(const Entry& entry) {
    if (_removeCloudItemDataMap.contains(entry->filePath)) return;
    logCloudItem("CV2: DETERMINE ACTIONS: pushToRemoveCloudQueue(): ", entry->filePath, true, entry.get());
    append(_removeCloudItemDataQueue, _removeCloudItemDataMap, entry);
}

void FileSystem::pushToRemoveLocalQueue(const Entry& entry) {
    if (_removeLocalItemDataMap.contains(entry->filePath)) return;
    logCloudItem("CV2: DETERMINE ACTIONS: pushToRemoveLocalQueue(): ", entry->filePath, true, entry.get());
    append(_removeLocalItemDataQueue, _removeLocalItemDataMap, entry);
}

void FileSystem::pushToUploadQueues(const FileSystemItemDataPtr& item) {
    log("CV2: DETERMINE ACTIONS: pushToUploadQueues(): ", item->filePath, true, item.get());
    if (item->folder) {
        append(_uploadItemDataQueue, _uploadItemDataMap, item);
        return;
    }
    // Lower case serves the extension test alone, so "A.DRL" counts as a drill while the map keeps
    // the path as written. A document with neither extension is not queued.
    const std::string path = StoreDisk::lower(item->filePath);
    const bool modified = item->type == FileSystemItemDataType::LOCAL_CLOUD;
    if (path.ends_with(".drl"))
        append(modified ? _uploadModifiedDrillItemDataQueue : _uploadDrillItemDataQueue, _uploadItemDataMap, item);
    else if (path.ends_with(".ses"))
        append(modified ? _uploadModifiedSessionItemDataQueue : _uploadSessionItemDataQueue, _uploadItemDataMap, item);
}

bool FileSystem::isInDownloadQueue(const std::string& path) const { return _downloadItemDataMap.contains(path); }
// These three read the same map, so the answer does not tell which kind of item is queued.
bool FileSystem::isFolderInUploadQueue(const std::string& path) const { return _uploadItemDataMap.contains(path); }
bool FileSystem::isDrillInUploadQueue(const std::string& path) const { return _uploadItemDataMap.contains(path); }
bool FileSystem::isSessionInUploadQueue(const std::string& path) const { return _uploadItemDataMap.contains(path); }

void FileSystem::finalizeUploadQueue(EntryList& list) {
    for (const auto& entry : list) {
        // A cancelled session lists nothing more; its queues are dropped anyway.
        if (_cancelled) break;
        auto parentPath = getParentFilePath(entry->filePath).value_or(std::string());
        // Climbs from the entry to the nearest folder the cloud has: for "a/b/x.drl" with only "a"
        // there, "a/b" is queued. Siblings with the same missing parent add it once, through the
        // map.
        while (!getCloudItem(parentPath)) {
            append(_uploadItemDataQueue, _uploadItemDataMap,
                   makeEntry(-1, quietTimestamp(parentPath), true, parentPath, -1));
            parentPath = getParentFilePath(parentPath).value_or(std::string());
        }
    }
    sortQueue(list);
}

void FileSystem::sortQueue(EntryList& list) {
    // Stable, so entries that compare equal stay in the order they were pushed.
    std::stable_sort(list.begin(), list.end(),
                     [](const Entry& a, const Entry& b) { return FolderWatcher::compareItems(*a, *b) < 0; });
}

} // namespace utils
