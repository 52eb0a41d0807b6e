#include "sync/FileSystem.h"

#include "platform/Clock.h"
#include "documents/FileSystemNativeExtensions.h"
#include "documentstore/FolderWatcher.h"
#include "utils/SafePath.h"
#include "utils/Trace.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

// Bringing the journal, the local tree and the queues in step: every journal row against the disk and the tree, then
// every local item the journal does not know yet.
namespace utils {

using enum FileSystemCloudAction;

namespace {

double timerSeconds() { return double(platform::Clock::msSinceStart()) / 1000.0; }

// Where the cloud keeps the item journalled at a path: the origin of a local move it has not seen yet, else the path.
// Where the cloud holds a row's item: at the origin of its own move not yet sent, or below the origin of the nearest
// folder above it moved here and not yet sent (renamed or moved, or deleted after the move).
std::string cloudPathOf(CloudDatabase& journal, const std::string& journalPath, bool batch) {
    for (std::string at = journalPath;;) {
        const auto rows = journal.getCloudActions2(at, batch);
        if (!rows.empty() && rows.back().filePathMovedFromOrigin)
            return *rows.back().filePathMovedFromOrigin + journalPath.substr(at.size());
        const auto slash = at.rfind('/');
        if (slash == std::string::npos) return journalPath;
        at.resize(slash);
    }
}

// The item takes the row's cloud identity, so the upload lists file it with the documents the cloud already has.
void takeCloudIdentity(FileSystemItemData& item, const CloudFileRecord& row) {
    item.type = FileSystemItemDataType::LOCAL_CLOUD;
    item.cloudId = row.cloudId;
    item.cloudTimestamp = row.cloudTimestamp.value_or(-1);
}

const std::string DB = "updateCloudActionsByDatabase(): ";
const std::string DB_SYNCED =
    "updateCloudActionsByDatabase: CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED/DOWNLOADED: ";
const std::string FS = "updateCloudActionsByFilesystem(): ";

} // namespace

// ---- journal reconciliation

void FileSystem::updateCloudActionsByDatabase() {
    const double start = timerSeconds();
    const auto where = here("FileSystem", "updateCloudActionsByDatabase");
    trace(where, DB + "init");
    if (_cancelled) return;
    std::unordered_map<std::string, FileSystemItemDataPtr> items;
    if (_localRootFolderItemData) getItemDataMap(items);
    for (const CloudFileRecord& row : database()->getFiles()) {
        if (_cancelled) return;
        const auto found = items.find(row.filePath);
        const FileSystemItemDataPtr item = found == items.end() ? nullptr : found->second;
        if (!_cloudEnabled) {
            cleanUpLocalOnlyRow(row, item);
        } else if (!vanishedRow(row, item)) {
            applyRowAction(row, item);
        }
    }
    std::ostringstream elapsed;
    elapsed << timerSeconds() - start;
    trace(where, DB + "done: " + elapsed.str());
}

bool FileSystem::vanishedRow(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
    if (item || _queues.isInDownloadQueue(row.filePath) || _fileSystem->doesItemExist(row.filePath)) return false;
    if (row.cloudId == -1) return true;
    if (row.action == CLOUD_ACTION_LOCAL_DELETED) {
        // A local move the cloud has not seen: the cloud still has the item under its origin.
        _queues.pushToRemoveCloudQueue(transfer::makeEntry(row.cloudTimestamp.value_or(-1), -1, row.folder,
                                                           row.filePathMovedFromOrigin.value_or(row.filePath),
                                                           row.cloudId));
        log<FileSystemItemData>(DB + "CLOUD_ACTION_LOCAL_DELETED: ", row.filePath, true, nullptr);
        return true;
    }
    restoreVanishedItem(row);
    return true;
}

void FileSystem::restoreVanishedItem(const CloudFileRecord& row) {
    // The cloud listing is a web request: it is made before the lock, and the rows are read again under it.
    const auto journalPath = database()->getFileByCloudId(row.folder, row.cloudId);
    if (!journalPath || _fileSystem->doesItemExist(*journalPath)) return;
    const std::string cloudPath = cloudPathOf(*database(), *journalPath, false);
    auto cloudItem = getCloudItem(cloudPath);
    // A failed listing proves nothing about the cloud: the row stays for the next session.
    if (_cancelled) return;
    // The cloud may hold two items of one name (one renamed onto the other's before the other's removal went up);
    // the session's tree keeps one of them. Only the row's own item may come down to its path: another one's text
    // would take this row's place under a cloud id the row does not hold.
    if (cloudItem && (cloudItem->folder != row.folder || cloudItem->cloudId != row.cloudId)) {
        const auto listed = listCloudFolderNow(getPathToItem(cloudPath));
        if (!listed) return;
        cloudItem = nullptr;
        for (const auto& item : *listed) {
            if (item->filePath == cloudPath && item->folder == row.folder && item->cloudId == row.cloudId) cloudItem = item;
        }
    }

    StoreBatch batch(*_fileSystem);
    if (database()->getFileByCloudId(row.folder, row.cloudId, true) != journalPath ||
        _fileSystem->doesItemExist(*journalPath) || cloudPathOf(*database(), *journalPath, true) != cloudPath)
        return; // changed meanwhile; the next session sees the new state
    if (cloudItem) {
        _queues.pushToDownloadQueue(
            transfer::makeEntry(cloudItem->cloudTimestamp, -1, cloudItem->folder, *journalPath, cloudItem->cloudId));
    } else if ((!row.folder || keepMovedInDeletions(*journalPath)) &&
               database()->removeCloudAction2(*journalPath, row.folder, true)) {
        _log(DB + "file/folder has been removed: removing action", *journalPath, true, "");
    } else {
        _log(DB + "removeCloudAction2(): failed", *journalPath, false, "");
    }
}

// Items moved into a folder here and deleted there before the cloud saw the move: the cloud still holds them at
// their old place, which a removal of the folder never reaches. Before the folder's rows leave the journal, each such
// deletion goes back to that place (with what it held), where the next session removes it from the cloud.
// False when a row could not be moved (the folder's rows must stay). Called with the store's batch lock held.
bool FileSystem::keepMovedInDeletions(const std::string& folder) {
    const auto inside = [](const std::string& path, const std::string& f) {
        return path == f || path.starts_with(f + "/");
    };
    std::vector<std::string> kept;
    for (const auto& child : database()->getFilesFromFilePath(folder, true)) {
        if (child == folder || std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return inside(child, k); }))
            continue;
        const auto rows = database()->getCloudActions2(child, true);
        if (rows.empty()) continue;
        const CloudActionRecord& row = rows.back();
        const auto& origin = row.filePathMovedFromOrigin;
        if (row.action != CLOUD_ACTION_LOCAL_DELETED || row.cloudId == -1 || !origin || inside(*origin, folder) ||
            database()->hasFile(*origin, row.folder, true))
            continue;
        if (!database()->addCloudAction2(*origin, row.folder, CLOUD_ACTION_LOCAL_DELETED, std::nullopt,
                                         row.timestamp.value_or(-1), row.cloudId, true) ||
            (row.folder && !database()->moveCloudFolderSubItemsAction2(child, *origin, true)) ||
            !database()->removeCloudAction2(child, row.folder, true))
            return false;
        _log(DB + "deleted after a move here: the removal goes to ", *origin, true, ", from " + child);
        kept.push_back(child);
    }
    return true;
}

void FileSystem::applyRowAction(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
    const std::string& path = row.filePath;
    switch (row.action) {
    case NONE:
    case CLOUD_ACTION_LOCAL_DELETED:
        return;
    case CLOUD_ACTION_LOCAL_UPDATED:
        log(DB + "CLOUD_ACTION_LOCAL_UPDATED: ", path, item != nullptr, item.get());
        if (!item) return;
        // Edited (or renamed back, its name written into the text) while the reply's change of it waited: sent now,
        // it would replace the other device's text unweighed.
        if (cloudChangeUnweighed(row)) {
            _log(DB + "A CLOUD CHANGE OF IT WAITS: the edit goes up once it is weighed", path, true, "");
            _fileSystem->set_needsSync(true);
            return;
        }
        if (row.cloudId != -1) takeCloudIdentity(*item, row);
        _queues.pushToUploadQueues(item);
        return;
    case CLOUD_ACTION_CLOUD_DELETED:
        log(DB + "CLOUD_ACTION_CLOUD_DELETED: ", path, item != nullptr, item.get());
        if (item) {
            _queues.pushToRemoveLocalQueue(transfer::makeEntry(row.cloudTimestamp.value_or(-1), item->timestamp,
                                                               item->folder, item->filePath, row.cloudId));
        }
        return;
    case CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED:
        if (item && !item->folder && row.cloudId != -1) pendingDownload(row, item);
        if (item && item->folder && row.cloudId != -1) folderMadeForDownload(row);
        log("updateCloudActionsByDatabase: CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED: ", path, item != nullptr,
            item.get());
        return;
    default:
        if (isSyncedAction(row.action)) applySyncedRow(row, item);
        return;
    }
}

// A download waiting since an earlier session meets the document as it is now. Holding other bytes than the
// decision to download saw, it was saved here since and is kept, to be uploaded, whatever its time (a file system of
// whole seconds, or a save on the second). Else saved here since this system last wrote it (its time is no whole
// second), the save is weighed against the cloud's change: a save within that second or later came after the
// decision to download and is kept; an older one gives way as decided.
void FileSystem::pendingDownload(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
    const std::int64_t cloud = row.cloudTimestamp.value_or(-1);
    const std::int64_t exact = quietNanos(item->filePath);
    if (exact == -1) return;
    const bool savedSince = savedSinceDownloadDecided(item->filePath, row.cloudId, false);
    if (savedSince || (!FileSystemNativeExtensions::isWholeSecond(exact) &&
                       toServerTime(FileSystemNativeExtensions::secondsOf(exact)) >= cloud)) {
        StoreBatch batch(*_fileSystem);
        if (quietNanos(item->filePath) != exact || savedSinceDownloadDecided(item->filePath, row.cloudId, true) != savedSince ||
            database()->getLastCloudActionAction2(item->filePath, true) != CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED)
            return; // changed meanwhile; the next session sees the new state
        database()->addCloudAction3(item->filePath, false, CLOUD_ACTION_LOCAL_UPDATED, -1, row.cloudId, true);
        takeCloudIdentity(*item, row);
        _queues.pushToUploadQueues(item);
        return;
    }
    auto entry =
        transfer::makeEntry(cloud, FileSystemNativeExtensions::secondsOf(exact), false, item->filePath, row.cloudId);
    entry->modifiedNanos = exact;
    _queues.pushToDownloadQueue(entry);
}

// A cloud folder waiting for its download whose place holds a folder (the coach made one of its name since): that
// folder is the cloud folder, in step with it.
void FileSystem::folderMadeForDownload(const CloudFileRecord& row) {
    StoreBatch batch(*_fileSystem);
    const auto rows = database()->getCloudActions2(row.filePath, true);
    if (rows.empty() || !rows.back().folder || rows.back().cloudId != row.cloudId ||
        rows.back().action != CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED || !_fileSystem->doesFolderExist(row.filePath))
        return; // changed meanwhile; the next session sees the new state
    database()->addCloudAction3(row.filePath, true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED,
                                rows.back().timestamp.value_or(-1), row.cloudId, true);
}

void FileSystem::applySyncedRow(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
    if (!item || row.cloudId == -1) {
        log(DB_SYNCED, row.filePath, item != nullptr, item.get());
        return;
    }
    // The file still carries, to the nanosecond, the cloud time it got at its last sync: nothing changed on disk.
    if (item->folder) return;
    const std::int64_t exact = quietNanos(item->filePath);
    if (exact == -1 || (FileSystemNativeExtensions::isWholeSecond(exact) &&
                        FileSystemNativeExtensions::secondsOf(exact) == row.cloudTimestamp.value_or(-1)))
        return;
    {
        StoreBatch batch(*_fileSystem);
        const auto journalPath = database()->getFileByCloudId(row.folder, row.cloudId, true);
        // Deleted (or otherwise changed) here since the row was read: that change stands.
        if (journalPath && isSyncedAction(database()->getLastCloudActionAction2(*journalPath, true))) {
            database()->addCloudAction3(*journalPath, item->folder, CLOUD_ACTION_LOCAL_UPDATED,
                                        row.cloudTimestamp.value_or(-1), row.cloudId, true);
            // The edit is kept over the cloud's change the row was in step with: listed again before the upload
            // went (a session that ran another phase first), that change is still no newer text.
            if (row.cloudTimestamp) _editsKeptOver[row.cloudId] = *row.cloudTimestamp;
            takeCloudIdentity(*item, row);
            _queues.pushToUploadQueues(item);
        }
    }
    log(DB_SYNCED, row.filePath, true, item.get());
}

void FileSystem::cleanUpLocalOnlyRow(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
    if (item || row.cloudId != -1 || _fileSystem->doesItemExist(row.filePath)) return;
    if (database()->removeCloudAction2(row.filePath, row.folder))
        _log(DB + "file/folder has been removed: removing action", row.filePath, true, "");
    else
        _log(DB + "removeCloudAction2(): failed: ", row.filePath, false, "");
}

void FileSystem::getItemDataMap(std::unordered_map<std::string, FileSystemItemDataPtr>& map) {
    if (!_localRootFolderItemData) return;
    map[_localRootFolderItemData->filePath] = _localRootFolderItemData;
    getItemDataMapInternal(_localRootFolderItemData, map);
}

void FileSystem::getItemDataMapInternal(const FileSystemItemDataPtr& item,
                                        std::unordered_map<std::string, FileSystemItemDataPtr>& map) {
    const auto children = item->get_children();
    if (!children) return;
    for (const auto& child : *children) {
        map[child->filePath] = child;
        if (child->folder) getItemDataMapInternal(child, map);
    }
}

// ---- local tree walk and upload selection

// After an item that only added its row, the store's and the journal's locks stay held over the next items (looked
// at under them, so nothing changes in between) and their rows go to the journal file in one commit, up to 64; any
// other outcome ends the run. The walk writes only journal rows and queues uploads in memory, which nothing acts on
// before the walk ends: a kill inside a run loses rows the next session writes again from the same disk.
void FileSystem::updateCloudActionsByFileSystem(const FileSystemItemDataPtr& root) {
    struct Held {
        Held(FileSystemInterface& store, CloudDatabase& journal) : batch(store), run(journal) {}
        StoreBatch batch;
        CloudDatabase::Run run;
        int rows = 0;
    };
    static constexpr int kRowsHeld = 64;
    std::optional<Held> held;
    const auto walk = [&](const auto& self, const FileSystemItemDataPtr& item) -> void {
        if (_cancelled || !item) return;
        const auto action = database()->getLastCloudActionAction2(item->filePath);
        if (item->type != FileSystemItemDataType::ROOT && (!action || *action == CLOUD_ACTION_LOCAL_DELETED)) {
            if (!journalUnknownItem(item)) held.reset();
            else if (!held) held.emplace(*_fileSystem, *database());
            else if (++held->rows == kRowsHeld) held.reset();
        }
        if (const auto children = item->get_children()) {
            for (const auto& child : *children) self(self, child);
        }
    };
    walk(walk, root);
}

bool FileSystem::journalUnknownItem(const FileSystemItemDataPtr& item) {
    const std::string& path = item->filePath;
    log(FS + "no cloud action: updating action: ", path, true, item.get());
    switch (item->type.index()) {
    case FileSystemItemDataType::LOCAL_INDEX: {
        log(FS + "local: ", path, true, item.get());
        // Decided again under the lock: a row another thread wrote since the first look is not overwritten.
        StoreBatch batch(*_fileSystem);
        const auto action = database()->getLastCloudActionAction2(path, true);
        if ((!action || *action == CLOUD_ACTION_LOCAL_DELETED) && _fileSystem->doesItemExist(path)) {
            // A folder deleted here stands again (a download restored something the cloud added in it, whose
            // removal the cloud folder refused): it is that cloud folder again, not a new one beside it.
            const std::int64_t cloudId = database()->getLastCloudActionCloudId2(path, true);
            if (item->folder && action && cloudId != -1) {
                database()->addCloudAction3(path, true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED,
                                            database()->getLastCloudActionTimestamp2(path, true), cloudId, true);
                return false;
            }
            // The same for a folder moved here before it was deleted, standing again at its cloud place: the
            // deletion under its new name goes, and so does the removal it queued. Rows the deletion left under that
            // name for items not on disk (a download pending then) go too: the cloud still has them here.
            if (item->folder && !action) {
                if (const auto moved = database()->getFileByMovedFromOrigin(path, true)) {
                    const auto rows = database()->getCloudActions2(*moved, true);
                    if (!rows.empty() && rows.back().folder && rows.back().action == CLOUD_ACTION_LOCAL_DELETED &&
                        rows.back().cloudId != -1) {
                        const auto deleted = rows.back();
                        for (const auto& under : database()->getFilesFromFilePath(*moved, true)) {
                            const auto left = database()->getCloudActions2(under, true);
                            if (under == *moved || (!left.empty() && left.back().action != CLOUD_ACTION_LOCAL_DELETED &&
                                                    !_fileSystem->doesItemExist(under)))
                                database()->removeCloudAction2(under, false, true);
                        }
                        database()->addCloudAction3(path, true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED,
                                                    deleted.timestamp.value_or(-1), deleted.cloudId, true);
                        return false;
                    }
                }
            }
            // A document deleted here and written again under its name before the removal reached the cloud takes
            // the place of that cloud document (uploaded as a change) instead of standing beside it as a second one.
            if (!item->folder && action && cloudId != -1) {
                item->type = FileSystemItemDataType::LOCAL_CLOUD;
                item->cloudId = cloudId;
                item->cloudTimestamp = database()->getLastCloudActionTimestamp2(path, true);
                database()->addCloudAction3(path, false, CLOUD_ACTION_LOCAL_UPDATED, -1, cloudId, true);
                if (_cloudEnabled) _queues.pushToUploadQueues(item);
                return false;
            }
            database()->addCloudAction3(path, item->folder, CLOUD_ACTION_LOCAL_UPDATED, -1, -1, true);
            if (_cloudEnabled) _queues.pushToUploadQueues(item);
            return true;
        }
        return false;
    }
    case FileSystemItemDataType::VIRTUAL_INDEX:
        log(FS + "VIRTUAL: ", path, false, item.get());
        return false;
    default:
        log(FS + "CLOUD, LOCAL_CLOUD, CREATE_FOLDER: ", path, false, item.get());
        return false;
    }
}

void FileSystem::determineUploadActions() { _queues.completeUploads(cloudParents()); }

transfer::CloudParents FileSystem::cloudParents() {
    return {.known = [this](const std::string& path) { return getCloudItem(path) != nullptr; },
            .timestamp = [this](const std::string& path) { return quietTimestamp(path); },
            .cancelled = [this] { return _cancelled.load(); }};
}

// ---- item queries

FileSystemItemDataPtr FileSystem::getItemDataByItemPath(const std::string& path) {
    return _localRootFolderItemData ? getItemDataByItemPathInternal(path, _localRootFolderItemData) : nullptr;
}

FileSystemItemDataPtr FileSystem::getItemDataByItemPathInternal(const std::string& path,
                                                                const FileSystemItemDataPtr& item) {
    return FolderWatcher::getItemDataByItemPathInternal(path, item);
}

bool FileSystem::isLocallyDeleted(const std::string& path) {
    return database()->getLastCloudActionAction2(path) == CLOUD_ACTION_LOCAL_DELETED;
}
bool FileSystem::isLocallyDeletedItemData(const FileSystemItemDataPtr& item) {
    return isLocallyDeleted(item->filePath);
}
bool FileSystem::isLocallyDeletedCloudItem(const FileSystemItemDataPtr& item) {
    return isLocallyDeleted(item->filePath);
}
bool FileSystem::isMovedItemData(const FileSystemItemDataPtr& item) { return isMoved(item->filePath, item->folder); }
bool FileSystem::isMovedCloudItem(const FileSystemItemDataPtr& item) { return isMoved(item->filePath, item->folder); }

std::int64_t FileSystem::compareTimestamp(const FileSystemItemDataPtr& a, const FileSystemItemDataPtr& b) {
    // 64-bit seconds on both sides: the difference never wraps.
    return (b ? b->timestamp : 0) - (a ? a->timestamp : 0);
}

std::string FileSystem::getPathToItem(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string FileSystem::getItemName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileSystemItemDataPtr FileSystem::convertToItemDate(const FileSystemItemDataPtr& cloudItem) {
    auto item = FileSystemItemData::create(FileSystemItemDataType::CLOUD, {}, cloudItem->filePath, cloudItem->folder);
    item->cloudTimestamp = cloudItem->cloudTimestamp;
    item->timestamp = cloudItem->timestamp;
    item->children = std::make_shared<FileSystemItemList>();
    item->cloudId = cloudItem->cloudId;
    return item;
}

} // namespace utils

namespace utils {

// ---- documents without a row that are the cloud's

void FileSystem::joinDocumentsWithoutRows() {
    if (_cancelled || !_localRootFolderItemData) return;
    // Documents the cloud holds that are new here: queued for download with nothing at their path.
    EntryList candidates;
    for (const auto& entry : _queues.downloads()) {
        if (entry && !entry->folder && entry->cloudId != -1 && entry->timestamp == -1) candidates.push_back(entry);
    }
    if (candidates.empty()) return;
    std::unordered_map<std::string, FileSystemItemDataPtr> items;
    getItemDataMap(items);
    std::set<std::string> rows;
    for (const auto& row : database()->getFiles()) rows.insert(row.filePath);
    std::multimap<std::string, std::string> withoutRows;   // digest of the text -> path
    for (const auto& [path, item] : items) {
        if (!item || item->folder || item->type != FileSystemItemDataType::LOCAL || rows.contains(path)) continue;
        if (const auto text = readText(path)) withoutRows.emplace(textDigest(*text), path);
    }
    if (withoutRows.empty()) return;
    std::set<std::string> joined;
    for (const auto& entry : candidates) {
        if (_cancelled || withoutRows.empty()) break;
        std::optional<std::string> text;
        const auto keep = [&text](const std::optional<std::string>& received) { text = received; };
        if (_fileSystem->get_cloudParentFolder() == "Drills")
            _fileSystem->getCloudDrillXMLBlocked2(entry->filePath, entry->cloudId, keep);
        else
            _fileSystem->getCloudSessionXMLBlocked2(entry->filePath, entry->cloudId, keep);
        // Not at hand now: the download asks again, and the copy here is weighed again in the next session.
        if (!text) continue;
        _joinTexts[entry->cloudId] = *text;
        const auto same = withoutRows.find(textDigest(*text));
        if (same == withoutRows.end()) continue;
        _joinedCopies[entry->cloudId] = same->second;
        joined.insert(same->second);
        _log("CV2: JOIN: the document here without a row is the cloud's at: " + entry->filePath, same->second, true,
             ", cloud id: " + std::to_string(entry->cloudId));
        withoutRows.erase(same);
    }
    if (joined.empty()) return;
    // Out of the scan: no upload as new documents. A folder without a row goes with them when all it holds, at
    // least one document among it, goes so.
    const std::function<bool(const FileSystemItemDataPtr&)> prune = [&](const FileSystemItemDataPtr& folder) {
        const auto children = folder->get_children();
        if (!children) return false;
        auto kept = std::make_shared<FileSystemItemList>();
        bool tookSome = false;
        for (const auto& child : *children) {
            const bool goes = child->folder ? prune(child) : joined.contains(child->filePath);
            tookSome = tookSome || goes;
            if (!goes) kept->push_back(child);
        }
        if (tookSome) folder->set_children(kept);
        const bool goes = tookSome && kept->empty() && folder->type == FileSystemItemDataType::LOCAL &&
                          !rows.contains(folder->filePath);
        if (goes) _joinedFolders.push_back(folder->filePath);
        return goes;
    };
    prune(_localRootFolderItemData);
}

void FileSystem::removeJoinedCopy(const Entry& entry, const std::string& text) {
    const auto copy = _joinedCopies.find(entry->cloudId);
    if (copy == _joinedCopies.end()) return;
    const std::string path = copy->second;
    _joinedCopies.erase(copy);
    StoreBatch batch(*_fileSystem);
    // Saved or journalled since the comparison: the coach's, kept.
    const auto held = readText(path);
    if (!held || textDigest(*held) != textDigest(text) || database()->getLastCloudActionAction2(path, true)) return;
    if (_fileSystem->removeCloudLocal(path)) {
        _log("CV2: JOIN: the copy without a row went: the cloud's came down at: " + entry->filePath, path, true, "");
        database()->dispatchRemove(path);
    }
}

void FileSystem::removeJoinedFolders() {
    // Deepest first: a folder is empty once the folders in it went.
    std::sort(_joinedFolders.begin(), _joinedFolders.end(), std::greater<>());
    for (const auto& path : _joinedFolders) {
        StoreBatch batch(*_fileSystem);
        const auto full = SafePath::join(_fileSystem->get_baseFolder(), path);
        std::error_code error;
        if (!full || !std::filesystem::is_directory(*full, error) || !std::filesystem::is_empty(*full, error) || error ||
            database()->getLastCloudActionAction2(path, true))
            continue;
        if (_fileSystem->removeCloudLocal(path)) {
            _log("CV2: JOIN: the folder without a row went: its documents are the cloud's", path, true, "");
            database()->dispatchRemove(path);
        }
    }
    _joinedFolders.clear();
}

} // namespace utils
