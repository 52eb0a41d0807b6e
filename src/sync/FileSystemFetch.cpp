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

namespace {

using platform::Json;
using platform::member;
using fetch::NO_TIMESTAMP;
using Bookkeeping = fetch::Bookkeeping;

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

// What a change reply must look like to be read at all; anything else is a failed fetch, never "no changes".
bool isChangeReply(const Json& reply) { return RemoteFileSystem::isSuccess(reply) && member(reply, "Data").is_array(); }

} // namespace

namespace fetch {

// The three change fetches of one session of an engine.
class ChangeFetch {
public:
    explicit ChangeFetch(FileSystem& engine)
        : fs_(engine), book_(engine._fetch), root_(engine._fileSystem->get_cloudParentFolder()),
          prefix_("/" + root_ + "/") {}

    // A reply handled before is spared: the fetch is done.
    bool spare(Bookkeeping::List list) {
        if (!book_.spares(list)) return false;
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
        if (spare(Bookkeeping::List::Folders)) return;
        const std::string other = root_ == "Drills" ? "Sessions" : "Drills";
        const Bookkeeping::FolderCache own = Bookkeeping::cacheOf(root_);
        const Bookkeeping::FolderCache others = Bookkeeping::cacheOf(other);
        std::unique_lock lock(Bookkeeping::cacheMutex());
        // What the other root kept for this one starts at this root's stored time: a full comparison asks itself, and
        // so does a fetch that must show a folder removal the service answered, which only a list asked afresh tells.
        if (book_.previousServerTimestamp() == own.timestamp && !book_.comparingFully() &&
            !book_.removalAwaitsList(true)) {
            book_.tookOtherRootsFolders();
            std::vector<Json> items = std::move(own.items);
            // Changes made since the other root's fetch are in no reply yet: its next fetch brings them for both.
            if (!own.serverTime || !book_.sessionServerTime() || *own.serverTime < *book_.sessionServerTime())
                FileSystem::askForSession(other);
            book_.completeUpTo(own.serverTime);
            own.clear();
            lock.unlock();
            replay = std::jthread([&engine = fs_, items = std::move(items), sink] {
                ChangeFetch(engine).replayCache(items, sink);
            });
            return;
        }
        own.clear();
        others.clear();
        lock.unlock();
        const std::string otherStored =
            Bookkeeping::notAheadOf(Bookkeeping::getPreviousServerTimestamp(other), book_.sessionServerTime());
        const Date ownDate = DateUtils::parseRFC3339(book_.previousServerTimestamp().value_or(NO_TIMESTAMP));
        const Date otherDate = DateUtils::parseRFC3339(otherStored);
        // The other root with no time of its own (never synced, or its engine not running) would have this fetch ask
        // for the whole history every time: the list starts at this root's time, and the other root fetches its own.
        const bool keepForOther = otherStored != NO_TIMESTAMP || !(DateUtils::parseRFC3339(NO_TIMESTAMP) < ownDate);
        const std::string query = book_.comparingFully()              ? NO_TIMESTAMP
                                  : keepForOther && otherDate < ownDate ? otherStored
                                                                        : book_.previousServerTimestamp().value_or(NO_TIMESTAMP);
        const auto request = api::API::folders.getFoldersAfterTime.getBlocked(std::nullopt, nullptr, {{"timestamp", query}});
        request->success([&](const Json& reply) {
            if (fs_._loop.cancelled() || !replyUsable(reply)) return;
            std::vector<Json> forOther;
            // The other root cannot decide a change stamped ahead of the service's clock yet: none asks for it.
            bool forOtherWaiting = false;
            const std::int64_t serverNow = Bookkeeping::serverNowSeconds();
            for (const auto& raw : member(reply, "Data")) {
                const std::string* path = fullPath(raw);
                const auto time = changeTime(raw);
                const std::optional<Date> date = time ? std::optional(DateUtils::dateFromUnix(*time)) : std::nullopt;
                if (path && path->starts_with(prefix_)) {
                    const bool before = date && *date < ownDate;
                    if (before && !book_.comparingFully()) continue;
                    if (auto item = change(raw, prefix_, true, before)) sink(item);
                } else if (keepForOther && path && date && !(*date < otherDate) &&
                           path->starts_with("/" + other + "/")) {
                    forOther.push_back(raw);
                    forOtherWaiting = forOtherWaiting || *time <= double(serverNow);
                }
            }
            if (keepForOther) {
                std::lock_guard cacheLock(Bookkeeping::cacheMutex());
                others.items = std::move(forOther);
                others.timestamp = otherStored;
                others.serverTime = Bookkeeping::usedServerTimestamp();
            }
            // The other root decides its changes in a session of its own: one more, so they never wait for an
            // unrelated change there.
            if (forOtherWaiting) FileSystem::askForSession(other);
            book_.fetchedAfresh(Bookkeeping::List::Folders, DateUtils::parseRFC3339(query));
            book_.handled(Bookkeeping::List::Folders);
            fs_.releaseIncrementalCloudUpdatesLock();
        });
        request->error([this](const Json& result) { failed(result); });
    }

    void documents(const api::APIEntity2& endpoint, Bookkeeping::List list, bool markOnItems,
                   const FileSystem::ItemSink& sink) {
        if (spare(list)) return;
        const std::string stored = book_.previousServerTimestamp().value_or(NO_TIMESTAMP);
        const Date storedDate = DateUtils::parseRFC3339(stored);
        const auto request = endpoint.getBlocked(std::nullopt, nullptr,
                                                 {{"timestamp", book_.comparingFully() ? NO_TIMESTAMP : stored}});
        request->success([&](const Json& reply) {
            if (fs_._loop.cancelled() || !replyUsable(reply)) return;
            book_.fetchedAfresh(list, book_.comparingFully() ? DateUtils::parseRFC3339(NO_TIMESTAMP) : storedDate);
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
            if (handedOn || !markOnItems) book_.handled(list);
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
            fs_._loop.cancel();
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
        if (fs_._loop.cancelled()) return;
        Error::notifyCloudErrorOrReportMessage3(result, at("getIncrementalCloudUpdates"));
        fs_.endSession(false);
        fs_.releaseIncrementalCloudUpdatesLock();
    }

    FileSystem& fs_;
    Bookkeeping& book_;
    const std::string root_;
    const std::string prefix_;
};

} // namespace fetch

void FileSystem::listFileSystem() {
    trace(at("listFileSystem"), "listFileSystem(): init");
    const double start = timerSeconds();
    _fetch.setFollowUpSession(_fileSystem->get_needsResync());
    if (_fetch.followUpSession()) {
        _fileSystem->set_needsResync(false);
    } else {
        notice("Cloud: Syncing");
    }
    if (!_loop.cancelled()) {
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

void FileSystem::updateServerTime() {
    const std::string root = _fileSystem->get_cloudParentFolder();
    trace(at("updateServerTime"), "getIncrementalCloudUpdates(): init");
    const std::string stored = _fetch.readStoredTime(root);
    trace(at("updateServerTime"), "getIncrementalCloudUpdates(): previous server timestamp@" + root + ": " + stored);
    if (_loop.cancelled()) return;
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
        _fetch.serverTimeRead(unix.get<double>(), sentMs, localMs);
        trace(at("updateServerTime"),
              "getIncrementalCloudUpdates(): used server timestamp: " +
                  DateUtils::toRFC3339(*Bookkeeping::usedServerTimestamp()));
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
    fetch::ChangeFetch(*this).documents(api::API::drills.getAllAfterTime, Bookkeeping::List::Drills, true, sink);
}

void FileSystem::getSessionsIncrementalCloudUpdates(const ItemSink& sink) {
    fetch::ChangeFetch(*this).documents(api::API::sessions.getAllAfterTime, Bookkeeping::List::Sessions, false,
                                        sink);
}

void FileSystem::waitForReplay() {
    if (_replayThread.joinable()) _replayThread.join();
}

bool FileSystem::hasMovedFromCloudActions() { return !database()->getMovedFromCloudActions().empty(); }

bool FileSystem::hasMoveActions() const { return !_moves.moveActions().empty(); }

} // namespace utils
