#include "cloudclient/RemoteFileSystem.h"
#include "utils/CrashPoint.h"

#include "api/API.h"
#include "api/APIFormType.h"
#include "utils/Error.h"
#include "journal/FileSystemCloudAction.h"
#include "documents/FileSystemNativeExtensions.h"

namespace utils {

using platform::Json;
using platform::member;

namespace {

std::string lastPart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

RemoteFileSystem::MoveResult failure(bool refused = false) {
    RemoteFileSystem::MoveResult result;
    result.refused = refused;
    return result;
}

// A document rename's new folder: none while it stays where it is (-1), so the listing cache follows a move too.
std::optional<std::int64_t> parentOf(std::int64_t parentFolderId) {
    return parentFolderId == -1 ? std::nullopt : std::optional<std::int64_t>(parentFolderId);
}

// A success whose "Data" or cloud time is of no form the service sends (a time or an id that is no number) is no
// word from the service on the move: the service may not have made it, so it counts as unanswered, not as done.
bool malformedSuccess(const Json& reply) {
    const Json& data = member(reply, "Data");
    if (!data.is_null() && !data.is_object()) return true;
    const auto notNumber = [](const Json& value) { return !value.is_null() && !value.is_number(); };
    for (const Json* part : {&reply, &data}) {
        if (notNumber(member(*part, "LastModifiedDateUnix")) || notNumber(member(*part, "Id"))) return true;
    }
    return false;
}

// A success with nothing but the flag: a folder move the service made may answer so, and so may one it never made.
bool bareSuccess(const Json& reply) {
    return member(reply, "Data").is_null() && member(reply, "LastModifiedDateUnix").is_null() &&
           member(reply, "Id").is_null();
}

} // namespace

// Whether the service lists the folder under its new name in the folder it was to go into: true or false from the
// listing, nothing when the listing could not be had (then nothing is known either way).
std::optional<bool> RemoteFileSystem::folderListedAt(const Move& move) {
    std::optional<std::int64_t> parentId = move.newParentId;
    if (!parentId) {
        const auto slash = move.newPath.rfind('/');
        if (slash == std::string::npos) {
            parentId = cloudParentFolderId;
        } else {
            std::lock_guard lock(_mutationMutex);
            JournalBatch batch(_cloudDatabase.get(), false);
            const auto parent = _cloudDatabase->lastRow(move.newPath.substr(0, slash), true);
            if (parent && parent->folder && parent->cloudId != -1) parentId = parent->cloudId;
        }
    }
    if (!parentId || *parentId == -1) return std::nullopt;
    const std::string name = move.newName ? *move.newName : lastPart(move.newPath);
    std::optional<bool> listed;
    const std::string id = std::to_string(*parentId);
    send([&] { return api::API::folders.getFolderContent.prepareAPIRequest("GET", id)->goBlocked(); },
         [&](const Json& reply) {
             const Json& folders = member(member(reply, "Data"), "Folders");
             if (!isSuccess(reply) || !folders.is_array()) return;
             listed = false;
             for (const auto& record : folders) {
                 const Json& folderName = member(record, "FolderName");
                 if (integer(member(record, "Id")) == move.cloudId && folderName.is_string() &&
                     folderName.get<std::string>() == name)
                     listed = true;
             }
         },
         [](const Json&, int) {});
    return listed;
}

bool RemoteFileSystem::renameCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath, bool temporary,
                                                const MoveCallback& callback) {
    if (cloudId == -1) return false;
    if (!api::API::get_loggedIn()) {
        trace(here(), "renameCloudFolderBlocked(): " + newPath + ": Not logged in");
        callback(failure());
        return false;
    }
    const Move move{"renameCloudFolderBlocked", Kind::FOLDER, cloudId, newPath, std::nullopt, lastPart(newPath),
                    temporary, -1};
    if (move.newName->empty()) {
        callback(failure());
        return false;
    }
    const Json body{{"FolderId", cloudId}, {"RenameTo", *move.newName}};
    return sendMove(move, [&] { return api::API::folders.renameFolder.prepareAPIRequest("PATCH", std::nullopt, body)->goBlocked(); },
                    callback);
}

bool RemoteFileSystem::moveCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath,
                                              std::int64_t newParentId, bool temporary, const MoveCallback& callback) {
    return moveItemBlocked({"moveCloudFolderBlocked", Kind::FOLDER, cloudId, newPath, newParentId, std::nullopt,
                            temporary, -1},
                           callback);
}

bool RemoteFileSystem::moveRenameCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath,
                                                    std::int64_t newParentId, bool temporary,
                                                    const MoveCallback& callback) {
    return moveItemBlocked({"moveRenameCloudFolderBlocked", Kind::FOLDER, cloudId, newPath, newParentId,
                            lastPart(newPath), temporary, -1},
                           callback);
}

bool RemoteFileSystem::moveCloudDrillBlocked(std::int64_t cloudId, const std::string& newPath,
                                             std::int64_t newParentId, bool temporary, const MoveCallback& callback) {
    return moveItemBlocked({"moveCloudDrillBlocked", Kind::DRILL, cloudId, newPath, newParentId, std::nullopt,
                            temporary, -1},
                           callback);
}

bool RemoteFileSystem::moveCloudSessionBlocked(std::int64_t cloudId, const std::string& newPath,
                                               std::int64_t newParentId, bool temporary,
                                               const MoveCallback& callback) {
    return moveItemBlocked({"moveCloudSessionBlocked", Kind::SESSION, cloudId, newPath, newParentId, std::nullopt,
                            temporary, -1},
                           callback);
}

bool RemoteFileSystem::moveItemBlocked(Move move, const MoveCallback& callback) {
    if (!api::API::get_loggedIn()) {
        const std::string name = move.kind == Kind::SESSION ? "moveCloudSession" : move.name;
        trace(here(), name + "(): " + move.newPath + ": Not logged in");
        callback(failure());
        return false;
    }
    if (move.cloudId == -1 || move.newParentId == -1) return false;
    if (move.newName && move.newName->empty()) {
        callback(failure());
        return false;
    }
    Json body;
    const api::APIEntity2* entity = nullptr;
    if (move.kind == Kind::FOLDER) {
        body = {{"FolderId", move.cloudId}, {"NewParentId", *move.newParentId}};
        if (move.newName) body["RenameTo"] = *move.newName;
        entity = move.newName ? &api::API::folders.moveRenameFolder : &api::API::folders.moveFolder;
    } else if (move.kind == Kind::DRILL) {
        body = {{"NewParentId", *move.newParentId}, {"DrillId", move.cloudId}};
        entity = &api::API::drills.moveDrill;
    } else {
        body = {{"NewParentId", *move.newParentId}, {"SessionId", move.cloudId}};
        entity = &api::API::sessions.moveSession;
    }
    if (move.document()) {
        // The document keeps its file time in step with the cloud's; read now, before the request.
        std::lock_guard lock(_mutationMutex);
        JournalBatch batch(_cloudDatabase.get(), false);
        if (const auto row = rowByCloudId(false, move.cloudId, true)) move.localTime = getModificationNanos(row->filePath);
    }
    return sendMove(move, [&] { return entity->prepareAPIRequest("POST", std::nullopt, body)->goBlocked(); }, callback);
}

bool RemoteFileSystem::renameCloudDrillBlocked(std::int64_t cloudId, const std::string& newPath,
                                               std::int64_t parentFolderId, bool temporary,
                                               const std::optional<std::string>& standsAt,
                                               const MoveCallback& callback) {
    return renameDocumentBlocked({"renameCloudDrillBlocked", Kind::DRILL, cloudId, newPath, parentOf(parentFolderId),
                                  lastPart(newPath), temporary, -1, standsAt},
                                 parentFolderId, callback);
}

bool RemoteFileSystem::renameCloudSessionBlocked(std::int64_t cloudId, const std::string& newPath,
                                                 std::int64_t parentFolderId, bool temporary,
                                                 const std::optional<std::string>& standsAt,
                                                 const MoveCallback& callback) {
    return renameDocumentBlocked({"renameCloudSessionBlocked", Kind::SESSION, cloudId, newPath,
                                  parentOf(parentFolderId), lastPart(newPath), temporary, -1, standsAt},
                                 parentFolderId, callback);
}

bool RemoteFileSystem::renameDocumentBlocked(Move move, std::int64_t parentFolderId, const MoveCallback& callback) {
    if (move.cloudId == -1) return false;
    if (!api::API::get_loggedIn()) {
        trace(here(), std::string(move.name) + "(): " + move.newPath + ": Not logged in");
        callback(failure());
        return false;
    }
    const bool isDrill = move.kind == Kind::DRILL;
    std::optional<std::string> text;
    std::string image;
    {
        std::lock_guard lock(_mutationMutex);
        JournalBatch batch(_cloudDatabase.get(), false);
        const auto row = rowByCloudId(false, move.cloudId, true);
        // Moved on here since the rename was planned: its text is no longer the one the plan weighed.
        if (!row || move.newName->empty() || (move.standsAt && row->filePath != *move.standsAt)) {
            resetCache();
            callback(failure());
            return false;
        }
        move.localTime = getModificationNanos(row->filePath);
        text = loadXMLBlocked(row->filePath, false);
        if (isDrill) image = drillImage(text);
    }
    if (!text) {
        resetCache();
        callback(failure());
        return false;
    }
    move.text = text;
    api::FileParts parts{std::make_shared<api::APIFileUploadBase>(isDrill ? "drillxml" : "sessionxml", *move.newName,
                                                                  "application/octet-stream", *text)};
    if (isDrill) parts.push_back(std::make_shared<api::APIFileUploadBase>("image", *move.newName + ".png", "image/png", image));
    const std::string id = std::to_string(move.cloudId) + (parentFolderId == -1 ? "" : "/" + std::to_string(parentFolderId));
    const std::string form = api::APIFormType::MULTIPART_FORMDATA;
    return sendMove(move, [&] {
        return isDrill ? api::API::drills.updateDrill.prepareAPIRequest("PUT", id, nullptr, form, parts)->goBlocked()
                       : api::API::sessions.updateSession.prepareAPIRequest("POST", id, nullptr, form, parts)->goBlocked();
    }, callback);
}

bool RemoteFileSystem::sendMove(const Move& move, const std::function<std::shared_ptr<api::APIRequest2>()>& start,
                                const MoveCallback& callback) {
    send(start,
         [this, move, callback](const Json& reply) {
             if (!isSuccess(reply)) {
                 Error::notifyCloudErrorOrReportMessage2(reply, here());
                 // Only a reply of the service's own form that says no refuses the move; a page from something
                 // in between does not.
                 return moveFailed(platform::member(reply, "Success").is_boolean(), callback, move.text);
             }
             if (malformedSuccess(reply)) {
                 log(std::string(move.name) + "(): the reply is malformed: " + move.newPath);
                 return moveFailed(false, callback, move.text);
             }
             // A document's rename is the update that sends its text, answered with the cloud's new time as an
             // upload's is: a success without it shows neither stored, so it goes again as an upload does. Taken as
             // made, the next listing of the document at its old name would take it back there.
             if (move.document() && move.rename() &&
                 !integer(member(member(reply, "Data"), "LastModifiedDateUnix"))) {
                 log(std::string(move.name) + "(): no cloud time in the reply: " + move.newPath);
                 return moveFailed(false, callback, move.text);
             }
             // A bare success says nothing of a folder's move: the service's listing tells whether it was made. Not
             // made, or not known, it stays pending and goes again, as a move without an answer does.
             if (move.kind == Kind::FOLDER && bareSuccess(reply)) {
                 const auto listed = folderListedAt(move);
                 if (listed != true) {
                     log(std::string(move.name) + "(): a bare success, and the folder is " +
                         (listed ? "not listed at " : "not known to be at ") + move.newPath);
                     return moveFailed(false, callback, move.text);
                 }
             }
             moveAccepted(move, reply, callback);
         },
         [this, move, callback](const Json& result, int status) {
             Error::notifyCloudErrorOrReportMessage3(result, here());
             // A lapsed sign-in, a time-out or a busy service said nothing about the move itself.
             const bool refused = status >= 400 && status < 500 && status != 401 && status != 408 && status != 429;
             moveFailed(refused, callback, move.text);
         });
    return true;
}

void RemoteFileSystem::moveFailed(bool refused, const MoveCallback& callback, const std::optional<std::string>& sent) {
    resetCache();
    auto result = failure(refused);
    // Not refused, the service may have stored the text the rename sent.
    if (!refused) result.textSent = sent;
    callback(result);
}

void RemoteFileSystem::moveAccepted(const Move& move, const Json& reply, const MoveCallback& callback) {
    VELLORA_CRASH_POINT("move-accepted");
    // Folder operations and moves carry the time at the top level, document renames in "Data".
    const Json& times = move.document() && move.rename() ? member(reply, "Data") : reply;
    const std::int64_t cloudTime = integer(member(times, "LastModifiedDateUnix")).value_or(-1);
    const bool folder = move.kind == Kind::FOLDER;
    MoveResult result;
    {
        std::lock_guard lock(_mutationMutex);
        JournalBatch batch(_cloudDatabase.get(), false);
        const auto row = rowByCloudId(folder, move.cloudId, true);
        if (!row) {
            if (folder || move.name == std::string("moveCloudSessionBlocked")) resetCache();
            callback(failure());
            return;
        }
        const std::string name = move.name;
        // A document's move sends no text: the cloud's text at the move's time may be another device's edit made
        // just before, so a row this device's upload or download brought in step no longer vouches for it and the
        // cloud's next listing of the move is fetched and compared. A rename sends the text here, which the cloud
        // then holds.
        using enum FileSystemCloudAction;
        const bool noText = move.document() && !move.rename();
        const bool textUnknown =
            noText && (row->action == cloudActionToString(CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED) ||
                       row->action == cloudActionToString(CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED));
        const std::string action = textUnknown ? cloudActionToString(CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UNKNOWN)
                                               : row->action;
        // Nor does it stamp the file as the cloud's text unless the file still carries the journal's time to the
        // nanosecond, or the journal holds a save here that goes up anyway: a save it has not seen yet keeps its own
        // time, so the next session finds it instead of taking the cloud's older text for it.
        const bool inStep = FileSystemNativeExtensions::isWholeSecond(move.localTime) &&
                            FileSystemNativeExtensions::secondsOf(move.localTime) == row->timestamp;
        const bool unseenSave =
            noText && !inStep && row->action != cloudActionToString(CLOUD_ACTION_LOCAL_UPDATED);
        if (move.document() && !unseenSave) {
            if (move.localTime == -1) {
                log(name + "(): invalid timestamp: failed: " + row->filePath);
            } else if (!setTimestamp(row->filePath, move.localTime, cloudTime)) {
                log(name + "(): setTimeStamp(): failed: " + row->filePath);
            }
        }
        // Stamped first: a save's row takes the file's time, which is then the move's, so a deletion made here before
        // the save goes up is not older than this device's own move when the cloud lists it again.
        if (!_cloudDatabase->addCloudAction2(row->filePath, folder, action, std::nullopt, cloudTime, move.cloudId, true)) {
            log(name + "(): addCloudAction2(): failed: " + (folder ? move.newPath : row->filePath));
        }
        // Moved on here while the move was on its way (renamed back, or again): the cloud now holds it where this move
        // took it, from where the coach's later move has still to go up. Without the marks the next listing would
        // take the cloud's place for a move there and undo the coach's.
        const bool movedOn = row->filePath != move.newPath && row->filePathMovedFrom == move.newPath;
        if ((move.temporary || movedOn) &&
            !_cloudDatabase->setCloudActionMovedFromOrigin2(row->filePath, move.newPath, move.newPath, true)) {
            log(name + "(): setCloudActionMovedFromOrigin2(): failed: " + row->filePath);
        }
        result = {row->filePathMovedFromOrigin, row->filePathMovedFrom, row->filePath, true, false, move.text};
    }
    if (move.rename() && !move.newParentId) {
        if (folder) {
            _cache->renameItem(move.cloudId, *move.newName, cloudTime);
        } else {
            _cache->moveRenameItem(move.cloudId, -1, *move.newName, cloudTime);
        }
    } else {
        _cache->moveRenameItem(move.cloudId, move.newParentId.value_or(-1), move.newName, cloudTime);
    }
    callback(result);
}

} // namespace utils
