#pragma once

#include "documents/FileSystemItemData.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace utils {

struct IncrementalCloudItem;

namespace transfer {

using Entry = FileSystemItemDataPtr;   // a queued item record
using EntryList = std::vector<Entry>;
using EntryMap = std::unordered_map<std::string, Entry>;

// The five-field queued record (cloudTimestamp, timestamp, folder, filePath, cloudId) as a CLOUD item.
Entry makeEntry(std::int64_t cloudTimestamp, std::int64_t timestamp, bool folder, const std::string& filePath,
                std::int64_t cloudId);
Entry makeEntry(const IncrementalCloudItem& change);

// What completing the upload lists asks of the engine, whose cloud item tree and disk it reads.
struct CloudParents {
    std::function<bool(const std::string& path)> known;              // the tree holds that folder (may list the cloud)
    std::function<std::int64_t(const std::string& path)> timestamp;  // its time here; -1 when not on disk
    std::function<bool()> cancelled;                                 // the session was cancelled
};

// The parent folder of the item a phase handled last. The file lists showing a folder's parents hear of the work
// done in it once the phase moves on to another folder, and at the phase's end, rather than after every item.
template <class Folder>
class LastFolder {
public:
    // The phase handled an item in `folder`: when that is another folder, the last one is told of first.
    template <class Tell> void moveTo(const Folder& folder, Tell&& tell) {
        if (folder == last_) return;
        tell(last_);
        last_ = folder;
    }
    // The phase's end: the last folder is told of, and there is none after.
    template <class Tell> void end(Tell&& tell) {
        tell(last_);
        last_ = Folder{};
    }
    void clear() { last_ = Folder{}; }

private:
    Folder last_{};
};

// A session's decided work, in one queue each: what to upload, download, remove in the cloud and remove here. A path
// stands at most once in each (once in all five upload lists together); entries are only appended, and each list is
// put in its working order once before the phase takes its entries by position. Worker thread, inside a session.
class Queues {
public:
    // ---- filling, by the decision steps; a path already queued there is ignored
    void pushToDownloadQueue(const Entry& entry);
    void pushToRemoveCloudQueue(const Entry& entry);
    void pushToRemoveLocalQueue(const Entry& entry);
    // Into the upload list of its kind: folders, new or edited drills, new or edited sessions; other files not.
    void pushToUploadQueues(const FileSystemItemDataPtr& item);

    bool isInDownloadQueue(const std::string& path) const { return _downloadItemDataMap.contains(path); }
    bool isInUploadQueue(const std::string& path) const { return _uploadItemDataMap.contains(path); }

    // ---- working order
    // Queues the cloud folders the list's items lack for upload (a file goes only into a folder that exists
    // there), then sorts the list.
    void finalizeUploadQueue(EntryList& list, const CloudParents& parents);
    // The end of the upload selection: each file list completed so, then the upload queue is the folders followed
    // by the four file lists, sorted. The file lists keep their items.
    void completeUploads(const CloudParents& parents);
    // Downloads sorted as uploads are; removals sorted and reversed, so that a folder's contents go before it.
    void orderForPhases();
    // Folders first, then by path without regard to case; stable.
    static void sortQueue(EntryList& list);

    // ---- what the pipeline and the phases read
    const EntryList& uploads() const { return _uploadItemDataQueue; }
    const EntryList& downloads() const { return _downloadItemDataQueue; }
    const EntryList& cloudRemovals() const { return _removeCloudItemDataQueue; }
    const EntryList& localRemovals() const { return _removeLocalItemDataQueue; }
    // The file upload lists before completeUploads merges them.
    const EntryList& newDrills() const { return _uploadDrillItemDataQueue; }
    const EntryList& editedDrills() const { return _uploadModifiedDrillItemDataQueue; }
    const EntryList& newSessions() const { return _uploadSessionItemDataQueue; }
    const EntryList& editedSessions() const { return _uploadModifiedSessionItemDataQueue; }

    // The cloud parent of the item uploaded last; the parent path of the one downloaded last; the cloud parent of
    // the one removed last, in the cloud or here.
    LastFolder<FileSystemItemDataPtr>& lastUploadFolder() { return _uploadItemFolderLast; }
    LastFolder<std::optional<std::string>>& lastDownloadFolder() { return _downloadItemFolderLast; }
    LastFolder<FileSystemItemDataPtr>& lastRemovalFolder() { return _removeItemFolderLast; }

    // At a session's start: every queue and map empty, no last folder.
    void clear();

private:
    EntryMap _uploadItemDataMap;
    EntryList _uploadItemDataQueue;
    LastFolder<FileSystemItemDataPtr> _uploadItemFolderLast;
    EntryList _uploadDrillItemDataQueue;
    EntryList _uploadModifiedDrillItemDataQueue;
    EntryList _uploadSessionItemDataQueue;
    EntryList _uploadModifiedSessionItemDataQueue;
    EntryMap _downloadItemDataMap;
    EntryList _downloadItemDataQueue;
    LastFolder<std::optional<std::string>> _downloadItemFolderLast;
    EntryMap _removeCloudItemDataMap;
    EntryList _removeCloudItemDataQueue;
    EntryMap _removeLocalItemDataMap;
    EntryList _removeLocalItemDataQueue;
    LastFolder<FileSystemItemDataPtr> _removeItemFolderLast;
};

} // namespace transfer
} // namespace utils
