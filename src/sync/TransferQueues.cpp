/*
 * Collects a session's decided work in lists that keep push order, each backed by a path map that
 * turns duplicates away; the upload lists share one map. Decision steps push first.
 * completeUploads then adds missing parent folders and merges the upload lists, while
 * orderForPhases arranges downloads and removals. clear empties maps and lists together for the
 * next session.
 */
#include "sync/TransferQueues.h"

#include "sync/FileSystem.h"

#include "documentstore/FolderWatcher.h"
#include "documentstore/StoreDisk.h"

#include <algorithm>

namespace utils::transfer {

namespace {

// Appends the entry unless its path is already queued there; true when it was appended.
bool append(EntryList& queue, EntryMap& map, const Entry& entry) {
    // emplace tests and inserts in one lookup, so the first entry for a path wins and a later one
    // is dropped even when its timestamps or cloud id differ. Keys compare exactly: paths
    // differing only in case are two entries.
    if (!map.emplace(entry->filePath, entry).second) return false;
    queue.push_back(entry);
    return true;
}

} // namespace

// Both timestamps have the same type, so the compiler does not notice them swapped: the cloud's
// comes first.
Entry makeEntry(std::int64_t cloudTimestamp, std::int64_t timestamp, bool folder, const std::string& filePath,
                std::int64_t cloudId) {
    auto entry = FileSystemItemData::create(FileSystemItemDataType::CLOUD, {}, filePath, folder);
    entry->cloudTimestamp = cloudTimestamp;
    entry->timestamp = timestamp;
    entry->cloudId = cloudId;
    return entry;
}

Entry makeEntry(const IncrementalCloudItem& change) {
    return makeEntry(change.cloudTimestamp, change.timestamp, change.folder, change.filePath, change.cloudId);
}

void Queues::pushToDownloadQueue(const Entry& entry) {
    // append would refuse the duplicate as well; testing first keeps it out of the log.
    if (_downloadItemDataMap.contains(entry->filePath)) return;
    FileSystem::logCloudItem("CV2: DETERMINE ACTIONS: pushToDownloadQueue(): ", entry->filePath, true, entry.get());
    append(_downloadItemDataQueue, _downloadItemDataMap, entry);
}

void Queues::pushToRemoveCloudQueue(const Entry& entry) {
    if (_removeCloudItemDataMap.contains(entry->filePath)) return;
    FileSystem::logCloudItem("CV2: DETERMINE ACTIONS: pushToRemoveCloudQueue(): ", entry->filePath, true, entry.get());
    append(_removeCloudItemDataQueue, _removeCloudItemDataMap, entry);
}

void Queues::pushToRemoveLocalQueue(const Entry& entry) {
    if (_removeLocalItemDataMap.contains(entry->filePath)) return;
    FileSystem::logCloudItem("CV2: DETERMINE ACTIONS: pushToRemoveLocalQueue(): ", entry->filePath, true, entry.get());
    append(_removeLocalItemDataQueue, _removeLocalItemDataMap, entry);
}

void Queues::pushToUploadQueues(const FileSystemItemDataPtr& item) {
    FileSystem::log("CV2: DETERMINE ACTIONS: pushToUploadQueues(): ", item->filePath, true, item.get());
    if (item->folder) {
        append(_uploadItemDataQueue, _uploadItemDataMap, item);
        return;
    }
    const std::string path = StoreDisk::lower(item->filePath);
    const bool modified = item->type == FileSystemItemDataType::LOCAL_CLOUD;
    if (path.ends_with(".drl"))
        append(modified ? _uploadModifiedDrillItemDataQueue : _uploadDrillItemDataQueue, _uploadItemDataMap, item);
    else if (path.ends_with(".ses"))
        append(modified ? _uploadModifiedSessionItemDataQueue : _uploadSessionItemDataQueue, _uploadItemDataMap, item);
}

void Queues::finalizeUploadQueue(EntryList& list, const CloudParents& parents) {
    for (const auto& entry : list) {
        // A cancelled session lists nothing more; its queues are dropped anyway.
        if (parents.cancelled()) break;
        auto parentPath = FileSystem::getParentFilePath(entry->filePath).value_or(std::string());
        // Climbs from the item's folder until known says yes, its only exit, so known must accept
        // the empty path that stands for no parent. With a/b/c.drl and neither folder known, a/b
        // is queued, then a.
        while (!parents.known(parentPath)) {
            // Goes to the folder queue, not to `list`, so the loop over `list` keeps valid
            // iterators. A second file under the same missing folder climbs again, but the map
            // refuses the repeats.
            append(_uploadItemDataQueue, _uploadItemDataMap,
                   makeEntry(-1, parents.timestamp(parentPath), true, parentPath, -1));
            parentPath = FileSystem::getParentFilePath(parentPath).value_or(std::string());
        }
    }
    sortQueue(list);
}

void Queues::completeUploads(const CloudParents& parents) {
    finalizeUploadQueue(_uploadDrillItemDataQueue, parents);
    finalizeUploadQueue(_uploadModifiedDrillItemDataQueue, parents);
    finalizeUploadQueue(_uploadSessionItemDataQueue, parents);
    finalizeUploadQueue(_uploadModifiedSessionItemDataQueue, parents);
    // Copied only after the four calls above, which may still append folders to it. The merge
    // bypasses the map, so a second call before clear() would add the files again.
    EntryList merged = _uploadItemDataQueue;
    for (const EntryList* typed : {&_uploadDrillItemDataQueue, &_uploadModifiedDrillItemDataQueue,
                                   &_uploadSessionItemDataQueue, &_uploadModifiedSessionItemDataQueue})
        merged.insert(merged.end(), typed->begin(), typed->end());
    sortQueue(merged);
    _uploadItemDataQueue = std::move(merged);
}

void Queues::orderForPhases() {
    sortQueue(_downloadItemDataQueue);
    sortQueue(_removeCloudItemDataQueue);
    sortQueue(_removeLocalItemDataQueue);
    // Sorted a, a/b, a/b/x.drl becomes a/b/x.drl, a/b, a.
    std::reverse(_removeCloudItemDataQueue.begin(), _removeCloudItemDataQueue.end());
    std::reverse(_removeLocalItemDataQueue.begin(), _removeLocalItemDataQueue.end());
}

void Queues::sortQueue(EntryList& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const Entry& a, const Entry& b) { return FolderWatcher::compareItems(*a, *b) < 0; });
}

void Queues::clear() {
    // A path left in a map would make the next session's push of it a silent no-op.
    _uploadItemDataMap.clear();
    _uploadItemDataQueue.clear();
    _uploadItemFolderLast.clear();
    _uploadDrillItemDataQueue.clear();
    _uploadModifiedDrillItemDataQueue.clear();
    _uploadSessionItemDataQueue.clear();
    _uploadModifiedSessionItemDataQueue.clear();
    _downloadItemDataMap.clear();
    _downloadItemDataQueue.clear();
    _downloadItemFolderLast.clear();
    _removeCloudItemDataMap.clear();
    _removeCloudItemDataQueue.clear();
    _removeLocalItemDataMap.clear();
    _removeLocalItemDataQueue.clear();
    _removeItemFolderLast.clear();
}

} // namespace utils::transfer
