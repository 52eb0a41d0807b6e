#include "sync/FileSystem.h"

#include "sync/IncrementalCloudItemInternalAction.h"
#include "documentstore/StoreDisk.h"
#include "utils/Trace.h"

#include <set>

// Two cloud items of one name in one folder. The service keeps both when two devices create a folder or document
// name at nearly the same time; joining them would leave one of the two unlinked in the cloud, never shown here.
// The item the service made later (the higher id) takes the next free copy name, in the cloud and here. Every
// device picks that same item, so two devices never part a pair in opposite ways.
namespace utils {

using enum FileSystemCloudAction;

namespace {

// "Name (n)" for a folder, "Name (n).drl" for a document, with the first n from 1 that no item in the folder
// takes (in any case, as the cloud compares names), nor a journal row; "" past 1000.
std::string freeCopyPath(FileSystem& engine, const std::string& path, bool folder,
                         const std::set<std::string>& takenInCloud) {
    const std::string folderPath = FileSystem::getPathToItem(path);
    const std::string name = FileSystem::getItemName(path);
    const auto dot = folder ? std::string::npos : name.rfind('.');
    const std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    for (int n = 1; n <= 1000; ++n) {
        const std::string candidate = base + " (" + std::to_string(n) + ")" + extension;
        const std::string candidatePath = folderPath.empty() ? candidate : folderPath + "/" + candidate;
        if (takenInCloud.contains(StoreDisk::lower(candidate)) || engine.store()->doesItemExist(candidatePath) ||
            engine.database()->getLastCloudActionAction2(candidatePath, true))
            continue;
        return candidatePath;
    }
    return {};
}

} // namespace

std::shared_ptr<FileSystemItemList> FileSystem::listCloudFolderNow(const std::string& path) {
    const auto folder = getCloudItem(path);
    if (!folder || folder->cloudId == -1) return nullptr;
    _fileSystem->resetFolder(path);
    auto request = convertToItemDate(folder);
    std::shared_ptr<FileSystemItemList> listed;
    _fileSystem->listCloudFolderBlocked(
        request, [&](const FileSystemItemDataPtr&, std::shared_ptr<FileSystemItemList> items) { listed = items; },
        false);
    return listed;
}

bool FileSystem::moveNewDocumentAside(const std::string& path) {
    const auto failed = [this] {
        if (!_loop.cancelled()) endSession(false);
        return false;
    };
    const auto listed = listCloudFolderNow(getPathToItem(path));
    if (!listed) return failed();
    std::set<std::string> taken;
    for (const auto& item : *listed) taken.insert(StoreDisk::lower(getItemName(item->filePath)));
    std::string copy;
    {
        StoreBatch batch(*_fileSystem);
        copy = freeCopyPath(*this, path, false, taken);
    }
    if (copy.empty()) {
        _log("PART NAMES: no free name", path, false, "");
        return true;
    }
    const bool moved = _fileSystem->renameItem(path, getItemName(copy));
    _log("PART NAMES: NOT IN THE CLOUD YET, MOVED TO " + copy, path, moved, "");
    return moved || failed();
}

FileSystem::NamePair FileSystem::partNamePair(const IncrementalCloudItem& change,
                                              const std::vector<IncrementalCloudItemPtr>& reply, bool movingHere) {
    const std::string& path = change.filePath;
    std::int64_t linked = -1;
    {
        StoreBatch batch(*_fileSystem);
        const auto row = database()->getLastCloudAction(path, {}, true);
        if (!row || row->folder != change.folder || row->cloudId == -1 || row->cloudId == change.cloudId ||
            row->action == CLOUD_ACTION_LOCAL_DELETED || row->action == CLOUD_ACTION_CLOUD_DELETED)
            return NamePair::NONE;
        linked = row->cloudId;
    }
    // The linked item changed in this reply too (deleted, moved): its own change decides. Its creation listed again
    // under another name is no move: the journal's row is this device's rename, not sent yet, and the listing tells.
    for (const auto& other : reply) {
        if (other->folder == change.folder && other->cloudId == linked &&
            (other->action == IncrementalCloudItemInternalAction::DELETED ||
             (other->action == IncrementalCloudItemInternalAction::MODIFIED && other->filePath != path)))
            return NamePair::NONE;
    }

    const auto failed = [this] {
        if (!_loop.cancelled()) endSession(false);
        return NamePair::FAILED;
    };
    const auto listed = listCloudFolderNow(getPathToItem(path));
    if (!listed) return failed();
    bool linkedThere = false, linkedRenamedHere = false, changeThere = false;
    std::set<std::string> taken;
    for (const auto& item : *listed) {
        taken.insert(StoreDisk::lower(getItemName(item->filePath)));
        if (item->folder != change.folder) continue;
        // Under another name in this folder: the journal's row is this device's rename, not sent yet.
        if (item->filePath != path) {
            linkedRenamedHere = linkedRenamedHere || item->cloudId == linked;
            continue;
        }
        linkedThere = linkedThere || item->cloudId == linked;
        changeThere = changeThere || item->cloudId == change.cloudId;
    }
    // The linked item is gone from there: the change takes the name as the decision's rules say. One on its way
    // there from another folder is not listed in this one yet, and the cloud would take its move beside the change.
    if (!linkedThere && !linkedRenamedHere && !movingHere) return NamePair::NONE;
    // The change is out of date: the next fetch brings the item's later change.
    if (!changeThere) {
        _decided.namePairLeft();
        return NamePair::PARTED;
    }

    std::string copy;
    {
        StoreBatch batch(*_fileSystem);
        copy = freeCopyPath(*this, path, change.folder, taken);
    }
    if (copy.empty()) {
        _log("PART NAMES: no free name", path, false, "");
        return NamePair::NONE;
    }
    // No pair stands in the cloud yet while the move is on its way, so no other device parts it: the document
    // already there takes the copy name whatever its id, and the one moved here keeps the name the coach gave it.
    const bool changeIsLater = movingHere || change.cloudId > linked;
    bool refused = false;
    const auto renameInCloud = [&](std::int64_t id) {
        bool renamed = false;
        const auto done = [&](const RemoteFileSystem::MoveResult& r) {
            renamed = r.succeeded;
            refused = r.refused;
        };
        if (change.folder) _fileSystem->renameCloudFolderBlocked(id, copy, false, done);
        else if (copy.ends_with(".drl")) _fileSystem->renameCloudDrillBlocked(id, copy, -1, false, std::nullopt, done);
        else _fileSystem->renameCloudSessionBlocked(id, copy, -1, false, std::nullopt, done);
        _log("PART NAMES: RENAME " + std::to_string(id) + " TO " + copy, path, renamed, "");
        return renamed;
    };

    const auto own = database()->getFileByCloudId(change.folder, change.cloudId);
    if (changeIsLater && own) {
        // Known here under another path (the cloud moved it onto the name): renamed there, then moved here.
        if (!renameInCloud(change.cloudId)) return refused ? NamePair::NONE : failed();
        if (_fileSystem->cloudLocalRenameAndMoveItem(*own, copy, change.folder, change.cloudId,
                                                     change.cloudTimestamp, false))
            database()->dispatchRemove(*own);
        removeCloudItem(*own);
    } else if (changeIsLater && change.folder) {
        // The rename's reply is journalled against the row of the item it renames.
        {
            StoreBatch batch(*_fileSystem);
            database()->addCloudAction2(copy, true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, std::nullopt,
                                        change.cloudTimestamp, change.cloudId, true);
        }
        if (!renameInCloud(change.cloudId)) {
            StoreBatch batch(*_fileSystem);
            database()->removeCloudAction2(copy, true, true);
            batch.release();
            return refused ? NamePair::NONE : failed();
        }
        _queues.pushToDownloadQueue(transfer::makeEntry(change.cloudTimestamp, -1, true, copy, change.cloudId));
    } else if (changeIsLater) {
        // A document is renamed in the cloud by sending its text under the new name: the copy here is written
        // first, journalled as an edit of that cloud item before it is written (a copy cut short by a crash is a
        // row without a file, which the next session drops), and stamped with the cloud's time.
        std::optional<std::string> text;
        const auto got = [&](const std::optional<std::string>& t) { text = t; };
        if (copy.ends_with(".drl")) _fileSystem->getCloudDrillXMLBlocked2(path, change.cloudId, got);
        else _fileSystem->getCloudSessionXMLBlocked2(path, change.cloudId, got);
        if (!text) return failed();
        {
            StoreBatch batch(*_fileSystem);
            if (_fileSystem->doesItemExist(copy) || database()->getLastCloudActionAction2(copy, true)) {
                _decided.namePairLeft();   // the name was taken meanwhile: looked at again in the follow-up
                return NamePair::PARTED;
            }
            database()->addCloudAction3(copy, false, CLOUD_ACTION_LOCAL_UPDATED, -1, change.cloudId, true);
            if (!_fileSystem->saveXML(copy, *text, change.cloudId, -1, change.cloudTimestamp)) {
                database()->removeCloudAction2(copy, false, true);
                batch.release();
                return failed();
            }
        }
        database()->dispatchDownload(copy);
        // Renamed now, the copy is in step; otherwise its upload as an edit renames it.
        if (renameInCloud(change.cloudId)) {
            StoreBatch batch(*_fileSystem);
            database()->addCloudAction3(copy, false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED,
                                        database()->getLastCloudActionTimestamp2(copy, true), change.cloudId, true);
        }
    } else {
        // This device's own item is the later one: renamed in the cloud, then moved here as a cloud move would be.
        if (!renameInCloud(linked)) return refused ? NamePair::NONE : failed();
        const std::int64_t stamp = database()->getLastCloudActionTimestamp2(path);
        if (_fileSystem->cloudLocalRenameAndMoveItem(path, copy, change.folder, linked, stamp, false))
            database()->dispatchRemove(path);
    }
    removeCloudItem(path);
    removeCloudItem(copy);
    dispatchParentsUpdate(copy);
    _decided.namePairLeft();
    return NamePair::PARTED;
}

} // namespace utils
