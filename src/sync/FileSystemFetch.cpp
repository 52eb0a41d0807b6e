#include "sync/FileSystem.h"

#include "api/API.h"
#include "platform/Clock.h"
#include "store/Store.h"
#include "utils/Error.h"
#include "documentstore/FolderWatcher.h"
#include "sync/IncrementalCloudItemInternalAction.h"
#include "cloudclient/RemoteFileSystem.h"
#include "utils/SafePath.h"
#include "utils/SyncClock.h"
#include "utils/Trace.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace utils {

std::optional<Date> FileSystem::_cacheForDrillsServerTime;
std::optional<Date> FileSystem::_cacheForSessionsServerTime;

namespace {

using platform::Json;
using platform::member;

constexpr const char* NO_TIMESTAMP = "1970-01-01T00:00:00Z";

PositionRecord at(const char* member) { return here("FileSystem", member); }

// The application timer in seconds; a reading below one millisecond counts as 0.
double timerSeconds() {
    const auto ms = platform::Clock::msSinceStart();
    return ms < 1 ? 0 : double(ms) / 1000;
}

// A path the service gave, for a log line: control characters shown as \xNN so one change stays one line.
std::string printable(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

// An item path inside a root: one or more valid names joined by "/", nothing that could leave the root.
bool isItemPath(const std::string& path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    while (true) {
        const auto slash = path.find('/', start);
        if (!SafePath::isValidSegment(std::string_view(path).substr(start, slash - start))) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// A change's time in seconds, when the item carries a usable one.
std::optional<double> changeTime(const Json& raw) {
    const Json& time = member(raw, "ActionedOnUnix");
    if (!time.is_number() || !std::isfinite(time.get<double>()) || std::abs(time.get<double>()) > 8.64e12) {
        return std::nullopt;
    }
    return time.get<double>();
}

const std::string* fullPath(const Json& raw) {
    const Json& path = member(raw, "ItemFullPath");
    return path.is_string() ? &path.get_ref<const std::string&>() : nullptr;
}

// A stored time later than the service's clock now was read before that clock went back: changes made since carry
// earlier times than it, so every change is asked for again (the decisions are idempotent).
std::string notAheadOf(const std::string& stored, const std::optional<Date>& serverNow) {
    if (!serverNow || !(*serverNow < DateUtils::parseRFC3339(stored))) return stored;
    trace(at("updateServerTime"), "getIncrementalCloudUpdates(): stored timestamp ahead of the server: " + stored);
    return NO_TIMESTAMP;
}

void keepEarlier(std::optional<Date>& time, const std::optional<Date>& other) {
    if (other && (!time || *other < *time)) time = other;
}

// What a change reply must look like to be read at all; anything else is a failed fetch, never "no changes".
bool isChangeReply(const Json& reply) { return RemoteFileSystem::isSuccess(reply) && member(reply, "Data").is_array(); }

// The folders cache of one root and what belongs with it.
struct CacheOf {
    std::vector<Json>& items;
    std::optional<std::string>& timestamp;
    std::optional<Date>& serverTime;
};

void clear(const CacheOf& cache) {
    cache.items.clear();
    cache.timestamp.reset();
    cache.serverTime.reset();
}

} // namespace

namespace fetch {

// The three change fetches of one session of an engine.
class ChangeFetch {
public:
    explicit ChangeFetch(FileSystem& engine)
        : fs_(engine), root_(engine._fileSystem->get_cloudParentFolder()), prefix_("/" + root_ + "/") {}

    // True when the reply for the stored timestamp was handled before and may be spared: only in a follow-up
    // session whose predecessor decided every change it received. The changes since that reply's server time are
    // then left for a later fetch, so the session stores no later server time.
    bool spare(const std::optional<std::string>& marker) {
        if (fs_._comparingFully) return false;
        if (marker != fs_._previousServerTimestamp || !fs_._followUpSession || !fs_._lastFetchDecided) return false;
        keepEarlier(fs_._sessionServerTime, fs_._lastFetchServerTime);
        fs_.releaseIncrementalCloudUpdatesLock();
        return true;
    }

    // The change for the sink, or none when the item is unusable or its path could leave the root (one log line).
    IncrementalCloudItemPtr change(const Json& raw, const std::string& prefix, bool folder,
                                   bool beforeStoredTime = false) {
        const std::string* path = fullPath(raw);
        const auto time = changeTime(raw);
        const auto id = RemoteFileSystem::integer(member(raw, "Id"));
        const std::string relative = path && path->starts_with(prefix) ? path->substr(prefix.size()) : std::string();
        if (!time || !id || !isItemPath(relative)) {
            FileSystem::_log("getIncrementalCloudUpdates(): change dropped:", path ? printable(*path) : "null", false,
                             ", cloud id: " + (id ? std::to_string(*id) : std::string("null")));
            return nullptr;
        }
        const Json& action = member(raw, "Action");
        auto item = std::make_shared<IncrementalCloudItem>();
        item->cloudTimestamp = std::int64_t(*time);
        item->timestamp = fs_.quietTimestamp(relative);
        item->folder = folder;
        item->action = IncrementalCloudItemInternalAction::fromString(
            action.is_string() ? std::optional<std::string>(action.get<std::string>()) : std::nullopt);
        item->filePath = relative;
        item->cloudId = *id;
        item->beforeStoredTime = beforeStoredTime;
        return item;
    }

    void folders(const FileSystem::ItemSink& sink, std::jthread& replay) {
        if (spare(fs_._previousReceivedFoldersServerTimestamp)) return;
        const std::string other = root_ == "Drills" ? "Sessions" : "Drills";
        const CacheOf own = cacheOf(root_);
        const CacheOf others = cacheOf(other);
        std::unique_lock lock(FileSystem::_cacheMutex);
        // What the other root kept for this one starts at this root's stored time: a full comparison asks itself.
        if (fs_._previousServerTimestamp == own.timestamp && !fs_._comparingFully) {
            fs_._foldersFromOtherRoot = true;
            std::vector<Json> items = std::move(own.items);
            // Changes made since the other root's fetch are in no reply yet: its next fetch brings them for both.
            if (!own.serverTime || !fs_._sessionServerTime || *own.serverTime < *fs_._sessionServerTime)
                FileSystem::askForSession(other);
            keepEarlier(fs_._sessionServerTime, own.serverTime);
            clear(own);
            lock.unlock();
            replay = std::jthread([&engine = fs_, items = std::move(items), sink] {
                ChangeFetch(engine).replayCache(items, sink);
            });
            return;
        }
        clear(own);
        clear(others);
        lock.unlock();
        const std::string otherStored =
            notAheadOf(FileSystem::getPreviousServerTimestamp(other), fs_._sessionServerTime);
        const Date ownDate = DateUtils::parseRFC3339(fs_._previousServerTimestamp.value_or(NO_TIMESTAMP));
        const Date otherDate = DateUtils::parseRFC3339(otherStored);
        const std::string query = fs_._comparingFully ? NO_TIMESTAMP
                                  : otherDate < ownDate ? otherStored
                                                        : fs_._previousServerTimestamp.value_or(NO_TIMESTAMP);
        const auto request = api::API::folders.getFoldersAfterTime.getBlocked(std::nullopt, nullptr, {{"timestamp", query}});
        request->success([&](const Json& reply) {
            if (fs_._cancelled || !replyUsable(reply)) return;
            std::vector<Json> forOther;
            // The other root cannot decide a change stamped ahead of the service's clock yet: none asks for it.
            bool forOtherWaiting = false;
            const std::int64_t serverNow = FileSystem::serverNowSeconds();
            for (const auto& raw : member(reply, "Data")) {
                const std::string* path = fullPath(raw);
                const auto time = changeTime(raw);
                const std::optional<Date> date = time ? std::optional(DateUtils::dateFromUnix(*time)) : std::nullopt;
                if (path && path->starts_with(prefix_)) {
                    const bool before = date && *date < ownDate;
                    if (before && !fs_._comparingFully) continue;
                    if (auto item = change(raw, prefix_, true, before)) sink(item);
                } else if (path && date && !(*date < otherDate) && path->starts_with("/" + other + "/")) {
                    forOther.push_back(raw);
                    forOtherWaiting = forOtherWaiting || *time <= double(serverNow);
                }
            }
            {
                std::lock_guard cacheLock(FileSystem::_cacheMutex);
                others.items = std::move(forOther);
                others.timestamp = otherStored;
                others.serverTime = FileSystem::_usedServerTimestamp;
            }
            // The other root decides its changes in a session of its own: one more, so they never wait for an
            // unrelated change there.
            if (forOtherWaiting) FileSystem::askForSession(other);
            fs_._previousReceivedFoldersServerTimestamp = fs_._previousServerTimestamp;
            fs_.releaseIncrementalCloudUpdatesLock();
        });
        request->error([this](const Json& result) { failed(result); });
    }

    void documents(const api::APIEntity2& endpoint, std::optional<std::string>& marker, bool markOnItems,
                   const FileSystem::ItemSink& sink) {
        if (spare(marker)) return;
        const std::string stored = fs_._previousServerTimestamp.value_or(NO_TIMESTAMP);
        const Date storedDate = DateUtils::parseRFC3339(stored);
        const auto request = endpoint.getBlocked(std::nullopt, nullptr,
                                                 {{"timestamp", fs_._comparingFully ? NO_TIMESTAMP : stored}});
        request->success([&](const Json& reply) {
            if (fs_._cancelled || !replyUsable(reply)) return;
            bool handedOn = false;
            for (const auto& raw : member(reply, "Data")) {
                const std::string* path = fullPath(raw);
                if (!path || !path->starts_with(prefix_)) continue;
                const auto time = changeTime(raw);
                const bool before = time && DateUtils::dateFromUnix(*time) < storedDate;
                if (auto item = change(raw, prefix_, false, before)) {
                    sink(item);
                    handedOn = true;
                }
            }
            if (handedOn || !markOnItems) marker = fs_._previousServerTimestamp;
            fs_.releaseIncrementalCloudUpdatesLock();
        });
        request->error([this](const Json& result) { failed(result); });
    }

    void replayCache(const std::vector<Json>& items, const FileSystem::ItemSink& sink) {
        try {
            for (const auto& raw : items) {
                if (auto item = change(raw, prefix_, true)) sink(item);
            }
        } catch (const std::exception& e) {
            // The worker sees the cancellation once the replay has ended and decides nothing of this fetch.
            trace(at("getFoldersIncrementalCloudUpdates"), "replay: " + std::string(e.what()));
            fs_._cancelled = true;
        }
        fs_.releaseIncrementalCloudUpdatesLock();
    }

private:
    // A reply without a true "Success" or without a list of changes ends the session.
    bool replyUsable(const Json& reply) {
        if (isChangeReply(reply)) return true;
        Error::notifyCloudErrorOrReportMessage2(reply, at("getIncrementalCloudUpdates"));
        fs_.endSession(false);
        fs_.releaseIncrementalCloudUpdatesLock();
        return false;
    }

    void failed(const Json& result) {
        if (fs_._cancelled) return;
        Error::notifyCloudErrorOrReportMessage3(result, at("getIncrementalCloudUpdates"));
        fs_.endSession(false);
        fs_.releaseIncrementalCloudUpdatesLock();
    }

    // The folders cache of a root, which the engine keeps for both roots.
    static CacheOf cacheOf(const std::string& root) {
        if (root == "Drills") {
            return {FileSystem::_cacheForDrills, FileSystem::_cacheForDrillsTimestamp,
                    FileSystem::_cacheForDrillsServerTime};
        }
        return {FileSystem::_cacheForSessions, FileSystem::_cacheForSessionsTimestamp,
                FileSystem::_cacheForSessionsServerTime};
    }

    FileSystem& fs_;
    const std::string root_;
    const std::string prefix_;
};

} // namespace fetch

void FileSystem::listFileSystem() {
    trace(at("listFileSystem"), "listFileSystem(): init");
    const double start = timerSeconds();
    _followUpSession = _fileSystem->get_needsResync();
    if (_followUpSession) {
        _fileSystem->set_needsResync(false);
    } else {
        notice("Cloud: Syncing");
    }
    if (!_cancelled) {
        const std::string root = _fileSystem->get_cloudParentFolder();
        if (root == "Drills") {
            _localRootFolderItemData = FolderWatcher::getDrillsItemData();
        } else if (root == "Sessions") {
            _localRootFolderItemData = FolderWatcher::getSessionsItemData();
        } else {
            throw std::runtime_error("Unsupported cloud parent folder");
        }
        _localRootFolderItemData->cloudId = _fileSystem->get_cloudParentFolderId();
    }
    trace(at("listFileSystem"), "listFileSystem(): done: ", timerSeconds() - start);
}

std::string FileSystem::getPreviousServerTimestamp(const std::string& root) {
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

void FileSystem::updateServerTime() {
    const std::string root = _fileSystem->get_cloudParentFolder();
    trace(at("updateServerTime"), "getIncrementalCloudUpdates(): init");
    _previousServerTimestamp = getPreviousServerTimestamp(root);
    trace(at("updateServerTime"),
          "getIncrementalCloudUpdates(): previous server timestamp@" + root + ": " + *_previousServerTimestamp);
    if (_cancelled) return;
    const double sentMs = SyncClock::get().now() * 1000;
    const auto request = api::API::general.getServerTime.prepareAPIRequest("GET")->goBlocked();
    // The reply's arrival, not the midpoint of the exchange: a request held up on its way (a busy service) would put
    // the midpoint well before the service read its clock, and local edits would look later than they were.
    const double localMs = SyncClock::get().now() * 1000;
    request->success([this, sentMs, localMs](const Json& reply) {
        const Json& unix = member(reply, "CurrentDateTimeUnix");
        // Without a usable server time no local time can be compared with the cloud's: the fetch fails.
        if (!RemoteFileSystem::isSuccess(reply) || !unix.is_number() || !std::isfinite(unix.get<double>()) ||
            std::abs(unix.get<double>()) > 8.64e12) {
            Error::notifyCloudErrorOrReportMessage2(reply, at("updateServerTime"));
            endSession(false);
            return;
        }
        // Whole seconds, rounded down: a stored time never passes a change the server made after it.
        _usedServerTimestampReceivedTime = Date{localMs};
        _usedServerTimestamp = DateUtils::dateFromUnix(std::floor(unix.get<double>()));
        _sessionServerTime = _usedServerTimestamp;
        // The service read its clock between the request's start and the reply's arrival, so the offset lies
        // between the two readings. A whole second there is taken, the one nearest the arrival: rounded from the
        // arrival alone, a reply slow on its way back puts the offset a second low, and an edit saved here just
        // after its own upload would look older than that upload.
        const double low = unix.get<double>() - localMs / 1000, high = unix.get<double>() - sentMs / 1000;
        _serverClockOffset = std::ceil(low) <= high ? std::int64_t(std::ceil(low)) : std::llround(low);
        _previousServerTimestamp = notAheadOf(*_previousServerTimestamp, _usedServerTimestamp);
        trace(at("updateServerTime"),
              "getIncrementalCloudUpdates(): used server timestamp: " + DateUtils::toRFC3339(*_usedServerTimestamp));
    });
    request->error([this](const Json& result) {
        if (!api::API::get_offline()) Error::notifyCloudErrorOrReportMessage3(result, at("updateServerTime"));
        endSession(false);
    });
}

void FileSystem::getFoldersIncrementalCloudUpdates(const ItemSink& sink) {
    waitForReplay();
    fetch::ChangeFetch(*this).folders(sink, _replayThread);
}

void FileSystem::getDrillsIncrementalCloudUpdates(const ItemSink& sink) {
    fetch::ChangeFetch(*this).documents(api::API::drills.getAllAfterTime, _previousReceivedDrillsServerTimestamp, true,
                                        sink);
}

void FileSystem::getSessionsIncrementalCloudUpdates(const ItemSink& sink) {
    fetch::ChangeFetch(*this).documents(api::API::sessions.getAllAfterTime, _previousReceivedSessionsServerTimestamp,
                                        false, sink);
}

void FileSystem::waitForReplay() {
    if (_replayThread.joinable()) _replayThread.join();
}

bool FileSystem::hasMovedFromCloudActions() { return !database()->getMovedFromCloudActions().empty(); }

bool FileSystem::hasMoveActions() const { return !_moveActions.empty(); }

} // namespace utils
