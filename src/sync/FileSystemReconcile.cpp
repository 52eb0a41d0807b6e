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

namespace reconcile {

// The rules that bring one journal row, or one local item the journal does not know, in step with the disk and the
// tree; what they decide goes into the journal and the queues.
class Reconciliation {
public:
    explicit Reconciliation(FileSystem& engine) : fs_(engine) {}

    // ---- A journal row. The rules in their order; the first that rules decides.
    void journalRow(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
        if (!fs_._loop.cloudEnabled()) {
            inTheLocalOnlyLoop(row, item);
            return;
        }
        if (vanished(row, item)) return;
        byItsAction(row, item);
    }

    // ---- A row whose item is here (in the tree, coming down, or on disk), by its action.
    void byItsAction(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
        switch (row.action) {
        case NONE:
        case CLOUD_ACTION_LOCAL_DELETED:
            return;   // nothing waits: a deleted item standing again is the walk's to journal
        case CLOUD_ACTION_LOCAL_UPDATED:
            editedHere(row, item);
            return;
        case CLOUD_ACTION_CLOUD_DELETED:
            deletedInTheCloud(row, item);
            return;
        case CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED:
            waitingForItsDownload(row, item);
            return;
        default:
            if (isSyncedAction(row.action)) inStep(row, item);
            return;
        }
    }

    // ---- A local item the journal does not know, or knows as deleted here. True when that added its row alone (a
    // new item, no cloud copy to take over).
    bool unknownHere(const FileSystemItemDataPtr& item) {
        const std::string& path = item->filePath;
        FileSystem::log(FS + "no cloud action: updating action: ", path, true, item.get());
        switch (item->type.index()) {
        case FileSystemItemDataType::LOCAL_INDEX:
            return localItemUnknownHere(item);
        case FileSystemItemDataType::VIRTUAL_INDEX:
            FileSystem::log(FS + "VIRTUAL: ", path, false, item.get());
            return false;
        default:
            FileSystem::log(FS + "CLOUD, LOCAL_CLOUD, CREATE_FOLDER: ", path, false, item.get());
            return false;
        }
    }

private:
    CloudDatabase& db() { return *fs_.database(); }
    FileSystemInterface& store() { return *fs_._fileSystem; }

    // ---- A row in the local-only loop. The rules in their order; the first that rules decides.
    void inTheLocalOnlyLoop(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
        if (keepTheRowOfAnItemHereOrInTheCloud(row, item)) return;
        forgetTheRowOfAnItemGoneBeforeItReachedTheCloud(row);
    }

    // The cloud's items wait for a session with the cloud; an item still here keeps its row.
    bool keepTheRowOfAnItemHereOrInTheCloud(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
        return item || row.cloudId != -1 || store().doesItemExist(row.filePath);
    }

    // Gone here before the cloud ever had it: nothing is left to do for it anywhere.
    void forgetTheRowOfAnItemGoneBeforeItReachedTheCloud(const CloudFileRecord& row) {
        if (db().removeCloudAction2(row.filePath, row.folder))
            FileSystem::_log(DB + "file/folder has been removed: removing action", row.filePath, true, "");
        else
            FileSystem::_log(DB + "removeCloudAction2(): failed: ", row.filePath, false, "");
    }

    // ---- A row whose item is nowhere here: not in the tree, not coming down, not on disk. The rules in their order;
    // the first that rules decides. False when the item is here: its row's action rules.
    bool vanished(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
        if (item || fs_._queues.isInDownloadQueue(row.filePath) || store().doesItemExist(row.filePath)) return false;
        if (leaveARowThatNeverReachedTheCloud(row)) return true;
        if (removeFromTheCloudAnItemDeletedHere(row)) return true;
        goneHereWithoutADeletion(row);
        return true;
    }

    // Without a cloud id there is nothing in the cloud to remove or to bring back.
    static bool leaveARowThatNeverReachedTheCloud(const CloudFileRecord& row) { return row.cloudId == -1; }

    // Deleted here: removed in the cloud where the cloud has it, under the origin of a local move it has not seen.
    bool removeFromTheCloudAnItemDeletedHere(const CloudFileRecord& row) {
        if (row.action != CLOUD_ACTION_LOCAL_DELETED) return false;
        fs_._queues.pushToRemoveCloudQueue(transfer::makeEntry(row.cloudTimestamp.value_or(-1), -1, row.folder,
                                                               row.filePathMovedFromOrigin.value_or(row.filePath),
                                                               row.cloudId));
        FileSystem::log<FileSystemItemData>(DB + "CLOUD_ACTION_LOCAL_DELETED: ", row.filePath, true, nullptr);
        return true;
    }

    // ---- A cloud item gone here without a deletion: fetched again while the cloud has it, forgotten when not. The
    // cloud listing is a web request: it is made before the lock, and the rows are read again under it. The rules in
    // their order; the first that rules decides.
    void goneHereWithoutADeletion(const CloudFileRecord& row) {
        const auto journalPath = db().getFileByCloudId(row.folder, row.cloudId);
        if (leaveItWhenItsCloudIdStandsHereOrIsJournalledNowhere(journalPath)) return;
        const std::string cloudPath = cloudPathOf(db(), *journalPath, false);
        auto cloudItem = fs_.getCloudItem(cloudPath);
        if (keepTheRowWhenTheListingFailed()) return;
        if (keepTheRowWhenAnotherItemHoldsItsCloudNameAndTheListingFails(row, cloudPath, cloudItem)) return;

        StoreBatch batch(store());
        if (leaveItWhenChangedMeanwhile(row, *journalPath, cloudPath)) return;
        if (bringItDownAgainWhileTheCloudHasIt(cloudItem, *journalPath)) return;
        forgetItGoneOnBothSides(row, *journalPath);
    }

    // Its cloud id journalled where an item stands (or nowhere): nothing vanished to bring back or forget.
    bool leaveItWhenItsCloudIdStandsHereOrIsJournalledNowhere(const std::optional<std::string>& journalPath) {
        return !journalPath || store().doesItemExist(*journalPath);
    }

    // A failed listing proves nothing about the cloud: the row stays for the next session.
    bool keepTheRowWhenTheListingFailed() const { return fs_._loop.cancelled(); }

    // The cloud may hold two items of one name and the session's tree keeps one of them: only the row's own item
    // may come down to its path, so the folder's listing gives it (or none). The row stays when that listing fails.
    bool keepTheRowWhenAnotherItemHoldsItsCloudNameAndTheListingFails(const CloudFileRecord& row,
                                                                      const std::string& cloudPath,
                                                                      FileSystemItemDataPtr& cloudItem) {
        if (!cloudItem || (cloudItem->folder == row.folder && cloudItem->cloudId == row.cloudId)) return false;
        const auto listed = fs_.listCloudFolderNow(FileSystem::getPathToItem(cloudPath));
        if (!listed) return true;
        cloudItem = nullptr;
        for (const auto& item : *listed) {
            if (item->filePath == cloudPath && item->folder == row.folder && item->cloudId == row.cloudId)
                cloudItem = item;
        }
        return false;
    }

    // Changed meanwhile; the next session sees the new state.
    bool leaveItWhenChangedMeanwhile(const CloudFileRecord& row, const std::string& journalPath,
                                     const std::string& cloudPath) {
        return db().getFileByCloudId(row.folder, row.cloudId, true) != journalPath ||
               store().doesItemExist(journalPath) || cloudPathOf(db(), journalPath, true) != cloudPath;
    }

    // Fetched again to where the journal last had it.
    bool bringItDownAgainWhileTheCloudHasIt(const FileSystemItemDataPtr& cloudItem, const std::string& journalPath) {
        if (!cloudItem) return false;
        fs_._queues.pushToDownloadQueue(
            transfer::makeEntry(cloudItem->cloudTimestamp, -1, cloudItem->folder, journalPath, cloudItem->cloudId));
        return true;
    }

    // Gone on both sides: the row goes, a folder's only once the deletions moved into it went back to their places.
    void forgetItGoneOnBothSides(const CloudFileRecord& row, const std::string& journalPath) {
        if ((!row.folder || fs_.keepMovedInDeletions(journalPath)) &&
            db().removeCloudAction2(journalPath, row.folder, true)) {
            FileSystem::_log(DB + "file/folder has been removed: removing action", journalPath, true, "");
        } else {
            FileSystem::_log(DB + "removeCloudAction2(): failed", journalPath, false, "");
        }
    }

    // ---- A row of an item edited here. The rules in their order; the first that rules decides.
    void editedHere(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
        FileSystem::log(DB + "CLOUD_ACTION_LOCAL_UPDATED: ", row.filePath, item != nullptr, item.get());
        if (!item) return;   // not in the tree: nothing to send
        if (holdTheEditWhileACloudChangeOfItWaits(row)) return;
        if (holdANewDocumentWhileTheCloudMayHoldALostUpload(row)) return;
        if (holdTheEditUntilTheCloudTextDecidedForItIsKept(row)) return;
        if (fs_.copyWaitsForItsDownload(row.filePath)) return;
        sendTheEditUp(row, item);
    }

    // The reply changed the document since it was last in step here, and the edit was not weighed against that
    // change: saved after this session decided to take the cloud's text, whose download now comes too late. That
    // text is kept beside the edit first, and the edit is kept over that change, which a later session (the
    // document moved meanwhile) weighs no more; the edit is held for the next session when it could not be.
    bool holdTheEditUntilTheCloudTextDecidedForItIsKept(const CloudFileRecord& row) {
        if (row.folder || row.cloudId == -1) return false;
        const std::int64_t cloud = fs_._fetch.latestReplyChange(row.cloudId);
        const auto inStep = fs_.lastInStep(row.cloudId, row.filePath, row.action);
        if (cloud == -1 || !inStep || cloud <= *inStep) return false;
        if (fs_.keepCloudTextBeside(row.filePath, row.cloudId, cloud)) {
            fs_._decided.keepEditOver(row.cloudId, cloud);
            return false;
        }
        store().set_needsSync(true);
        return true;
    }

    // Sent now, the edit would replace the other device's text unweighed: it goes up once that change is weighed.
    bool holdTheEditWhileACloudChangeOfItWaits(const CloudFileRecord& row) {
        if (!fs_._fetch.cloudChangeUnweighed(row)) return false;
        FileSystem::_log(DB + "A CLOUD CHANGE OF IT WAITS: the edit goes up once it is weighed", row.filePath, true,
                         "");
        store().set_needsSync(true);
        return true;
    }

    // A new document's upload got no answer, and this session's fetch left changes for a follow-up: one of them
    // may be the cloud's copy of that upload, which only the decisions link. Sent now, the document would go up a
    // second time; it goes up once a fetch has decided them all.
    bool holdANewDocumentWhileTheCloudMayHoldALostUpload(const CloudFileRecord& row) {
        if (row.folder || row.cloudId != -1 || !fs_._decided.lookingForUnanswered() ||
            fs_._fetch.allChangesDecided())
            return false;
        FileSystem::_log(DB + "AN UNANSWERED UPLOAD MAY STAND IN THE CLOUD: the new document goes up once it is looked for",
                         row.filePath, true, "");
        store().set_needsSync(true);
        return true;
    }

    // As a change of the cloud's item when the row has one, else as a new item.
    void sendTheEditUp(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
        if (row.cloudId != -1) takeCloudIdentity(*item, row);
        fs_._queues.pushToUploadQueues(item);
    }

    // ---- A row of an item the cloud deleted: removed here as decided.
    void deletedInTheCloud(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
        FileSystem::log(DB + "CLOUD_ACTION_CLOUD_DELETED: ", row.filePath, item != nullptr, item.get());
        if (item) {
            fs_._queues.pushToRemoveLocalQueue(transfer::makeEntry(row.cloudTimestamp.value_or(-1), item->timestamp,
                                                                   item->folder, item->filePath, row.cloudId));
        }
    }

    // ---- A row waiting since an earlier session for its download, a document's or a folder's.
    void waitingForItsDownload(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
        if (item && !item->folder && row.cloudId != -1) documentWaitingForItsDownload(row, item);
        if (item && item->folder && row.cloudId != -1) takeAFolderMadeHereForTheCloudFolderWaitingToComeDown(row);
        FileSystem::log("updateCloudActionsByDatabase: CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED: ", row.filePath,
                        item != nullptr, item.get());
    }

    // ---- A download waiting since an earlier session meets the document as it is now. The rules in their order;
    // the first that rules decides.
    void documentWaitingForItsDownload(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
        const std::int64_t exact = fs_.quietNanos(item->filePath);
        if (exact == -1) return;   // not on disk
        const bool savedSince = fs_.savedSinceDownloadDecided(item->filePath, row.cloudId, false);
        if (keepASaveMadeAfterTheDecisionToGoUp(row, item, exact, savedSince)) return;
        downloadItAsDecided(row, item, exact);
    }

    // Holding other bytes than the decision to download saw, it was saved here since, whatever its time (a file
    // system of whole seconds, or a save on the second). Else a save's time (no whole second) within the second of
    // the cloud's change or later came after that decision. Either save is kept, to be uploaded.
    bool keepASaveMadeAfterTheDecisionToGoUp(const CloudFileRecord& row, const FileSystemItemDataPtr& item,
                                             std::int64_t exact, bool savedSince) {
        const std::int64_t cloud = row.cloudTimestamp.value_or(-1);
        const bool keep = savedSince || (!FileSystemNativeExtensions::isWholeSecond(exact) &&
                                         fs_._fetch.toServerTime(FileSystemNativeExtensions::secondsOf(exact)) >= cloud);
        if (!keep) return false;
        if (savedSince) fs_.dropCopiesKeptForTheDownload(row.cloudId);
        // The cloud's text the download waits for is not here: the save goes up once that text is kept beside it.
        if (!fs_.keepTextNotTakenBeside(item->filePath, row.cloudId)) {
            store().set_needsSync(true);
            return true;
        }
        StoreBatch batch(store());
        if (changedSinceTheSaveWasWeighed(row, item, exact, savedSince)) return true;
        db().addCloudAction3(item->filePath, false, CLOUD_ACTION_LOCAL_UPDATED, -1, row.cloudId, true);
        if (cloud != -1) fs_._decided.keepEditOver(row.cloudId, cloud);
        takeCloudIdentity(*item, row);
        fs_._queues.pushToUploadQueues(item);
        return true;
    }

    // Changed meanwhile; the next session sees the new state.
    bool changedSinceTheSaveWasWeighed(const CloudFileRecord& row, const FileSystemItemDataPtr& item,
                                       std::int64_t exact, bool savedSince) {
        return fs_.quietNanos(item->filePath) != exact ||
               fs_.savedSinceDownloadDecided(item->filePath, row.cloudId, true) != savedSince ||
               db().getLastCloudActionAction2(item->filePath, true) != CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED;
    }

    // An older save gives way as decided; the download may replace the document only as it is now.
    void downloadItAsDecided(const CloudFileRecord& row, const FileSystemItemDataPtr& item, std::int64_t exact) {
        auto entry = transfer::makeEntry(row.cloudTimestamp.value_or(-1), FileSystemNativeExtensions::secondsOf(exact),
                                         false, item->filePath, row.cloudId);
        entry->modifiedNanos = exact;
        fs_._queues.pushToDownloadQueue(entry);
    }

    // A cloud folder waiting for its download whose place holds a folder (the coach made one of its name since): that
    // folder is the cloud folder, in step with it.
    void takeAFolderMadeHereForTheCloudFolderWaitingToComeDown(const CloudFileRecord& row) {
        StoreBatch batch(store());
        const auto rows = db().getCloudActions2(row.filePath, true);
        if (rows.empty() || !rows.back().folder || rows.back().cloudId != row.cloudId ||
            rows.back().action != CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED || !store().doesFolderExist(row.filePath))
            return; // changed meanwhile; the next session sees the new state
        db().addCloudAction3(row.filePath, true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED,
                             rows.back().timestamp.value_or(-1), row.cloudId, true);
    }

    // ---- A row in step with the cloud at its last sync. The rules in their order; the first that rules decides.
    void inStep(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
        if (onlyLogARowNotHereOrNotInTheCloud(row, item)) return;
        if (item->folder) return;   // a folder's time says nothing of its documents
        const std::int64_t exact = fs_.quietNanos(item->filePath);
        if (leaveItWhenUnchangedOnDiskSinceTheSync(row, exact)) return;
        sendAnEditOnDiskUp(row, item);
        FileSystem::log(DB_SYNCED, row.filePath, true, item.get());
    }

    // Nothing here to weigh against the cloud.
    static bool onlyLogARowNotHereOrNotInTheCloud(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
        if (item && row.cloudId != -1) return false;
        FileSystem::log(DB_SYNCED, row.filePath, item != nullptr, item.get());
        return true;
    }

    // Not on disk, or the file still carries, to the nanosecond, the cloud time it got at its last sync: nothing
    // changed on disk.
    static bool leaveItWhenUnchangedOnDiskSinceTheSync(const CloudFileRecord& row, std::int64_t exact) {
        return exact == -1 || (FileSystemNativeExtensions::isWholeSecond(exact) &&
                               FileSystemNativeExtensions::secondsOf(exact) == row.cloudTimestamp.value_or(-1));
    }

    // Changed on disk since its sync: an edit, to go up over the cloud's item, unless deleted (or otherwise changed)
    // here since the row was read, which change stands.
    void sendAnEditOnDiskUp(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
        StoreBatch batch(store());
        const auto journalPath = db().getFileByCloudId(row.folder, row.cloudId, true);
        if (!journalPath || !isSyncedAction(db().getLastCloudActionAction2(*journalPath, true))) return;
        db().addCloudAction3(*journalPath, item->folder, CLOUD_ACTION_LOCAL_UPDATED, row.cloudTimestamp.value_or(-1),
                             row.cloudId, true);
        // Kept over the cloud's change the row was in step with: listed again before the upload, it is no newer text.
        if (row.cloudTimestamp) fs_._decided.keepEditOver(row.cloudId, *row.cloudTimestamp);
        takeCloudIdentity(*item, row);
        fs_._queues.pushToUploadQueues(item);
    }

    // ---- A local item the journal does not know, looked at again under the lock: a row another thread wrote since
    // the first look is not overwritten. The rules in their order; the first that rules decides.
    bool localItemUnknownHere(const FileSystemItemDataPtr& item) {
        const std::string& path = item->filePath;
        FileSystem::log(FS + "local: ", path, true, item.get());
        StoreBatch batch(store());
        const auto action = db().getLastCloudActionAction2(path, true);
        if (leaveItWhenJournalledOrGoneSinceTheFirstLook(path, action)) return false;
        const std::int64_t cloudId = db().getLastCloudActionCloudId2(path, true);
        if (takeAFolderDeletedHereThatStandsAgainForItsCloudFolder(item, action, cloudId)) return false;
        if (takeAFolderMovedAndDeletedHereThatStandsAgainAtItsCloudPlaceForItsCloudFolder(item, action)) return false;
        if (sendADocumentDeletedAndWrittenAgainAsAChangeOfItsCloudDocument(item, action, cloudId)) return false;
        journalItAsNewAndSendItUp(item);
        return true;
    }

    // Journalled by another thread since the walk's first look, or gone from disk: not the walk's to journal.
    bool leaveItWhenJournalledOrGoneSinceTheFirstLook(const std::string& path,
                                                      const std::optional<FileSystemCloudAction>& action) {
        return !((!action || *action == CLOUD_ACTION_LOCAL_DELETED) && store().doesItemExist(path));
    }

    // A folder deleted here stands again (a download restored something the cloud added in it): it is that cloud
    // folder again, not a new one beside it.
    bool takeAFolderDeletedHereThatStandsAgainForItsCloudFolder(const FileSystemItemDataPtr& item,
                                                                const std::optional<FileSystemCloudAction>& action,
                                                                std::int64_t cloudId) {
        if (!item->folder || !action || cloudId == -1) return false;
        db().addCloudAction3(item->filePath, true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED,
                             db().getLastCloudActionTimestamp2(item->filePath, true), cloudId, true);
        return true;
    }

    // The same for a folder moved here and then deleted, standing again at its cloud place: the deletion under its
    // new name goes, with the removal it queued, and so do the rows it left there for items not on disk (downloads
    // pending then): the cloud still has them here.
    bool takeAFolderMovedAndDeletedHereThatStandsAgainAtItsCloudPlaceForItsCloudFolder(
        const FileSystemItemDataPtr& item, const std::optional<FileSystemCloudAction>& action) {
        if (!item->folder || action) return false;
        const std::string& path = item->filePath;
        const auto moved = db().getFileByMovedFromOrigin(path, true);
        if (!moved) return false;
        const auto rows = db().getCloudActions2(*moved, true);
        if (rows.empty() || !rows.back().folder || rows.back().action != CLOUD_ACTION_LOCAL_DELETED ||
            rows.back().cloudId == -1)
            return false;
        const auto deleted = rows.back();
        for (const auto& under : db().getFilesFromFilePath(*moved, true)) {
            const auto left = db().getCloudActions2(under, true);
            if (under == *moved ||
                (!left.empty() && left.back().action != CLOUD_ACTION_LOCAL_DELETED && !store().doesItemExist(under)))
                db().removeCloudAction2(under, false, true);
        }
        db().addCloudAction3(path, true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED,
                             deleted.timestamp.value_or(-1), deleted.cloudId, true);
        return true;
    }

    // Deleted here and written again under its name before the removal reached the cloud: it takes the place of that
    // cloud document, uploaded as a change, instead of standing beside it as a second one.
    bool sendADocumentDeletedAndWrittenAgainAsAChangeOfItsCloudDocument(
        const FileSystemItemDataPtr& item, const std::optional<FileSystemCloudAction>& action, std::int64_t cloudId) {
        if (item->folder || !action || cloudId == -1) return false;
        const std::string& path = item->filePath;
        item->type = FileSystemItemDataType::LOCAL_CLOUD;
        item->cloudId = cloudId;
        item->cloudTimestamp = db().getLastCloudActionTimestamp2(path, true);
        db().addCloudAction3(path, false, CLOUD_ACTION_LOCAL_UPDATED, -1, cloudId, true);
        if (fs_._loop.cloudEnabled()) fs_._queues.pushToUploadQueues(item);
        return true;
    }

    // New here: its row alone, and an upload as a new item when the cloud is in use.
    void journalItAsNewAndSendItUp(const FileSystemItemDataPtr& item) {
        db().addCloudAction3(item->filePath, item->folder, CLOUD_ACTION_LOCAL_UPDATED, -1, -1, true);
        if (fs_._loop.cloudEnabled()) fs_._queues.pushToUploadQueues(item);
    }

    FileSystem& fs_;
};

} // namespace reconcile

// ---- journal reconciliation

void FileSystem::updateCloudActionsByDatabase() {
    const double start = timerSeconds();
    const auto where = here("FileSystem", "updateCloudActionsByDatabase");
    trace(where, DB + "init");
    if (_loop.cancelled()) return;
    std::unordered_map<std::string, FileSystemItemDataPtr> items;
    if (_localRootFolderItemData) getItemDataMap(items);
    reconcile::Reconciliation rules(*this);
    for (const CloudFileRecord& row : database()->getFiles()) {
        if (_loop.cancelled()) return;
        const auto found = items.find(row.filePath);
        const FileSystemItemDataPtr item = found == items.end() ? nullptr : found->second;
        rules.journalRow(row, item);
    }
    std::ostringstream elapsed;
    elapsed << timerSeconds() - start;
    trace(where, DB + "done: " + elapsed.str());
}

void FileSystem::applyRowAction(const CloudFileRecord& row, const FileSystemItemDataPtr& item) {
    reconcile::Reconciliation(*this).byItsAction(row, item);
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
    reconcile::Reconciliation rules(*this);
    const auto walk = [&](const auto& self, const FileSystemItemDataPtr& item) -> void {
        if (_loop.cancelled() || !item) return;
        const auto action = database()->getLastCloudActionAction2(item->filePath);
        if (item->type != FileSystemItemDataType::ROOT && (!action || *action == CLOUD_ACTION_LOCAL_DELETED)) {
            if (!rules.unknownHere(item)) held.reset();
            else if (!held) held.emplace(*_fileSystem, *database());
            else if (++held->rows == kRowsHeld) held.reset();
        }
        if (const auto children = item->get_children()) {
            for (const auto& child : *children) self(self, child);
        }
    };
    walk(walk, root);
}

void FileSystem::determineUploadActions() { _queues.completeUploads(cloudParents()); }

transfer::CloudParents FileSystem::cloudParents() {
    return {.known = [this](const std::string& path) { return getCloudItem(path) != nullptr; },
            .timestamp = [this](const std::string& path) { return quietTimestamp(path); },
            .cancelled = [this] { return _loop.cancelled(); }};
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
    if (_loop.cancelled() || !_localRootFolderItemData) return;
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
        if (_loop.cancelled() || withoutRows.empty()) break;
        std::optional<std::string> text;
        const auto keep = [&text](const std::optional<std::string>& received) { text = received; };
        if (_fileSystem->get_cloudParentFolder() == "Drills")
            _fileSystem->getCloudDrillXMLBlocked2(entry->filePath, entry->cloudId, keep);
        else
            _fileSystem->getCloudSessionXMLBlocked2(entry->filePath, entry->cloudId, keep);
        // Not at hand now: the download asks again, and the copy here is weighed again in the next session.
        if (!text) continue;
        _joins.fetched(entry->cloudId, *text);
        const auto same = withoutRows.find(textDigest(*text));
        if (same == withoutRows.end()) continue;
        _joins.joined(entry->cloudId, same->second);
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
        if (goes) _joins.folderGoes(folder->filePath);
        return goes;
    };
    prune(_localRootFolderItemData);
}

void FileSystem::removeJoinedCopy(const Entry& entry, const std::string& text) {
    const auto copy = _joins.takeCopy(entry->cloudId);
    if (!copy) return;
    const std::string& path = *copy;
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
    for (const auto& path : _joins.takeFolders()) {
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
}

} // namespace utils
