#include "sync/FileSystem.h"

#include "platform/Numbers.h"
#include "documents/FileSystemNativeExtensions.h"
#include "documentstore/StandardFileSystem.h"
#include "utils/Trace.h"

#include <algorithm>
#include <stdexcept>

namespace utils {

using P = std::optional<std::string>;

namespace {

// A move to a full item path that never replaces what stands there, with the store's journal bookkeeping.
bool moveTo(FileSystemInterface& store, const std::string& from, const std::string& to, bool batched) {
    auto* standard = dynamic_cast<StandardFileSystem*>(&store);
    return standard && standard->moveItemTo(from, to, batched);
}

} // namespace

namespace cloudmoves {

// A failed cloud move: only a refusal by the service undoes the local move; without an answer the move stays
// pending for the retry. Either way the session ends.
void moveFailed(FileSystem& engine, const CloudMoveActionPtr& action) {
    if (engine._moves.moveRefused()) {
        engine.refused("MOVE " + action->filePathMovedFromOrigin.value_or("") + " to " + action->filePath);
        engine.moveBack(action);
    }
    engine.endSession(false);
}

} // namespace cloudmoves

namespace {

// What the reply says the journal row held: its move origin, its moved-from path and its path.
struct RowPaths {
    P origin, previous, current;
};

void forget(FileSystem& engine, const RowPaths& paths) {
    for (const P* path : {&paths.origin, &paths.previous, &paths.current})
        if (*path) engine.removeCloudItem(**path);
}

// REMOVE for the moved-from path, then for the origin when it is another path.
void raiseRemovals(FileSystem& engine, const P& origin, const P& previous) {
    const auto database = engine.database();
    if (previous) database->dispatchRemove(*previous);
    if (origin != previous && origin) database->dispatchRemove(*origin);
}

void announce(FileSystem& engine, const P& path) {
    if (path) engine.dispatchParentsUpload(engine.getCloudItem(path));
}

} // namespace

namespace cloudmoves {

// The time the cloud gave a folder's move, which its journal row holds once the move is accepted.
void noteOwnFolderMove(FileSystem& engine, const CloudMoveActionPtr& action) {
    if (!action->folder) return;
    const auto database = engine.database();
    if (const auto path = database->getFileByCloudId(true, action->cloudId))
        engine._moves.ownFolderMoved(action->cloudId, database->getLastCloudActionTimestamp2(*path));
}

} // namespace cloudmoves

namespace {

// A document moved back here to where the cloud held it while its move was on its way: the journal dropped the move's
// marks as it came home, and the cloud now holds it where the move took it. The move back still has to go up; without
// the marks the next listing would take the cloud's place for a move there and undo the coach's.
void keepMoveBackPending(FileSystem& engine, const CloudMoveActionPtr& action) {
    const auto& origin = action->filePathMovedFromOrigin;
    if (action->folder || action->temporary || !origin || *origin == action->filePath) return;
    StoreBatch batch(*engine.store());
    const auto database = engine.database();
    if (database->getFileByCloudId(false, action->cloudId, true) != origin) return;
    const auto rows = database->getCloudActions2(*origin, true);
    if (rows.empty() || rows.back().filePathMovedFrom || rows.back().filePathMovedFromOrigin) return;
    if (!database->setCloudActionMovedFromOrigin2(*origin, action->filePath, action->filePath, true))
        FileSystem::_log("CV2: MOVED BACK WHILE ITS MOVE WENT UP: keeping the move back failed", origin, false, "");
}

// The completion of a cloud move: its log line; on success the cached cloud items of the row's paths are dropped,
// the old places removed from the file lists and the new one announced with its folders.
void completeMove(FileSystem& engine, const char* label, const CloudMoveActionPtr& action, const RowPaths& paths,
                  bool success, const P& announced) {
    FileSystem::_log(label, action->filePathMovedFromOrigin, success, "");
    if (!success) return cloudmoves::moveFailed(engine, action);
    keepMoveBackPending(engine, action);
    cloudmoves::noteOwnFolderMove(engine, action);
    forget(engine, paths);
    raiseRemovals(engine, paths.origin, paths.previous);
    announce(engine, announced);
}

} // namespace

void FileSystem::moveQueue(int index) {
    const auto& actions = _moves.moveActions();
    if (index < 0 || std::size_t(index) >= actions.size()) return;
    const CloudMoveActionPtr action = actions[std::size_t(index)];
    const std::string& destination = action->filePath;
    const std::string origin = action->filePathMovedFromOrigin.value_or(destination);
    const bool renamed = getItemName(destination) != getItemName(origin);
    const bool moved = getPathToItem(destination) != getPathToItem(origin);
    const bool drill = destination.ends_with(".drl");
    if (!action->folder && !drill && !destination.ends_with(".ses")) {
        _moves.moveMissing();
        return;
    }
    if (!renamed && !moved) return;
    // The cloud holds the destination folder inside the item itself: it refuses such a move, so it is undone here and
    // the cloud's nesting is followed.
    if (_moves.intoItselfInTheCloud(*action)) {
        moveBack(action);
        return;
    }

    if (!action->folder && renamed && !takeNewerCloudText(action, origin)) {
        if (!_loop.cancelled()) endSession(false);
        return;
    }

    // The folder that now holds the item locally must have a cloud item; an item unknown to the journal is skipped.
    std::int64_t parentId = -1;
    if (moved) {
        const auto path = database()->getFileByCloudId(action->folder, action->cloudId);
        const auto parent = path && !path->empty() ? getCloudItem(getParentFilePath(path)) : nullptr;
        parentId = parent ? folderInStep(getPathToItem(*path), parent->cloudId) : -1;
        // A folder moved into a new one of its own old name: that name is still the moved folder's in the cloud,
        // and the move waits for the new folder to go up.
        if (parentId == -1 || parentId == action->cloudId) {
            _moves.moveMissing();
            return;
        }
    }
    // Moved or renamed again here since the session planned this: the plan is stale. Sent, it would undo the later
    // move once the cloud's answer came back, and a rename would take the text from the new place, which may be
    // older than the cloud's, past the check above. The next session plans from where the document stands.
    if (!action->folder && !action->temporary && database()->getFileByCloudId(false, action->cloudId) != destination) {
        _log("CV2: MOVED AGAIN HERE SINCE THE SESSION PLANNED IT", destination, false, "");
        endSession(false);
        return;
    }
    // Another item of the same kind, one this session does not move away, stands at the new path in the cloud (made
    // or moved there by the other device since this one last looked, or one whose removal the cloud refused before
    // a folder here took its name): the cloud would take the move and hold both under one name. The pair is parted
    // first, as the fetch parts one (the later item takes a copy name, in the cloud and here), and the move waits
    // for the follow-up. Documents wait for the moves, so a move that only waited would wait for good.
    {
        const auto other = anotherItemStandsThereInTheCloud(*action);
        // A listing that failed has ended the session.
        if (_loop.cancelled()) return;
        if (other) {
            _log("CV2: MOVE CLOUD QUEUE: ANOTHER ITEM STANDS THERE IN THE CLOUD", destination, false, "");
            IncrementalCloudItem there;
            there.filePath = destination;
            there.folder = action->folder;
            there.cloudId = other->cloudId;
            there.cloudTimestamp = other->cloudTimestamp;
            there.timestamp = other->cloudTimestamp;
            const NamePair parted = partNamePair(there, {}, moved);
            if (parted == NamePair::FAILED || _loop.cancelled()) return;
            if (parted == NamePair::PARTED) {
                _moves.moveMissing();
                return;
            }
        }
    }
    using Completion = void (FileSystem::*)(const CloudMoveActionPtr&, const P&, const P&, const P&, bool);
    const auto completion = [this, action](Completion member) {
        return [this, action, member](const RemoteFileSystem::MoveResult& r) {
            _moves.answered(r.refused);
            (this->*member)(action, r.movedFromOrigin, r.movedFrom, r.filePath, r.succeeded);
        };
    };
    const auto renamedDocument = [this, action, moved](bool isDrill) {
        return [this, action, moved, isDrill](const RemoteFileSystem::MoveResult& r) {
            _moves.answered(r.refused);
            // The text the rename sent is in step: the cloud's next listing shows it at the rename's time.
            if (r.succeeded && r.textSent) _decided.syncedText(action->cloudId, textDigest(*r.textSent));
            // Unanswered, the cloud may hold it all the same: this device's own text, no change made there.
            else if (r.textSent) _decided.sentWithoutAnswer(action->cloudId, textDigest(*r.textSent));
            if (isDrill) drillRenamed(action, moved, r.movedFromOrigin, r.movedFrom, r.filePath, r.succeeded);
            else sessionRenamed(action, moved, r.movedFromOrigin, r.movedFrom, r.filePath, r.succeeded);
        };
    };
    const std::int64_t id = action->cloudId;
    const bool temporary = action->temporary;
    FileSystemInterface& store = *_fileSystem;
    bool sent = false;
    if (action->folder) {
        if (renamed && moved)
            sent = store.moveRenameCloudFolderBlocked(id, destination, parentId, temporary,
                                                      completion(&FileSystem::folderMovedAndRenamed));
        else if (renamed)
            sent = store.renameCloudFolderBlocked(id, destination, temporary, completion(&FileSystem::folderRenamed));
        else
            sent = store.moveCloudFolderBlocked(id, destination, parentId, temporary,
                                                completion(&FileSystem::folderMoved));
    } else if (renamed) {
        // Read from where the plan saw it, under the store's lock: a move here after the check above still stops it.
        const auto standsAt = temporary ? std::nullopt : std::optional<std::string>(destination);
        sent = drill ? store.renameCloudDrillBlocked(id, destination, parentId, temporary, standsAt, renamedDocument(true))
                     : store.renameCloudSessionBlocked(id, destination, parentId, temporary, standsAt,
                                                       renamedDocument(false));
    } else {
        sent = drill ? store.moveCloudDrillBlocked(id, destination, parentId, temporary,
                                                   completion(&FileSystem::drillMoved))
                     : store.moveCloudSessionBlocked(id, destination, parentId, temporary,
                                                     completion(&FileSystem::sessionMoved));
    }
    // A completion that failed has ended the session already.
    if (!sent && !_loop.cancelled()) endSession(false);
}

FileSystemItemDataPtr FileSystem::anotherItemStandsThereInTheCloud(const CloudMoveAction& move) {
    const auto there = getCloudItem(move.filePath);
    if (!there || there->folder != move.folder || there->cloudId == -1 || there->cloudId == move.cloudId)
        return nullptr;
    // Known here, it is this device's to part from (deleted here, its removal goes up; or a pair already decided).
    if (database()->getLastCloudActionByCloudId(move.folder, there->cloudId)) return nullptr;
    const auto& moves = _moves.moveActions();
    const bool movedAway = std::any_of(moves.begin(), moves.end(), [&](const auto& other) {
        return other && other->folder == move.folder && other->cloudId == there->cloudId;
    });
    return movedAway ? nullptr : there;
}

void FileSystem::moveQueueEnd() { notice("Cloud: Finished moving"); }

void FileSystem::findCyclicMoves() {
    _moves.clearCyclicMoves();
    // A cycle needs a folder the cloud moved that was not moved here: without one, nothing to look up.
    const auto& localMoves = _moves.moveLocalItems();
    const bool cloudMovedFolders = std::any_of(localMoves.begin(), localMoves.end(),
                                               [](const auto& local) { return local && local->folder; });
    if (!cloudMovedFolders) return;
    for (const auto& move : _moves.moveActions()) {
        if (_loop.cancelled()) return;
        if (move && move->folder && closesACycle(*move)) {
            logCloudMoveAction("CV2: MOVE CLOUD QUEUE: INTO ITSELF IN THE CLOUD: ", move->filePath, true, move.get());
            _moves.closesACycle(move->cloudId);
        }
    }
}

bool FileSystem::closesACycle(const CloudMoveAction& move) {
    const auto parent = getParentFilePath(move.filePath);
    if (!parent || parent->empty()) return false;
    // The cloud's folders from the one the move lands in up to the root: the moved folder among them.
    std::optional<std::string> at = _moves.cloudPathOfLocalFolder(*parent);
    while (at && !at->empty()) {
        const auto item = getCloudItem(at);
        if (_loop.cancelled()) return false;
        if (item && item->folder && item->cloudId == move.cloudId) return true;
        at = getParentFilePath(at);
    }
    return false;
}

bool FileSystem::stampedByOwnFolderMove(const std::string& path, std::int64_t cloudTime) {
    for (const auto& move : _moves.moveActions()) {
        if (!move || !move->folder || !path.starts_with(move->filePath + "/")) continue;
        const auto folder = getCloudItem(move->filePath);
        if (folder && folder->folder && folder->cloudId == move->cloudId && folder->cloudTimestamp == cloudTime)
            return true;
    }
    // Moved in an earlier session, the folder's row still holds the time its move got: nothing changed it since.
    for (auto folder = getPathToItem(path); !folder.empty(); folder = getPathToItem(folder)) {
        const auto rows = database()->getCloudActions2(folder);
        if (rows.empty() || !rows.back().folder) continue;
        if (_moves.isOwnFolderMove(rows.back().cloudId, cloudTime) && rows.back().timestamp == cloudTime) return true;
    }
    return false;
}

// A document's rename sends its text. When the cloud changed the document after this device last brought it in step,
// and the copy here is unchanged since (or changed before the cloud did), the cloud's text is written here first, so
// the rename never puts the older text back over the other device's edit. False when the session must end (or has
// ended): the cloud could not be listed, the text could not be fetched, or the copy here changed meanwhile.
bool FileSystem::takeNewerCloudText(const CloudMoveActionPtr& action, const std::string& origin) {
    const auto journalPath = database()->getFileByCloudId(false, action->cloudId);
    if (!journalPath) return true;
    auto cloudItem = getCloudItem(origin);
    // A listing that failed has ended the session: the cloud's text is unknown, and the rename waits for the next one.
    if (_loop.cancelled()) return false;
    // Another item at the old name (the other device renamed this one and made a new one there) says nothing of this
    // document's text: it is looked for by its cloud id like one gone from there.
    if (cloudItem && (cloudItem->folder || cloudItem->cloudId != action->cloudId)) cloudItem = nullptr;
    // The other device may have renamed the document meanwhile (even to the name given here): the cloud then lists it,
    // with its newer text, under another path, and only its cloud id finds it.
    if (!cloudItem) {
        for (const auto& [path, item] : _cloudItems) {
            if (item && !item->folder && item->cloudId == action->cloudId) cloudItem = item;
        }
    }
    // Takes the cloud's item at `path` when it is this document; false when listing it ended the session.
    const auto lookAt = [&](const std::string& path) {
        const auto item = getCloudItem(path);
        if (_loop.cancelled()) return false;
        if (item && !item->folder && item->cloudId == action->cloudId) cloudItem = item;
        return true;
    };
    // A folder move this session sent before took the document along from `path`: the cloud holds it under the
    // folder's new place, which may not be listed yet.
    const auto lookThroughFolderMoves = [&](const std::string& path) {
        for (const auto& move : _moves.moveActions()) {
            if (cloudItem) break;
            const auto& from = move->filePathMovedFromOrigin;
            if (!move->folder || !from || !path.starts_with(*from + "/")) continue;
            if (!lookAt(move->filePath + path.substr(from->size()))) return false;
        }
        return true;
    };
    if (!lookThroughFolderMoves(origin)) return false;
    // The other device moved it into a folder this session has not listed: the reply's latest change of it says
    // where the cloud holds it, or where a folder move this session sent took it from there.
    if (!cloudItem) {
        if (const auto place = _fetch.replyPlace(action->cloudId);
            place && (!lookAt(*place) || !lookThroughFolderMoves(*place)))
            return false;
    }
    const std::int64_t synced = database()->getLastCloudActionTimestamp2(*journalPath);
    // A row waiting for a download holds the cloud's time, not that of the copy here: the file's own stamp tells.
    const auto rowAction = database()->getLastCloudActionAction2(*journalPath);
    const bool awaitingDownload = rowAction == FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED;
    // In step at a move's time, which says nothing of the text there: another device's edit made just before it.
    const bool textUnknown = rowAction == FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UNKNOWN;
    // Not in this session's listing: a row waiting for a download still says the cloud holds a newer text, and when.
    if (!cloudItem && !awaitingDownload) return true;
    const std::int64_t cloud = cloudItem ? cloudItem->cloudTimestamp : synced;
    const std::int64_t exact = quietNanos(*journalPath);
    // An edit here waiting to go up holds its own time: the rename takes it, over a cloud's text kept beside it.
    // Saved after this device's own move, which sent no text and left the row in step only at the move's time, the
    // copy here may never have held the cloud's text (another device's edit from before the move): it is weighed by
    // its text, not its time.
    if (cloud <= synced && !awaitingDownload && !textUnknown && exact != -1 &&
        rowAction == FileSystemCloudAction::CLOUD_ACTION_LOCAL_UPDATED)
        return database()->lastSyncTextUnknown(action->cloudId) ? keepTextNotTakenBeside(*journalPath, action->cloudId)
                                                                : keepCloudTextBeside(*journalPath, action->cloudId, cloud);
    if ((cloud <= synced && !awaitingDownload && !textUnknown) || exact == -1) return true;
    // The time the cloud's text is weighed at.
    std::int64_t weighed = cloud;
    // A folder this device moved in this session stamps every document below it with the move's time, which is no
    // change of text: an edit made here before the move went up is kept, not replaced by the older cloud text. The
    // document may have left that folder here since: the cloud still holds it there, at `origin`, or, when the
    // folder was renamed after the document left it, under the folder's new name, where the cloud lists it.
    // A change the reply holds from before that stamp is the other device's, weighed at its own time.
    if (!awaitingDownload && (stampedByOwnFolderMove(*journalPath, cloud) || stampedByOwnFolderMove(origin, cloud) ||
                              (cloudItem && stampedByOwnFolderMove(cloudItem->filePath, cloud)))) {
        weighed = _fetch.replyChangeBefore(action->cloudId, synced, cloud);
        if (weighed == -1) return true;
    }
    const std::int64_t seconds = FileSystemNativeExtensions::secondsOf(exact);
    const bool unchanged = FileSystemNativeExtensions::isWholeSecond(exact) && (awaitingDownload || seconds == synced) &&
                           !(awaitingDownload && savedSinceDownloadDecided(*journalPath, action->cloudId, false));
    // Edited here later: the rename takes that text, the cloud's kept beside it when it changed too.
    if (!unchanged && _fetch.toServerTime(seconds) >= weighed)
        return keepCloudTextBeside(*journalPath, action->cloudId, weighed);
    // Edited here, while the other device only renamed or moved it since: the cloud's later time is no newer text.
    // An edit's row holds the edit's own time, no time it was in step: the other device's edit from before it, never
    // seen here, is read too, from when this device last had the document in step (unknown, nothing counts as only
    // moved). A rename there before the edit, not made here yet, moved it from where this device last had it in
    // step: the moves are read from the time the edit was kept over too.
    const bool editedHere = rowAction == FileSystemCloudAction::CLOUD_ACTION_LOCAL_UPDATED;
    const std::optional<std::int64_t> movesFrom =
        editedHere ? lastInStep(action->cloudId, *journalPath, rowAction) : std::optional<std::int64_t>(synced);
    const std::int64_t keptOver = editedHere ? _decided.editKeptOverTime(action->cloudId) : -1;
    // The reply names the document where the cloud held it: under a folder's old name where this session moved the
    // folder, so an edit there is no move of the document.
    std::string listedAt = origin;
    for (auto move = _moves.moveActions().rbegin(); move != _moves.moveActions().rend(); ++move) {
        if (!*move || !(*move)->folder || !(*move)->filePathMovedFromOrigin) continue;
        if (listedAt.starts_with((*move)->filePath + "/"))
            listedAt = *(*move)->filePathMovedFromOrigin + listedAt.substr((*move)->filePath.size());
    }
    if (!unchanged && !awaitingDownload && !textUnknown && cloudItem &&
        ((movesFrom && _fetch.onlyMovedInTheReply(action->cloudId, listedAt, *movesFrom, weighed)) ||
         (keptOver != -1 && keptOver < synced &&
          _fetch.onlyMovedInTheReply(action->cloudId, listedAt, keptOver, weighed))))
        return true;
    // Edited here and kept over the cloud's change of this very time by an earlier session (the other device renamed
    // it, the session that followed the rename here ended before the edit went up): that change is no newer text.
    if (!unchanged && rowAction == FileSystemCloudAction::CLOUD_ACTION_LOCAL_UPDATED) {
        if (_decided.editKeptOver(action->cloudId, weighed)) return true;
    }
    // Edited here after the other device's last edit, which only its moves followed: the rename takes this text, the
    // cloud's kept beside it.
    if (!unchanged && !awaitingDownload && !textUnknown && cloudItem && movesFrom) {
        const std::int64_t edited = _fetch.lastTextChangeInTheReply(action->cloudId, listedAt, *movesFrom, weighed);
        if (edited != -1 && _fetch.toServerTime(seconds) >= edited)
            return keepCloudTextBeside(*journalPath, action->cloudId, weighed);
    }

    std::optional<std::string> text;
    const auto take = [&text](const std::optional<std::string>& t) { text = t; };
    if (journalPath->ends_with(".drl")) _fileSystem->getCloudDrillXMLBlocked2(*journalPath, action->cloudId, take);
    else _fileSystem->getCloudSessionXMLBlocked2(*journalPath, action->cloudId, take);
    bool written = false;
    if (text) {
        StoreBatch batch(*_fileSystem);
        const auto rows = database()->getCloudActions2(*journalPath, true);
        // An edit here that the cloud's later text replaces is kept beside it first.
        const auto held = unchanged ? std::nullopt : readText(*journalPath);
        if (!rows.empty() && rows.back().cloudId == action->cloudId && quietNanos(*journalPath) == exact &&
            (!held || !worthKeeping(action->cloudId, *held, *text, false) || keepTextBeside(*journalPath, *held)) &&
            _fileSystem->saveXML(*journalPath, *text, action->cloudId, seconds, cloud)) {
            // The save journals an edit; the row is the synced, moved one it was, at the cloud's time. Its marks
            // are set again, not passed as a new move: that would drop the row now at the moved-from path (a
            // deletion kept there, whose removal must still go up).
            const auto& row = rows.back();
            written = database()->addCloudAction2(*journalPath, false,
                                                  FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED,
                                                  std::nullopt, cloud, action->cloudId, true) &&
                      ((!row.filePathMovedFrom && !row.filePathMovedFromOrigin) ||
                       database()->setCloudActionMovedFromOrigin2(*journalPath, row.filePathMovedFrom,
                                                                  row.filePathMovedFromOrigin, true));
            _decided.cloudTextInStep(action->cloudId);
        }
    }
    logCloudItem("DOWNLOAD BEFORE RENAME", *journalPath, written, cloudItem.get());
    return written;
}

void FileSystem::moveBack(const CloudMoveActionPtr& action) {
    _moves.movedBack();
    // Nothing stands at the destination (a temporary place, or moved again meanwhile): nothing to undo here.
    if (!_fileSystem->doesItemExist(action->filePath)) return;
    bool back = false;
    try {
        const auto& origin = action->filePathMovedFromOrigin;
        if (!origin || !moveTo(*_fileSystem, action->filePath, *origin, false))
            throw std::runtime_error("Could not move back to original location");
        back = true;
        database()->dispatchRemove(action->filePath);
        announce(*this, origin);
    } catch (const std::exception& e) {
        trace(here("FileSystem", "moveBack"), e.what());
    }
    if (back) return;
    for (int attempt = 0; attempt < 10; ++attempt) {
        try {
            const std::string away = moveAway(action->filePath, attempt, false, "root");
            database()->dispatchRemove(action->filePath);
            dispatchParentsUpdate(away);
            return;
        } catch (const std::exception& e) {
            trace(here("FileSystem", "moveBack"), e.what());
        }
    }
}

std::string FileSystem::moveAway(const std::string& path, int attempt, bool batched, const std::string& label) {
    const std::string away = pathPrefix(path) + "MOVED_" + platform::formatNumber(moveTimerSeconds()) + "_" +
                             std::to_string(attempt) + "_" + getItemName(path);
    if (!moveTo(*_fileSystem, path, away, batched))
        throw std::runtime_error("Could not move away to " + label + " location");
    return away;
}

void FileSystem::folderMovedAndRenamed(const CloudMoveActionPtr& action, const P& origin, const P& previous,
                                       const P& current, bool success) {
    completeMove(*this, "MOVE+RENAME FOLDER", action, {origin, previous, current}, success, current);
}

void FileSystem::folderRenamed(const CloudMoveActionPtr& action, const P& origin, const P& previous,
                               const P& current, bool success) {
    _log("RENAME FOLDER", action->filePathMovedFromOrigin, success, "");
    if (!success) return cloudmoves::moveFailed(*this, action);
    cloudmoves::noteOwnFolderMove(*this, action);
    if (current) removeCloudItem(*current);
    announce(*this, current);
    forget(*this, {origin, previous, std::nullopt});
    raiseRemovals(*this, origin, previous);
}

void FileSystem::folderMoved(const CloudMoveActionPtr& action, const P& origin, const P& previous, const P& current,
                             bool success) {
    completeMove(*this, "MOVE FOLDER", action, {origin, previous, current}, success, current);
}

void FileSystem::drillRenamed(const CloudMoveActionPtr& action, bool moved, const P& origin, const P& previous,
                              const P& current, bool success) {
    completeMove(*this, moved ? "MOVE AND RENAME DRILL" : "RENAME DRILL", action, {origin, previous, current}, success,
                 action->filePath);
}

void FileSystem::drillMoved(const CloudMoveActionPtr& action, const P& origin, const P& previous, const P& current,
                            bool success) {
    completeMove(*this, "MOVE DRILL", action, {origin, previous, current}, success, current);
}

void FileSystem::sessionRenamed(const CloudMoveActionPtr& action, bool moved, const P& origin, const P& previous,
                                const P& current, bool success) {
    completeMove(*this, moved ? "MOVE AND RENAME SESSION" : "RENAME SESSION", action, {origin, previous, current},
                 success, current);
}

void FileSystem::sessionMoved(const CloudMoveActionPtr& action, const P& origin, const P& previous, const P& current,
                              bool success) {
    completeMove(*this, "MOVE SESSION", action, {origin, previous, current}, success, current);
}

} // namespace utils
