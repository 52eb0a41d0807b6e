#pragma once

#include "platform/Json.h"
#include "utils/DateUtils.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace utils {

class CloudDatabase;
struct CloudFileRecord;
struct IncrementalCloudItem;

namespace fetch {

// The time a fetch asks from when it wants every change since the start.
inline constexpr const char* NO_TIMESTAMP = "1970-01-01T00:00:00Z";

// What the change fetch of one root keeps, within a session and across them: the stored and the server times it
// read, which replies it handled, what the last fetch decided, the reply's changes of each document, and whether a
// full comparison is due. The statics are the server time and the folders caches both roots' fetches share (touched
// inside sessions, which never overlap). Worker thread, but for planFullComparison.
class Bookkeeping {
public:
    // The three change lists of a session; each has its own record of the stored time it was last handled for.
    enum class List { Folders, Drills, Sessions };

    Bookkeeping() = default;
    Bookkeeping(const Bookkeeping&) = delete;
    Bookkeeping& operator=(const Bookkeeping&) = delete;

    // ---- a session
    // At its start: no stored time read, no change decided, no server time of its own.
    void sessionReset();
    // Whether its predecessor asked for it (a follow-up session).
    void setFollowUpSession(bool followUp) { _followUpSession = followUp; }
    bool followUpSession() const { return _followUpSession; }

    // ---- a fetch
    // At its start: nothing of a reply, no server time; the last fetch's reply is spared no more when a download it
    // left is known here no more or the session is no follow-up, and the downloads it left are kept only while it
    // may be spared.
    void startReply(CloudDatabase& db);
    // The throttle skipped the fetch: nothing was to be sent when it looked. A change made here after that look must
    // not go up weighed against the cached listings, which may not hold the other device's latest text.
    void throttleSkipped() { _throttleSkipped = true; }
    bool skippedByThrottle() const { return _throttleSkipped; }
    // Once the throttle let it through: a full comparison when one is due.
    void compareFullyIfDue() { _comparingFully = _fullComparisonDue.load(); }
    bool comparingFully() const { return _comparingFully; }
    // Due in an engine's first session and after a refused removal. Any thread.
    void planFullComparison() { _fullComparisonDue = true; }
    // A removal the service answered as made: the next change list fetched afresh for its kind must show the
    // deletion. Any thread.
    void removalAnswered(bool folder, std::int64_t cloudId);
    // Such a removal still waits for a list of its kind fetched afresh. Any thread.
    bool removalAwaitsList(bool folder);
    // The reply asked the service afresh for this list (not spared, not the other root's kept folders), listing
    // the changes from `from` (server time) on.
    void fetchedAfresh(List list, const Date& from) { _fetchedAfresh[list] = from; }
    // After the reply is in: the answered removals it shows are seen; one a list fetched afresh from before the
    // removal does not show was claimed but not made (or the journal lost track of it), and the next session's fetch
    // compares the whole cloud, as it does when the list began too late to tell. True when such a comparison became
    // due.
    bool checkRemovalsAnswered(const std::vector<std::shared_ptr<IncrementalCloudItem>>& received);
    // On every way out of a fetch that got past the throttle: what it decided is known to the next session.
    void ended();

    // The root's stored server time, read at the fetch's start; kept as read unless the service's clock is behind it.
    static std::string getPreviousServerTimestamp(const std::string& root);
    const std::string& readStoredTime(const std::string& root);
    const std::optional<std::string>& previousServerTimestamp() const { return _previousServerTimestamp; }
    // The service's clock read: `unixSeconds` its reading, sent and arrived the local clock's (ms) around it.
    void serverTimeRead(double unixSeconds, double sentMs, double localMs);
    // A stored time later than the service's clock now was read before that clock went back: changes made since carry
    // earlier times than it, so every change is asked for again (the decisions are idempotent).
    static std::string notAheadOf(const std::string& stored, const std::optional<Date>& serverNow);
    // The server time this root's fetch read (its own, never the other root's), which a clean session stores.
    const std::optional<Date>& sessionServerTime() const { return _sessionServerTime; }
    // The reply's changes are complete up to `time` only.
    void completeUpTo(const std::optional<Date>& time);
    // A local-clock time (seconds) in server time, with the offset measured when this session read the server time.
    std::int64_t toServerTime(std::int64_t localSeconds) const { return localSeconds + _serverClockOffset; }

    // True when the reply for the stored time was handled before and may be spared: only in a follow-up session whose
    // predecessor decided every change it received, and with no answered removal waiting to be seen. The changes
    // since that reply's server time are then left for a later fetch, so the session stores no later server time.
    bool spares(List list);
    // The reply was handled for the stored time read.
    void handled(List list) { marker(list) = _previousServerTimestamp; }
    // This session's folder changes are the list the other root's fetch kept, older than its document changes: a new
    // document in a folder known nowhere here waits for a follow-up session, which fetches both lists afresh.
    void tookOtherRootsFolders() { _foldersFromOtherRoot = true; }
    bool foldersFromOtherRoot() const { return _foldersFromOtherRoot; }

    // ---- what the fetch decided
    void setAllChangesDecided(bool all) { _allChangesDecided = all; }
    bool allChangesDecided() const { return _allChangesDecided; }
    // A document or folder the fetch left waiting for its download.
    void downloadDecided(bool folder, std::int64_t cloudId) { _downloadsDecided.emplace(folder, cloudId); }
    // One the fetch left waiting for its download and known here no more (a rename here onto its path took its
    // row), or a document whose download the session never made (`onDisk` finds nothing at its row, which still
    // waits): the next fetch lists it again, and this one's changes count as not all decided.
    void relistLostDownloads(CloudDatabase& db, const std::function<bool(const std::string&)>& onDisk = {});
    // Whatever session comes next asks for the changes again instead of sparing this session's reply.
    void askAgain() { _lastFetchDecided = false; }

    // ---- the reply's changes of each document
    void noteReply(const std::vector<std::shared_ptr<IncrementalCloudItem>>& received);
    void weighed(std::int64_t cloudId) { _documentChangesWeighed.insert(cloudId); }
    // The reply changed the document since the row's sync and that change was not weighed against the copy here (the
    // changes wait behind a move): an edit here waits for the session that weighs it.
    bool cloudChangeUnweighed(const CloudFileRecord& row) const;
    // True when every change the reply holds of the document since it was in step here moved it (the other device
    // renamed it, or moved it or a folder above it), the last of them being the cloud's time: its text is the one in
    // step.
    bool onlyMovedInTheReply(std::int64_t cloudId, const std::string& origin, std::int64_t synced,
                             std::int64_t cloud) const;
    // The same where changes of its text come before those moves: the time of the latest of them (one that left it
    // where it was), or -1 when the changes since `synced` are no such list.
    std::int64_t lastTextChangeInTheReply(std::int64_t cloudId, const std::string& origin, std::int64_t synced,
                                          std::int64_t cloud) const;
    // The time of the reply's latest change of the document (-1 when none).
    std::int64_t latestReplyChange(std::int64_t cloudId) const;
    // The reply's latest change of the document after `synced` and before `cloud` (-1 when none).
    std::int64_t replyChangeBefore(std::int64_t cloudId, std::int64_t synced, std::int64_t cloud) const;
    // How many of the reply's changes of the document fall within the whole second `second`.
    int replyChangesAt(std::int64_t cloudId, std::int64_t second) const;
    // Where the reply's latest change of the document left it: none when the reply holds no change of it, or that
    // change deleted it.
    std::optional<std::string> replyPlace(std::int64_t cloudId) const;

    // ---- shared by both roots' fetches
    // The local time of a root's last fetch, which the throttle reads; reset, the next session fetches at once.
    static std::optional<Date>& fetchRecord(const std::string& root);
    static const std::optional<Date>& usedServerTimestamp() { return _usedServerTimestamp; }
    static const std::optional<Date>& usedServerTimestampReceivedTime() { return _usedServerTimestampReceivedTime; }
    // The service's clock now in whole seconds, from the last server time read, with a second to spare (the largest
    // value when none was read). A change stamped later was stamped before that clock went back.
    static std::int64_t serverNowSeconds();
    // The folder changes of a root a fetch of the other root kept: the items, the stored time of that root they
    // start at, and the server time they are complete up to. Under cacheMutex.
    struct FolderCache {
        std::vector<platform::Json>& items;
        std::optional<std::string>& timestamp;
        std::optional<Date>& serverTime;
        void clear() const {
            items.clear();
            timestamp.reset();
            serverTime.reset();
        }
    };
    static FolderCache cacheOf(const std::string& root);
    static std::recursive_mutex& cacheMutex() { return _cacheMutex; }
    // At the close of both stores: no server time, no fetch record, no folders cache.
    static void clearShared();

private:
    bool downloadsDecidedKnown(CloudDatabase& db) const;
    bool downloadsMade(CloudDatabase& db, const std::function<bool(const std::string&)>& onDisk) const;
    std::optional<std::string>& marker(List list);

    std::optional<std::string> _previousServerTimestamp;
    std::optional<std::string> _previousReceivedFoldersServerTimestamp;
    std::optional<std::string> _previousReceivedDrillsServerTimestamp;
    std::optional<std::string> _previousReceivedSessionsServerTimestamp;
    std::optional<Date> _sessionServerTime;
    // Server time minus local time, in seconds, measured when this session read the server time.
    std::int64_t _serverClockOffset = 0;
    bool _foldersFromOtherRoot = false;
    // What this session's fetch left: every change of the reply decided (the server time may be stored).
    bool _allChangesDecided = false;
    // Documents and folders the fetch left waiting for their download (folder or not, cloud id).
    std::set<std::pair<bool, std::int64_t>> _downloadsDecided;
    // This session's reply, the changes of each document (by cloud id) in the order they were made: time, path and
    // kind. A rename here asks it whether the cloud's later time is a text at all.
    std::map<std::int64_t, std::vector<std::tuple<std::int64_t, std::string, int>>> _replyDocumentChanges;
    // Documents whose change in this reply was weighed against the copy here (by cloud id).
    std::set<std::int64_t> _documentChangesWeighed;
    // The last reply's, for a follow-up that spares it.
    std::map<std::int64_t, std::vector<std::tuple<std::int64_t, std::string, int>>> _sparedDocumentChanges;
    std::set<std::int64_t> _sparedChangesWeighed;
    // The fetch across sessions: whether this session was asked for by its predecessor, whether the previous fetch
    // decided every change it received, and the server time its changes are complete up to. A reply handled before
    // is asked for again unless both hold.
    bool _followUpSession = false;
    bool _throttleSkipped = false;
    bool _lastFetchDecided = false;
    std::optional<Date> _lastFetchServerTime;
    // A full comparison asks for every change since the start, to find cloud items the journal lost track of (a
    // removal the service claimed but did not make leaves an item no later change list names); done once a fetch
    // decided all changes.
    std::atomic<bool> _fullComparisonDue{false};
    std::mutex _removalsMutex;   // guards _removalsAnswered
    // Removals the service answered as made and no reply has shown yet: (folder or not, cloud id), and the local
    // time of the answer in seconds.
    std::map<std::pair<bool, std::int64_t>, double> _removalsAnswered;
    std::map<List, Date> _fetchedAfresh;   // the lists this session's reply asked the service for, from when
    bool _comparingFully = false;   // this session's fetch is a full comparison

    static std::optional<Date> _usedServerTimestamp;
    static std::optional<Date> _usedServerTimestampReceivedTime;
    static std::optional<Date> _usedServerTimestampReceivedTimeForDrills;
    static std::optional<Date> _usedServerTimestampReceivedTimeForSessions;
    static std::optional<std::string> _cacheForDrillsTimestamp;
    static std::vector<platform::Json> _cacheForDrills;
    static std::optional<std::string> _cacheForSessionsTimestamp;
    static std::vector<platform::Json> _cacheForSessions;
    // The server time read by the fetch that filled each cache: its changes are complete up to that time only.
    static std::optional<Date> _cacheForDrillsServerTime;
    static std::optional<Date> _cacheForSessionsServerTime;
    static std::recursive_mutex _cacheMutex;   // guards the two caches and their timestamps
};

} // namespace fetch
} // namespace utils
