#include "sync/FileSystem.h"

#include "documents/FileSystemNativeExtensions.h"
#include "platform/AtomicFile.h"
#include "utils/Trace.h"

#include <algorithm>
#include <exception>
#include <iterator>

namespace utils {

void FileSystem::moveLocalQueue(int index) {
    const auto& items = _moves.moveLocalItems();
    if (index < 0 || std::size_t(index) >= items.size()) return;
    const LocalMoveCloudItemPtr item = items[std::size_t(index)];
    bool moved = false;
    {
        StoreBatch batch(*_fileSystem);
        const auto journalPath = database()->getFileByCloudId(item->folder, item->cloudId, true);
        if (!journalPath) return;
        // Gone here since the move was decided (the coach deleted it, or its folder): nothing is left to move. A
        // deletion the decisions already put at the cloud's place carries the cloud's time of a text never kept here
        // (taken as moved, a synced row stood there for nothing): it goes, and the next session decides the cloud's
        // document afresh. Any other row stays for the next session as it is.
        if (!_fileSystem->doesItemExist(*journalPath)) {
            const bool forgotten =
                !item->folder && *journalPath == item->filePath &&
                database()->getLastCloudActionAction2(*journalPath, true) ==
                    FileSystemCloudAction::CLOUD_ACTION_LOCAL_DELETED &&
                database()->removeCloudAction2(*journalPath, false, true);
            _log("CV2: MOVE LOCAL QUEUE: gone here since the move was decided", *journalPath, forgotten,
                 forgotten ? ", its deletion's row forgotten" : "");
            return;
        }
        item->localFilePath = *journalPath;
        // Into a cloud folder at the very place this folder holds here (one made there that it was renamed onto): no
        // folder goes inside itself. It steps aside under a temporary name, keeping its sync time; the follow-up
        // session, deciding the reply again, brings the cloud's folder down at the place left and moves it in there.
        if (item->folder && item->filePath.starts_with(*journalPath + "/")) {
            MoveHash hash;
            const std::string aside = createMoveHash(hash, *journalPath);
            const std::int64_t synced = database()->getLastCloudActionTimestamp2(*journalPath, true);
            const bool away = _fileSystem->cloudLocalRenameAndMoveItem(
                *journalPath, aside, true, item->cloudId, synced != -1 ? synced : item->cloudTimestamp, false);
            if (away) database()->dispatchRemove(*journalPath);
            _log("CV2: MOVE LOCAL QUEUE: into a folder at its own place here, aside first", *journalPath, away,
                 " -> " + aside);
            return;
        }
        // The cloud's time of a moved document may also cover an edit made there before the move: the document
        // keeps the time it was last synced at, so the next fetch sees the cloud's newer time and downloads it.
        std::int64_t stamp = item->cloudTimestamp;
        if (!item->folder && !item->keepsLocalEdit) {
            const std::int64_t synced = database()->getLastCloudActionTimestamp2(*journalPath, true);
            if (synced != -1) stamp = synced;
        }
        // Renamed here since the move was decided, before the rename went up: the move takes the session back to the
        // cloud's name and drops the rename, but not the name the rename wrote into its text (keeping the file's
        // time). That text goes up as an edit, as after a rename back here.
        bool nameWrittenHere = false;
        if (!item->folder && !item->keepsLocalEdit && journalPath->ends_with(".ses") &&
            getItemName(*journalPath) != getItemName(item->filePath)) {
            const auto rows = database()->getCloudActions2(*journalPath, true);
            nameWrittenHere = !rows.empty() && rows.back().filePathMovedFrom &&
                              getItemName(*rows.back().filePathMovedFrom) != getItemName(*journalPath);
        }
        for (int attempt = 0; attempt < 10; ++attempt) {
            moved = _fileSystem->cloudLocalRenameAndMoveItem(item->localFilePath, item->filePath, item->folder,
                                                             item->cloudId, stamp, false);
            if (moved) {
                // Edited here after the cloud's text: the cloud's copy at its move time is what the edit replaces,
                // and the edit (its time untouched) goes up in a later session.
                if (item->keepsLocalEdit)
                    database()->addCloudAction3(item->filePath, false,
                                                FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED,
                                                item->cloudTimestamp, item->cloudId, true);
                if (nameWrittenHere)
                    database()->addCloudAction3(item->filePath, false, FileSystemCloudAction::CLOUD_ACTION_LOCAL_UPDATED,
                                                stamp, item->cloudId, true);
                database()->dispatchRemove(item->localFilePath);
                break;
            }
            // Only an item standing at the destination is worth moving away; any other failure would repeat.
            if (!_fileSystem->doesItemExist(item->filePath)) break;
            if (attempt == 0 && item->folder && takeInArrivals(item->localFilePath, item->filePath)) continue;
            try {
                const auto waiting = downloadsWaitingBelow(item->filePath);
                const std::string away = moveAway(item->filePath, attempt, true, "alternative");
                keepWaitingDownloads(waiting, item->filePath, away);
                database()->dispatchRemove(item->filePath);
                dispatchParentsUpdate(away);
            } catch (const std::exception& e) {
                trace(here("FileSystem", "moveLocalQueue"), e.what());
            }
        }
    }
    // Looking the destination up may list a cloud folder: never while the store waits on this step.
    if (moved) dispatchParentsUpload(getCloudItem(item->filePath));
}

// A folder standing at `path` that the cloud does not hold (made here for cloud items that came down below the
// cloud's folder moving there from `from` before that move, or the coach's own not up yet) has no cloud items of
// its own: those that came down into it belong to the arriving folder and go into it first, so they arrive with it
// rather than stepping aside with what stood there (under a temporary name the cloud never held them at). True when
// the folder is then gone, leaving the place free. Called with the store's batch lock held.
bool FileSystem::takeInArrivals(const std::string& from, const std::string& path) {
    if (!_fileSystem->doesFolderExist(path)) return false;
    const auto own = database()->getCloudActions2(path, true);
    if (!own.empty() && own.back().cloudId != -1) return false;
    const std::string prefix = path + "/";
    bool tookAny = false;
    for (const auto& child : database()->getFilesFromFilePath(path, true)) {
        if (child == path || child.find('/', prefix.size()) != std::string::npos) continue;
        const auto rows = database()->getCloudActions2(child, true);
        if (rows.empty()) continue;
        const auto& row = rows.back();
        const std::string into = from + "/" + child.substr(prefix.size());
        if (row.cloudId == -1 ||
            row.action != FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED ||
            row.filePathMovedFrom || row.filePathMovedFromOrigin || !_fileSystem->doesItemExist(child) ||
            _fileSystem->doesItemExist(into))
            continue;
        const bool taken = _fileSystem->cloudLocalRenameAndMoveItem(child, into, row.folder, row.cloudId,
                                                                    row.timestamp.value_or(-1), false);
        if (taken) database()->dispatchRemove(child);
        tookAny = tookAny || taken;
        _log("CV2: MOVE LOCAL QUEUE: came down for the folder arriving, goes into it first", child, taken,
             " -> " + into);
    }
    // Only a folder left empty by that, the journal knowing nothing at or below it, goes (an empty one of the coach's
    // own made since the listing stays theirs); anything else steps aside as it stands.
    if (!tookAny || !own.empty() || !database()->getFilesFromFilePath(path, true).empty() ||
        !_fileSystem->removeCloudLocal(path))
        return false;
    database()->dispatchRemove(path);
    return true;
}

// The rows below a path of cloud items decided to come down and not here yet: they name the cloud's place, which
// the cloud item moving to that path brings, whatever stands there now. Called with the store's batch lock held.
std::vector<CloudActionRecord> FileSystem::downloadsWaitingBelow(const std::string& path) {
    std::vector<CloudActionRecord> waiting;
    for (const auto& child : database()->getFilesFromFilePath(path, true)) {
        if (child == path || _fileSystem->doesItemExist(child)) continue;
        const auto rows = database()->getCloudActions2(child, true);
        if (!rows.empty() && rows.back().cloudId != -1 &&
            rows.back().action == FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED)
            waiting.push_back(rows.back());
    }
    return waiting;
}

// What stood at `path` stepped aside to `away` with every row below it: the waiting downloads go back to the place
// they name, or the next session finds them neither here nor in the cloud at `away` and forgets them.
void FileSystem::keepWaitingDownloads(const std::vector<CloudActionRecord>& waiting, const std::string& path,
                                      const std::string& away) {
    for (const auto& row : waiting) {
        const std::string carried = away + row.filePath.substr(path.size());
        const bool kept = database()->addCloudAction2(row.filePath, row.folder, row.action, row.filePathMovedFrom,
                                                      row.timestamp.value_or(-1), row.cloudId, true) &&
                          (!row.filePathMovedFromOrigin ||
                           database()->setCloudActionMovedFromOrigin2(row.filePath, row.filePathMovedFrom,
                                                                      row.filePathMovedFromOrigin, true)) &&
                          database()->removeCloudAction2(carried, row.folder, true);
        _log("CV2: MOVE LOCAL QUEUE: a download waiting below stays", row.filePath, kept, ", not at " + carried);
    }
}

void FileSystem::moveLocalQueueEnd() { notice("Cloud: Finished local moving"); }

void FileSystem::removeLocalQueue(int index) {
    const auto& removals = _queues.localRemovals();
    if (index < 0 || std::size_t(index) >= removals.size()) return;
    const Entry entry = removals[std::size_t(index)];
    const auto journal = database();
    // Paths that could not be deleted and were recorded again, announced once the store is free.
    std::vector<std::string> kept;
    const auto keep = [&](const std::string& path, bool folder) {
        if (!journal->addCloudAction2(path, folder, FileSystemCloudAction::CLOUD_ACTION_LOCAL_UPDATED, std::nullopt, -1,
                                      -1, true))
            _log("removeLocalQueue(): addCloudAction2(): file: failed: ", path, false, "");
        kept.push_back(path);
    };
    // What the removal takes of a document: the bytes the decision saw, also in the moment it goes.
    const auto asDecided = [&](const std::string& full) {
        const auto digest = journal->getTextDigest(entry->cloudId, true);
        if (entry->modifiedNanos != -1 &&
            FileSystemNativeExtensions::getModificationNanosQuiet(full) != entry->modifiedNanos)
            return false;
        if (!digest) return true;
        const auto held = readFile(full);
        return held && textDigest(*held) == *digest;
    };
    // A document going with its folder, its own deletion in no reply yet: only as this device last had it in step,
    // its file carrying that sync's time. A save since the session listed it, not journalled yet, stays (and the
    // folders holding it), to go up as a new one.
    const auto asLastHere = [&](const std::string& path, const std::string& full) {
        if (!isSyncedAction(journal->getLastCloudActionAction2(path, true))) return true;
        const std::int64_t exact = FileSystemNativeExtensions::getModificationNanosQuiet(full);
        return exact == -1 ||
               (FileSystemNativeExtensions::isWholeSecond(exact) &&
                FileSystemNativeExtensions::secondsOf(exact) == journal->getLastCloudActionTimestamp2(path, true));
    };
    // Documents a writer holds open (an editor saving in place would write into a file removed): they stay with
    // their rows and folders, and a later session decides again, over the save or with the file closed unchanged.
    std::vector<std::string> heldOpen;
    const auto holdsHeldOpen = [&](const std::string& folder) {
        return std::any_of(heldOpen.begin(), heldOpen.end(),
                           [&](const std::string& held) { return held.starts_with(folder + "/"); });
    };
    const auto remove = [&](const std::string& path, bool folder) {
        if (folder && holdsHeldOpen(path)) {
            _log("removeLocalQueue(): holds a document open for writing: left for a later session", path, false, "");
            return;
        }
        // Asked once the document is aside, so a writer that opened it before cannot slip past the look.
        bool held = false;
        const auto notHeld = [&](const std::string& full) {
            held = platform::openForWriting(full);
            return !held;
        };
        FileSystemInterface::RemovalCheck check;
        if (path == entry->filePath && !folder)
            check = [&](const std::string& full) { return notHeld(full) && asDecided(full); };
        else if (!folder)
            check = [&](const std::string& full) { return notHeld(full) && asLastHere(path, full); };
        if (_fileSystem->removeCloudLocal(path, check)) {
            journal->dispatchRemove(path);
            return;
        }
        if (held) {
            _log("removeLocalQueue(): open for writing: left for a later session", path, false, "");
            heldOpen.push_back(path);
            return;
        }
        // Deleted here as well since the session's scan listed it: gone on both sides, so its row goes too. Recorded
        // as a local change, the row would stay for ever with nothing to upload.
        if (!_fileSystem->doesItemExist(path)) {
            if (!journal->removeCloudAction2(path, folder, true))
                _log("removeLocalQueue(): removeCloudAction2(): failed: ", path, false, "");
            return;
        }
        keep(path, folder);
    };
    {
        StoreBatch batch(*_fileSystem);
        const auto journalPath = journal->getFileByCloudId(entry->folder, entry->cloudId, true);
        if (!journalPath) return;
        entry->filePath = *journalPath;
        const std::string& path = *journalPath;
        // Changed since the cloud's deletion was noticed: keep it.
        if (journal->getLastCloudActionAction2(path, true) != FileSystemCloudAction::CLOUD_ACTION_CLOUD_DELETED) return;
        auto below = journal->getFilesFromFilePath(path, true);
        // Items moved in here from elsewhere (and what they hold): the cloud's removal of the folder did not take
        // them, and their own change (a move or removal the cloud has not seen yet) still stands.
        std::vector<std::string> movedIn;
        for (const auto& child : below) {
            const auto rows = journal->getCloudActions2(child, true);
            const auto origin = rows.empty() ? std::nullopt : rows.back().filePathMovedFromOrigin;
            if (child != path && origin && *origin != path && !origin->starts_with(path + "/")) movedIn.push_back(child);
        }
        const auto isMovedIn = [&](const std::string& child) {
            return std::any_of(movedIn.begin(), movedIn.end(),
                               [&](const std::string& m) { return child == m || child.starts_with(m + "/"); });
        };
        std::reverse(below.begin(), below.end());
        for (const auto& child : below) {
            if (child == path || isMovedIn(child)) continue;
            const auto action = journal->getLastCloudActionAction2(child, true);
            if (action && *action != FileSystemCloudAction::CLOUD_ACTION_LOCAL_UPDATED)
                remove(child, _fileSystem->doesFolderExist(child));
        }
        // Saved here since the cloud's deletion was decided, before the store journalled the save: kept, to go up
        // again as a new item, as an edit made before the deletion is.
        const bool savedSince = !entry->folder &&
                                ((entry->modifiedNanos != -1 && quietNanos(path) != entry->modifiedNanos) ||
                                 savedSinceDownloadDecided(path, entry->cloudId, true));
        if (savedSince) {
            _log("removeLocalQueue(): saved here since the deletion was decided: kept", path, true, "");
            keep(path, false);
        } else if (!entry->folder || keepMovedInDeletions(path)) {
            remove(path, entry->folder);
        }
    }
    for (const auto& path : kept) dispatchParentsUpload(getCloudItem(path));
}

void FileSystem::removeLocalQueueEnd() {
    _queues.lastRemovalFolder().end([this](const auto& left) { dispatchParentsUpload(left); });
    notice("Cloud: Finished removing locally");
}

} // namespace utils
