#include "sync/FetchBookkeeping.h"

#include "sync/FileSystem.h"

#include "journal/CloudDatabase.h"
#include "store/Store.h"
#include "sync/IncrementalCloudItemInternalAction.h"
#include "utils/SyncClock.h"
#include "utils/Trace.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

namespace utils::fetch {

std::optional<Date> Bookkeeping::_usedServerTimestamp;
std::optional<Date> Bookkeeping::_usedServerTimestampReceivedTime;
std::optional<Date> Bookkeeping::_usedServerTimestampReceivedTimeForDrills;
std::optional<Date> Bookkeeping::_usedServerTimestampReceivedTimeForSessions;
std::optional<std::string> Bookkeeping::_cacheForDrillsTimestamp;
std::vector<platform::Json> Bookkeeping::_cacheForDrills;
std::optional<std::string> Bookkeeping::_cacheForSessionsTimestamp;
std::vector<platform::Json> Bookkeeping::_cacheForSessions;
std::optional<Date> Bookkeeping::_cacheForDrillsServerTime;
std::optional<Date> Bookkeeping::_cacheForSessionsServerTime;
std::recursive_mutex Bookkeeping::_cacheMutex;

namespace {

void keepEarlier(std::optional<Date>& time, const std::optional<Date>& other) {
    if (other && (!time || *other < *time)) time = other;
}

} // namespace

void Bookkeeping::sessionReset() {
    _throttleSkipped = false;
    _previousServerTimestamp.reset();
    _allChangesDecided = false;
    _sessionServerTime.reset();
    _serverClockOffset = 0;
}

void Bookkeeping::startReply(CloudDatabase& db) {
    _allChangesDecided = false;
    // A document the last fetch left waiting for its download whose row went since (a rename here onto its name
    // took its place): a follow-up's fetch would start after it, so this one lists it again.
    if (!downloadsDecidedKnown(db)) _lastFetchDecided = false;
    if (!_followUpSession) _lastFetchDecided = false;
    // A follow-up may spare that reply: the downloads it left waiting then stay for the session's end to check, as
    // a rename here may still take one's row while this session runs.
    if (!_lastFetchDecided) _downloadsDecided.clear();
    // Kept for a follow-up that spares the reply: an edit saved meanwhile is still weighed against its changes.
    _sparedDocumentChanges = std::exchange(_replyDocumentChanges, {});
    _sparedChangesWeighed = std::exchange(_documentChangesWeighed, {});
    _foldersFromOtherRoot = false;
    _fetchedAfresh.clear();
    _sessionServerTime.reset();
}

void Bookkeeping::removalAnswered(bool folder, std::int64_t cloudId) {
    std::lock_guard lock(_removalsMutex);
    _removalsAnswered[{folder, cloudId}] = SyncClock::get().now();
}

bool Bookkeeping::removalAwaitsList(bool folder) {
    std::lock_guard lock(_removalsMutex);
    return std::any_of(_removalsAnswered.begin(), _removalsAnswered.end(),
                       [folder](const auto& answered) { return answered.first.first == folder; });
}

bool Bookkeeping::checkRemovalsAnswered(const std::vector<std::shared_ptr<IncrementalCloudItem>>& received) {
    std::lock_guard lock(_removalsMutex);
    bool due = false;
    for (auto it = _removalsAnswered.begin(); it != _removalsAnswered.end();) {
        const auto& [key, answeredAt] = *it;
        const auto& [folder, id] = key;
        // A list this reply did not ask for afresh says nothing yet: the removal waits for one that does.
        auto list = _fetchedAfresh.find(folder ? List::Folders : List::Drills);
        if (list == _fetchedAfresh.end() && !folder) list = _fetchedAfresh.find(List::Sessions);
        if (list == _fetchedAfresh.end()) {
            ++it;
            continue;
        }
        const bool shown = std::any_of(received.begin(), received.end(), [&](const auto& c) {
            return c && c->folder == folder && c->cloudId == id &&
                   c->action == IncrementalCloudItemInternalAction::DELETED;
        });
        // The answer's time in server time, with this session's offset and two seconds to spare for its drift.
        const double answeredOnServer = double(toServerTime(std::int64_t(std::floor(answeredAt)))) - 2;
        const bool listedFromBefore = list->second.time / 1000 <= answeredOnServer;
        if (!shown) {
            FileSystem::_log(listedFromBefore ? "CV2: A REMOVAL THE SERVICE ANSWERED IS IN NO CHANGE LIST: the next "
                                                "fetch compares the whole cloud"
                                              : "CV2: A REMOVAL THE SERVICE ANSWERED IS OLDER THAN THE CHANGE LIST: the "
                                                "next fetch compares the whole cloud",
                             std::nullopt, true, ", cloud id: " + std::to_string(id));
            _fullComparisonDue = true;
            due = true;
        }
        it = _removalsAnswered.erase(it);
    }
    return due;
}

void Bookkeeping::ended() {
    _lastFetchDecided = _allChangesDecided;
    _lastFetchServerTime = _sessionServerTime;
    if (_comparingFully && _allChangesDecided) _fullComparisonDue = false;
    _comparingFully = false;
}

std::string Bookkeeping::getPreviousServerTimestamp(const std::string& root) {
    const auto stored = store::Store::get_instance()->getString("cloud." + root + ".timestamp");
    if (!stored) return NO_TIMESTAMP;
    // A text that does not read as a time asks for every change again rather than stopping every session.
    try {
        DateUtils::parseRFC3339(*stored);
        return *stored;
    } catch (const std::exception&) {
        return NO_TIMESTAMP;
    }
}

const std::string& Bookkeeping::readStoredTime(const std::string& root) {
    _previousServerTimestamp = getPreviousServerTimestamp(root);
    return *_previousServerTimestamp;
}

void Bookkeeping::serverTimeRead(double unixSeconds, double sentMs, double localMs) {
    // Whole seconds, rounded down: a stored time never passes a change the server made after it.
    _usedServerTimestampReceivedTime = Date{localMs};
    _usedServerTimestamp = DateUtils::dateFromUnix(std::floor(unixSeconds));
    _sessionServerTime = _usedServerTimestamp;
    // The service read its clock between the request's start and the reply's arrival, so the offset lies between
    // the two readings. A whole second there is taken, the one nearest the arrival: rounded from the arrival alone,
    // a reply slow on its way back puts the offset a second low, and an edit saved here just after its own upload
    // would look older than that upload.
    const double low = unixSeconds - localMs / 1000, high = unixSeconds - sentMs / 1000;
    _serverClockOffset = std::ceil(low) <= high ? std::int64_t(std::ceil(low)) : std::llround(low);
    _previousServerTimestamp = notAheadOf(*_previousServerTimestamp, _usedServerTimestamp);
}

std::string Bookkeeping::notAheadOf(const std::string& stored, const std::optional<Date>& serverNow) {
    if (!serverNow || !(*serverNow < DateUtils::parseRFC3339(stored))) return stored;
    trace(here("FileSystem", "updateServerTime"),
          "getIncrementalCloudUpdates(): stored timestamp ahead of the server: " + stored);
    return NO_TIMESTAMP;
}

void Bookkeeping::completeUpTo(const std::optional<Date>& time) { keepEarlier(_sessionServerTime, time); }

bool Bookkeeping::spares(List list) {
    if (_comparingFully) return false;
    // A removal answered since is checked against a list fetched afresh, and what the service did meanwhile (an
    // upload whose answer found its row renamed away) comes with it.
    {
        std::lock_guard lock(_removalsMutex);
        if (!_removalsAnswered.empty()) return false;
    }
    if (marker(list) != _previousServerTimestamp || !_followUpSession || !_lastFetchDecided) return false;
    keepEarlier(_sessionServerTime, _lastFetchServerTime);
    if (list != List::Folders) {
        _replyDocumentChanges = _sparedDocumentChanges;
        _documentChangesWeighed = _sparedChangesWeighed;
    }
    return true;
}

std::optional<std::string>& Bookkeeping::marker(List list) {
    switch (list) {
    case List::Folders: return _previousReceivedFoldersServerTimestamp;
    case List::Drills: return _previousReceivedDrillsServerTimestamp;
    case List::Sessions: break;
    }
    return _previousReceivedSessionsServerTimestamp;
}

void Bookkeeping::relistLostDownloads(CloudDatabase& db, const std::function<bool(const std::string&)>& onDisk) {
    if (!downloadsDecidedKnown(db) || (onDisk && !downloadsMade(db, onDisk)))
        _allChangesDecided = _lastFetchDecided = false;
}

bool Bookkeeping::downloadsMade(CloudDatabase& db, const std::function<bool(const std::string&)>& onDisk) const {
    for (const auto& [folder, id] : _downloadsDecided) {
        if (folder) continue;
        // Deleted here after the session listed it, and brought back by the decisions: the walk of the rows met the
        // listing's document, not on disk, and queued nothing. A stored time past the change would leave only the
        // row to bring it down, and a document moved here onto its path takes that.
        using enum utils::FileSystemCloudAction;
        const auto path = db.getFileByCloudId(false, id);
        if (!path || db.getLastCloudActionAction2(*path) != CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED || onDisk(*path))
            continue;
        FileSystem::_log("CV2: A DOCUMENT DECIDED TO COME DOWN DID NOT: the next fetch lists it again", *path, false,
                         ", cloud id: " + std::to_string(id));
        return false;
    }
    return true;
}

bool Bookkeeping::downloadsDecidedKnown(CloudDatabase& db) const {
    for (const auto& [folder, id] : _downloadsDecided) {
        // Edited here before its download was written: the next fetch lists the cloud's change again, so that the
        // edit is weighed against it before it goes up (the edit may have been held for want of the cloud's text).
        if (!folder &&
            db.getLastCloudActionByCloudId(false, id) == utils::FileSystemCloudAction::CLOUD_ACTION_LOCAL_UPDATED) {
            FileSystem::_log("CV2: A DOCUMENT WAITING FOR ITS DOWNLOAD WAS EDITED HERE: the next fetch lists it again",
                             std::nullopt, true, ", cloud id: " + std::to_string(id));
            return false;
        }
        if (db.getFileByCloudId(folder, id)) continue;
        FileSystem::_log(folder ? "CV2: A FOLDER WAITING FOR ITS DOWNLOAD LOST ITS ROW: the next fetch lists it again"
                                : "CV2: A DOCUMENT WAITING FOR ITS DOWNLOAD LOST ITS ROW: the next fetch lists it again",
                         std::nullopt, false, ", cloud id: " + std::to_string(id));
        return false;
    }
    return true;
}

void Bookkeeping::noteReply(const std::vector<std::shared_ptr<IncrementalCloudItem>>& received) {
    for (const auto& c : received) {
        if (c && !c->folder) _replyDocumentChanges[c->cloudId].emplace_back(c->cloudTimestamp, c->filePath, c->action);
    }
    for (auto& [id, list] : _replyDocumentChanges) {
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    }
}

bool Bookkeeping::cloudChangeUnweighed(const CloudFileRecord& row) const {
    if (_allChangesDecided || row.folder || row.cloudId == -1 || _documentChangesWeighed.contains(row.cloudId))
        return false;
    const auto it = _replyDocumentChanges.find(row.cloudId);
    if (it == _replyDocumentChanges.end()) return false;
    const std::int64_t synced = row.cloudTimestamp.value_or(-1);
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const auto& change) { return std::get<0>(change) > synced; });
}

bool Bookkeeping::onlyMovedInTheReply(std::int64_t cloudId, const std::string& origin, std::int64_t synced,
                                      std::int64_t cloud) const {
    const auto it = _replyDocumentChanges.find(cloudId);
    if (it == _replyDocumentChanges.end()) return false;
    std::string at = origin;
    std::int64_t last = -1;
    for (const auto& [time, path, action] : it->second) {
        if (time <= synced) continue;
        if (action != IncrementalCloudItemInternalAction::MODIFIED || path == at) return false;
        at = path;
        last = time;
    }
    return last != -1 && last == cloud;
}

std::int64_t Bookkeeping::lastTextChangeInTheReply(std::int64_t cloudId, const std::string& origin,
                                                   std::int64_t synced, std::int64_t cloud) const {
    const auto it = _replyDocumentChanges.find(cloudId);
    if (it == _replyDocumentChanges.end()) return -1;
    std::string at = origin;
    std::int64_t last = -1, edited = -1;
    for (const auto& [time, path, action] : it->second) {
        if (time <= synced) continue;
        if (action != IncrementalCloudItemInternalAction::MODIFIED) return -1;
        if (path == at) edited = time;
        at = path;
        last = time;
    }
    return last != -1 && last == cloud ? edited : -1;
}

std::int64_t Bookkeeping::latestReplyChange(std::int64_t cloudId) const {
    const auto it = _replyDocumentChanges.find(cloudId);
    if (it == _replyDocumentChanges.end() || it->second.empty()) return -1;
    return std::get<0>(it->second.back());   // sorted by time
}

std::int64_t Bookkeeping::replyChangeBefore(std::int64_t cloudId, std::int64_t synced, std::int64_t cloud) const {
    const auto it = _replyDocumentChanges.find(cloudId);
    std::int64_t latest = -1;
    if (it == _replyDocumentChanges.end()) return latest;
    for (const auto& change : it->second) {
        const std::int64_t time = std::get<0>(change);
        if (time > synced && time < cloud) latest = std::max(latest, time);
    }
    return latest;
}

int Bookkeeping::replyChangesAt(std::int64_t cloudId, std::int64_t second) const {
    const auto it = _replyDocumentChanges.find(cloudId);
    if (it == _replyDocumentChanges.end()) return 0;
    return int(std::count_if(it->second.begin(), it->second.end(),
                             [&](const auto& change) { return std::get<0>(change) == second; }));
}

std::optional<std::string> Bookkeeping::replyPlace(std::int64_t cloudId) const {
    const auto it = _replyDocumentChanges.find(cloudId);
    if (it == _replyDocumentChanges.end() || it->second.empty()) return std::nullopt;
    const auto& [time, path, action] = it->second.back();
    if (action == IncrementalCloudItemInternalAction::DELETED) return std::nullopt;
    return path;
}

std::optional<Date>& Bookkeeping::fetchRecord(const std::string& root) {
    return root == "Drills" ? _usedServerTimestampReceivedTimeForDrills : _usedServerTimestampReceivedTimeForSessions;
}

std::int64_t Bookkeeping::serverNowSeconds() {
    if (!_usedServerTimestamp || !_usedServerTimestampReceivedTime) return INT64_MAX;
    const double elapsedMs = std::max(0.0, SyncClock::get().now() * 1000 - _usedServerTimestampReceivedTime->time);
    return std::int64_t(std::floor(_usedServerTimestamp->time / 1000)) + std::int64_t(std::ceil(elapsedMs / 1000)) + 1;
}

Bookkeeping::FolderCache Bookkeeping::cacheOf(const std::string& root) {
    if (root == "Drills") return {_cacheForDrills, _cacheForDrillsTimestamp, _cacheForDrillsServerTime};
    return {_cacheForSessions, _cacheForSessionsTimestamp, _cacheForSessionsServerTime};
}

void Bookkeeping::clearShared() {
    _usedServerTimestamp.reset();
    _usedServerTimestampReceivedTime.reset();
    _usedServerTimestampReceivedTimeForDrills.reset();
    _usedServerTimestampReceivedTimeForSessions.reset();
    std::lock_guard caches(_cacheMutex);
    _cacheForDrillsTimestamp.reset();
    _cacheForDrills.clear();
    _cacheForSessionsTimestamp.reset();
    _cacheForSessions.clear();
}

} // namespace utils::fetch
