/*
 * Removes a drill, a session or a whole folder tree from the cloud, then brings the journal and
 * the cache in line. A single document takes one DELETE. A folder is first walked in full, then
 * checked against the journal, and only when both steps pass are its items deleted, followed by
 * its folders. The outcome goes to the callback, while _removalRefusal records a no from the
 * journal check or the service. Results set inside the reply handlers are read right after send
 * returns, so the handlers must have run by then.
 */
#include "cloudclient/RemoteFileSystem.h"
#include "utils/CrashPoint.h"

#include "api/API.h"
#include "utils/Error.h"
#include "utils/SafePath.h"

#include <algorithm>
#include <map>
#include <set>

namespace utils {

using platform::Json;
using platform::member;

namespace {

// The second range is fixed at four characters, so end must be exactly four long and in lower
// case. Text shorter than that gives an empty tail, which never equals four characters.
bool endsWithCaseless(const std::string& text, const char* end) {
    const std::string tail = text.size() >= 4 ? text.substr(text.size() - 4) : std::string();
    return std::equal(tail.begin(), tail.end(), end, end + 4,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// A record's name as a path part for log lines and the reported path; its id when the name is no valid name.
std::string label(const Json& name, std::int64_t id) {
    return name.is_string() && SafePath::isValidSegment(name.get<std::string>()) ? name.get<std::string>()
                                                                                  : std::to_string(id);
}

} // namespace

// The return value tells only whether the removal got past the first checks: false for no login,
// no cloud id or an unknown file type, true for everything later, failures included. Success or
// failure itself is the callback's second argument, and each path calls the callback once.
bool RemoteFileSystem::removeFromCloudBlocked(const std::string& path, bool isFolder, std::int64_t cloudId,
                                              const RemovalCallback& callback) {
    // Cleared before any check, so that a refusal left by an earlier removal is not taken for the
    // result of this one.
    _removalRefusal.reset();
    if (!api::API::get_loggedIn() || cloudId == -1) {
        trace(here(), "removeFromCloudBlocked(): " + path + (cloudId == -1 ? ": No cloud item" : ": Not logged in"));
        callback(path, false);
        return false;
    }
    // For a file, FOLDER here means that neither extension matched. The next check catches that
    // case, so a file such as "notes.txt" is reported as failed and never reaches the folder
    // branch with its id.
    const Kind kind = isFolder                        ? Kind::FOLDER
                      : endsWithCaseless(path, ".drl") ? Kind::DRILL
                      : endsWithCaseless(path, ".ses") ? Kind::SESSION
                                                       : Kind::FOLDER;
    if (!isFolder && kind == Kind::FOLDER) {
        callback(path, false);
        return false;
    }
    if (kind != Kind::FOLDER) {
        std::optional<std::string> journalPath;
        const bool done = deleteEntry({kind, cloudId, path}, kind == Kind::DRILL ? "removeDrillBlocked" : "removeSessionBlocked",
                                      journalPath);
        // On success the reported path is the one in the journal, or nothing when the journal had
        // no row for the id. On failure it is the path the caller gave.
        finishRemoval(path, done ? journalPath : std::optional(path), done, callback);
        return true;
    }
    if (cloudId == cloudParentFolderId) {
        trace(here(), "removeCloudFolderBlocked(): Unable to remove cloud parent folder: " + std::to_string(cloudId));
        finishRemoval(path, path, false, callback);
        return true;
    }
    // The tree is listed fresh from the service: a cached listing may miss what another device added since.
    std::vector<RemovalEntry> folders, items;
    std::optional<std::string> failedPath;
    if (!walkFolder(cloudId, path, folders, items, failedPath)) {
        finishRemoval(path, failedPath, false, callback);
        return true;
    }
    // One item or folder that was not deleted here stops the whole removal, before the first
    // DELETE is sent.
    const auto unknownIn = foldersHoldingUnknownItems(folders, items);
    if (!unknownIn.empty()) {
        log("removeCloudFolderBlocked(): unknown cloud items, skip delete: " + path);
        _removalRefusal = RemovalRefusal{unknownIn};
        finishRemoval(path, path, false, callback);
        return true;
    }
    // Each deleteEntry call overwrites this. As the requested folder is deleted last, the value
    // left at the end is that folder's own journal path.
    std::optional<std::string> journalPath;
    for (const auto& item : items) {
        if (!deleteEntry(item, "removeCloudItemQueueBlocked", journalPath)) {
            finishRemoval(path, path, false, callback);
            return true;
        }
    }
    // Deepest first, the requested folder last.
    std::reverse(folders.begin(), folders.end());
    for (const auto& folder : folders) {
        if (!deleteEntry(folder, "removeCloudFolderQueueBlocked", journalPath)) {
            finishRemoval(path, folder.filePath, false, callback);
            return true;
        }
    }
    finishRemoval(path, journalPath, true, callback);
    return true;
}

// The folders of a walk that hold, at any depth, an item not deleted here, the requested folder first and each folder
// before those in it; none when every item is deleted here.
std::vector<std::int64_t> RemoteFileSystem::foldersHoldingUnknownItems(const std::vector<RemovalEntry>& folders,
                                                                       const std::vector<RemovalEntry>& items) {
    std::map<std::int64_t, std::int64_t> parentOf;
    for (const auto& folder : folders) parentOf[folder.cloudId] = folder.parentId;
    std::set<std::int64_t> holding;
    // Marks a folder and its ancestors up to the top of the walk. It stops at -1, at a parent
    // outside the walk, or at a folder already marked, whose ancestors were marked with it. With A
    // > B > C and an unknown item in C, it marks C, B and A; a second one in B stops at once.
    const auto climb = [&](std::int64_t folder) {
        while (folder != -1 && holding.insert(folder).second) {
            const auto up = parentOf.find(folder);
            folder = up == parentOf.end() ? -1 : up->second;
        }
    };
    for (const auto& entry : folders) {
        // A folder not deleted here counts as unknown itself, even when it is empty, so the climb
        // starts at the folder and not at its parent.
        if (!deletedHere(entry)) climb(entry.cloudId);
    }
    for (const auto& entry : items) {
        if (!deletedHere(entry)) climb(entry.parentId);
    }
    std::vector<std::int64_t> out;
    // Going through the walk's list again, instead of copying the set, gives walk order with
    // parents first; the set is sorted by id.
    for (const auto& folder : folders) {
        if (holding.contains(folder.cloudId)) out.push_back(folder.cloudId);
    }
    return out;
}

void RemoteFileSystem::finishRemoval(const std::string& path, const std::optional<std::string>& resultPath,
                                     bool succeeded, const RemovalCallback& callback) {
    if (succeeded) {
        _cache->deleteFromCache(path);
    } else {
        // A failed removal may already have deleted part of the tree in the cloud, so the whole
        // cache is dropped and not just this path. Either way the cache is updated before the
        // callback runs.
        resetCache();
    }
    callback(resultPath, succeeded);
}

bool RemoteFileSystem::walkFolder(std::int64_t folderId, const std::string& path, std::vector<RemovalEntry>& folders,
                                  std::vector<RemovalEntry>& items, std::optional<std::string>& failedPath,
                                  std::int64_t parentId) {
    // Recorded before its subfolders are walked; both the reversal before deletion and the
    // parent-first result of foldersHoldingUnknownItems rest on this order.
    folders.push_back({Kind::FOLDER, folderId, path, parentId});
    std::vector<std::pair<std::int64_t, std::string>> subfolders;
    bool listed = false;
    send([&] { return api::API::folders.getFolderContent.prepareAPIRequest("GET", std::to_string(folderId))->goBlocked(); },
         [&](const Json& reply) {
             const Json& data = member(reply, "Data");
             // Read as an empty folder, a reply without its lists would have the folder's DELETE take along what
             // the other device put in it.
             if (!isSuccess(reply) || !isListing(data)) return Error::notifyCloudErrorOrReportMessage2(reply, here());
             const auto each = [&](const char* key, auto&& take) {
                 const Json& list = member(data, key);
                 for (const auto& record : list.is_array() ? list : Json::array()) {
                     if (const auto id = integer(member(record, "Id"))) take(*id, record);
                 }
             };
             // Deletion goes by cloud id; the names only label log lines.
             each("Drills", [&](std::int64_t id, const Json& r) {
                 items.push_back({Kind::DRILL, id, path + "/" + label(member(r, "DrillName"), id), folderId});
             });
             each("Sessions", [&](std::int64_t id, const Json& r) {
                 const Json& name = member(r, "SessionName").is_null() ? member(r, "Title") : member(r, "SessionName");
                 items.push_back({Kind::SESSION, id, path + "/" + label(name, id) + ".ses", folderId});
             });
             each("Folders", [&](std::int64_t id, const Json& r) {
                 // Subfolders are only collected here and walked after the handler has ended, so
                 // no listing request is sent from inside another one's reply.
                 subfolders.emplace_back(id, path + "/" + label(member(r, "FolderName"), id));
             });
             listed = true;
         },
         [](const Json& result, int) { Error::notifyCloudErrorOrReportMessage3(result, here()); });
    // Both an error and a refused reply leave listed false. The path of the folder that could not
    // be listed passes up unchanged through the recursion, and the false result ends the walk at
    // each level.
    if (!listed) {
        failedPath = path;
        return false;
    }
    for (const auto& [id, subPath] : subfolders) {
        if (!walkFolder(id, subPath, folders, items, failedPath, folderId)) return false;
    }
    return true;
}

// Only what was deleted here may go: its journal row marks it deleted locally (a failed journal read finds no row).
bool RemoteFileSystem::deletedHere(const RemovalEntry& entry) {
    const auto row = rowByCloudId(entry.kind == Kind::FOLDER, entry.cloudId, false);
    // Without a row the item counts as not deleted here, so a failed lookup blocks the removal
    // instead of allowing it.
    return row && row->action == StoreJournal::LOCAL_DELETED;
}

std::optional<StoreJournal::Row> RemoteFileSystem::rowByCloudId(bool folder, std::int64_t cloudId, bool batched) {
    const auto path = _cloudDatabase->getFileByCloudId(folder, cloudId, batched);
    return path ? _cloudDatabase->lastRow(*path, batched) : std::nullopt;
}

// Sends one DELETE and, once it is accepted, updates the journal. The result follows the service
// alone: a missing row or a failed journal update is logged and still returns true, since the
// cloud item is gone by then.
bool RemoteFileSystem::deleteEntry(const RemovalEntry& entry, const char* operation,
                                   std::optional<std::string>& journalPath) {
    const std::string id = std::to_string(entry.cloudId);
    const bool folder = entry.kind == Kind::FOLDER;
    const auto& endpoint = folder                    ? api::API::folders.deleteFolder
                           : entry.kind == Kind::DRILL ? api::API::drills.deleteDrill
                                                       : api::API::sessions.deleteSession;
    bool done = false;
    send([&] { return endpoint.prepareAPIRequest("DELETE", id)->goBlocked(); },
         [&](const Json& reply) {
             // A folder DELETE may answer nothing or no "Success"; a "Success" that is there must hold.
             const bool accepted = folder && !member(reply, "Success").is_null() ? isSuccess(reply)
                                   : folder                                     ? true
                                                                                : isSuccess(reply);
             if (!accepted) {
                 // Only a reply of the service's own form that says no refuses the removal; a page from something
                 // in between does not.
                 if (member(reply, "Success").is_boolean()) _removalRefusal = RemovalRefusal{};
                 return Error::notifyCloudErrorOrReportMessage2(reply, here());
             }
             // At this point the service has accepted the DELETE but the journal row still stands,
             // so a stop here leaves a row for an item that the cloud no longer holds.
             VELLORA_CRASH_POINT("removal-accepted");
             JournalBatch batch(_cloudDatabase.get(), false);
             const auto row = rowByCloudId(folder, entry.cloudId, true);
             // The path comes from the journal because entry.filePath may be built from cloud
             // names or bare ids, which need not match the local path.
             journalPath = row ? std::optional(row->filePath) : std::nullopt;
             if (!row) {
                 log(std::string(operation) + "(): removeCloudAction(): failed: no filename found for cloud id: " +
                     entry.filePath);
             } else if (!(folder ? _cloudDatabase->removeRemovedCloudFolderActions2(row->filePath, true)
                                 : _cloudDatabase->removeCloudAction2(row->filePath, folder, true))) {
                 log(std::string(operation) + "(): removeCloudAction(): failed: " + row->filePath);
             }
             done = true;
         },
         [&](const Json& result, int) {
             // The operation name is more than log text: it picks the notification. A session
             // removed on its own takes this branch, while one removed as part of a folder arrives
             // with the queue name and takes the other.
             if (entry.kind == Kind::SESSION && std::string(operation) == "removeSessionBlocked") {
                 Error::notifyCloudErrorMessage3(result, here());
             } else {
                 Error::notifyCloudErrorOrReportMessage3(result, here());
             }
         });
    return done;
}

} // namespace utils
