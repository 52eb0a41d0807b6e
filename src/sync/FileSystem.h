#pragma once

#include "platform/Json.h"
#include "journal/CloudDatabase.h"
#include "utils/DateUtils.h"
#include "journal/FileSystemCloudAction.h"
#include "documentstore/FileSystemInterface.h"
#include "documents/FileSystemItemData.h"
#include "sync/CloudItemTree.h"
#include "sync/DecisionMemory.h"
#include "sync/FetchBookkeeping.h"
#include "sync/Moves.h"
#include "sync/ReconcileJoins.h"
#include "sync/SessionBackoff.h"
#include "sync/SessionLoop.h"
#include "sync/TransferQueues.h"
#include "sync/TransferRun.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>


namespace utils {

// One change the web service recorded since a root's stored server time.
struct IncrementalCloudItem {
    std::int64_t cloudTimestamp = -1;
    std::int64_t timestamp = -1;
    bool folder = false;
    int action = 0;           // IncrementalCloudItemInternalAction
    std::string filePath;     // relative to the root
    std::int64_t cloudId = -1;
    int changesInItsSecond = 1;   // the reply's changes of this item within its whole second, this one included
    bool beforeStoredTime = false;   // older than the root's stored server time: listed only by a full comparison
    // The reply's earlier changes of this item: where its first one put it and when, and the latest time at which
    // a change left it where the change before had put it (a change of its text; -1 when none did).
    std::string firstPath;
    std::int64_t firstTimestamp = -1;
    std::int64_t textTimestamp = -1;
    // Each of its changes in its second lists it below a folder the reply moved in that second (a move sent again
    // after its answer was lost lists it once more, where it already was): none of them changed its text.
    bool relistedByMoves = false;
    bool firstRelistedByMoves = false;   // so was its first change in the reply
};
using IncrementalCloudItemPtr = std::shared_ptr<IncrementalCloudItem>;

class FileSystem;

// The session phases' own types and steps beside the engine, which work on its private state.
namespace decide { class Decision; }
namespace reconcile { class Reconciliation; }
namespace fetch { class ChangeFetch; }
namespace cloudmoves {
void moveFailed(FileSystem& engine, const CloudMoveActionPtr& action);
void noteOwnFolderMove(FileSystem& engine, const CloudMoveActionPtr& action);
} // namespace cloudmoves

// Holds a store's batch lock (its mutation lock, then its journal's batch lock) for a scope.
class StoreBatch {
public:
    explicit StoreBatch(FileSystemInterface& store) : store_(&store) { store_->batchLock(); }
    ~StoreBatch() { release(); }
    void release() {
        if (store_) store_->batchUnlock();
        store_ = nullptr;
    }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    FileSystemInterface* store_;
};

// The synchronisation engine of one document root: one per store, with a worker thread of its own that runs the
// root's sessions (fetch the cloud's changes, decide them, queue the work, run one phase), one session at a time
// across both roots. Everything but the statics marked otherwise runs on the worker thread during a session.
class FileSystem : public std::enable_shared_from_this<FileSystem> {
public:
    static constexpr const char* LOG_NAME = "fssp.log";

    using Entry = transfer::Entry;
    using EntryList = transfer::EntryList;
    using EntryMap = transfer::EntryMap;
    using ItemSink = std::function<void(const IncrementalCloudItemPtr&)>;
    // A record isMoved examines: a planned cloud move or a journal row that is still marked as moved.
    struct MoveEntry {
        bool folder = false;
        std::optional<std::string> filePath;
        std::optional<std::string> filePathMovedFrom;
        std::optional<std::string> filePathMovedFromOrigin;
    };
    using MoveHash = std::map<std::string, std::string>;

    // Waits and pauses of the worker, in seconds. The product uses the defaults; tests shorten them.
    struct Timing {
        double poll = 0.25;          // idle wait between two looks for work
        double pause = 0.01;         // between two queued actions
        double closePoll = 0.1;      // closeFileSystems' look at the workers
        double retryFirst = 60;      // back-off after a failed session, doubled up to retryMax
        double retryMax = 900;
        double offlineRetry = 30;    // the retry while the service cannot be reached, however many sessions failed
        double localRetry = 60;      // a local-only engine's retry of the store's cloud start
        double fetchThrottle = 600;  // a root's fetch record younger than this skips the fetch
    };
    static Timing& timing();

    // ---- statics: hand-out and closing of the two stores (any thread)
    static std::shared_ptr<FileSystemInterface> getDrillsFileSystem(bool fixBadNames = false);
    static std::shared_ptr<FileSystemInterface> getSessionsFileSystem(bool fixBadNames = false);
    // The engine of a root, if handed out ("Drills" or "Sessions").
    static std::shared_ptr<FileSystem> engineOf(const std::string& root);
    static void closeFileSystems(bool stopRequestQueue = false, bool resetCaches = false);
    // Closes both stores, then deletes both roots' journals and local tree caches.
    static void deleteFileSystems();
    // deleteFileSystems, and what ties the library to the signed-in account: the cloud listing caches, the stored
    // cloud folder ids and server times. For a change of user.
    static void deletePreviousAccount();

    // True while a session (or a local-only update) of either root runs. Read every frame by the dialogs.
    static bool isSyncing() { return syncing.load(); }

    explicit FileSystem(std::shared_ptr<FileSystemInterface> fileSystem);
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // ---- worker and session cycle
    void run();
    bool set_stopRequested(bool value);
    bool actionQueueRun();
    void endSession(bool success);
    // At a session's start: notes the journal's state, against which its end tells whether it got anywhere, and
    // holds the session's log lines when a run of sessions without progress waits at the longest back-off.
    void watchProgress();
    // At the end of a pass: writes the held lines, unless the session made no progress either.
    void endQuietPass();
    // Test seam: no session runs, the store asks for none and no retry is armed.
    bool isIdle() const;
    // Test seam: called on the worker before each step of a session (a stage of its decisions, an action of its
    // phase) with the root and the step's name; set while no engine runs.
    static void setStepHookForTests(std::function<void(const std::string& root, const std::string& step)> hook);
    // Test seam: called as a session lets go of the session flag, under the flag's mutex, with the root; true keeps
    // the flag taken, for the test to let go. Set while no engine runs.
    static void setSessionEndHookForTests(std::function<bool(const std::string& root)> hook);
    // Test seam: called on the worker after every session, whatever it did or failed at, with the root, while the
    // store's batch lock holds every store operation off: the test checks there what must hold between two
    // sessions (sync/Invariants.h), in any build. Set while no engine runs. Without it, debug builds assert that no
    // cloud item has two places here.
    static void setSessionCheckForTests(std::function<void(const std::string& root)> check);
    // Test seam: isIdle of every handed-out engine, read at one instant (a session of one root may ask the other
    // for work, so two separate reads could both miss it).
    static bool enginesIdle();
    // Test seam: when every handed-out engine waits for nothing but an armed retry, the earliest such retry's time
    // on SyncClock::steady(); none while an engine has anything else under way or asked for.
    static std::optional<double> retryDue();
    // The worker's failures in a row that armed a retry (0 after a clean session).
    int failedSessionsInARow() const { return _backoff.failures(); }
    // A step the cloud refused (a folder's removal or a move) resolves in the next session: the step that ended two
    // sessions in a row all the same, as its "REFUSED: " log line names it; "" while none did. A document's removal
    // the service refused is tried again as it was until the service takes it. Any thread.
    std::string refusedTwice() const {
        std::lock_guard lock(_refusalsMutex);
        return _refusedTwice;
    }
    // Test seam: the coach made `step` again (a move the cloud refused, undone here) after the session that ended in
    // its refusal: a refusal of it in the next session is of that new move, not the old one left over. Any thread.
    void stepMadeAgainForTests(const std::string& step) {
        std::lock_guard lock(_refusalsMutex);
        _madeAgain = step;
    }

    // ---- the synchronisation log "fssp.log": one whole line per call, any thread
    static void _log(const std::string& message, const std::optional<std::string>& path, bool success,
                     const std::string& details);
    template <class Record>
    static void log(const std::string& message, const std::optional<std::string>& path, bool success, const Record* item);
    template <class Record>
    static void logCloudItem(const std::string& message, const std::optional<std::string>& path, bool success,
                             const Record* item);
    template <class Record>
    static void logLocalMoveCloudItem(const std::string& message, const std::optional<std::string>& path,
                                      bool success, const Record* item);
    template <class Record>
    static void logCloudMoveAction(const std::string& message, const std::optional<std::string>& path, bool success,
                                   const Record* action);

    // ---- change fetch
    void listFileSystem();

    // ---- change decision
    void getIncrementalCloudUpdates();
    // `downloading`: the cloud id of a download, which a move waiting for that very download does not hold back.
    bool isMoved(const std::string& path, bool folder, std::int64_t downloading = -1);
    // A change of a cloud item unknown here at a path the journal links to another cloud item that is still there:
    // NONE when that is not so (the decision's rules apply), PARTED when the later of the two took a copy name or
    // must be looked at again (the rest of the reply waits for a follow-up session), FAILED when the session ended.
    enum class NamePair { NONE, PARTED, FAILED };

    // ---- cloud item tree
    void addCloudItem(const FileSystemItemDataPtr& item);
    void removeCloudItem(const std::string& path);
    static std::optional<std::string> getParentFilePath(const std::optional<std::string>& path);
    FileSystemItemDataPtr getParentCloudItem(const std::optional<std::string>& path);
    FileSystemItemDataPtr getCloudItem(const std::optional<std::string>& path);

    // ---- journal reconciliation
    void updateCloudActionsByDatabase();
    static void getItemDataMapInternal(const FileSystemItemDataPtr& item,
                                       std::unordered_map<std::string, FileSystemItemDataPtr>& map);
    void applyRowAction(const CloudFileRecord& row, const FileSystemItemDataPtr& item);

    // ---- local tree walk, upload selection and item queries
    void updateCloudActionsByFileSystem(const FileSystemItemDataPtr& root);
    void determineUploadActions();
    FileSystemItemDataPtr getItemDataByItemPath(const std::string& path);
    static FileSystemItemDataPtr getItemDataByItemPathInternal(const std::string& path,
                                                               const FileSystemItemDataPtr& item);
    static std::int64_t compareTimestamp(const FileSystemItemDataPtr& a, const FileSystemItemDataPtr& b);
    static std::string getPathToItem(const std::string& path);
    static std::string getItemName(const std::string& path);
    static FileSystemItemDataPtr convertToItemDate(const FileSystemItemDataPtr& cloudItem);

    // ---- action queues (transfer::Queues): whether a path is queued this session
    bool isInDownloadQueue(const std::string& path) const { return _queues.isInDownloadQueue(path); }
    bool isFolderInUploadQueue(const std::string& path) const { return _queues.isInUploadQueue(path); }
    bool isDrillInUploadQueue(const std::string& path) const { return _queues.isInUploadQueue(path); }
    bool isSessionInUploadQueue(const std::string& path) const { return _queues.isInUploadQueue(path); }

    // ---- session pipeline
    void startActions();
    // One operation of the chosen phase: its name ("uploadQueue", "endSession(true)", ...) and queue position.
    struct PlannedAction {
        std::string operation;
        int index = -1;
        bool operator==(const PlannedAction&) const = default;
    };
    // The chosen phase's operations, from the queues as they stand.
    std::vector<PlannedAction> planPhase() const;
    // The counts line, the notice and the chosen phase's actions appended, from the queues as they stand.
    void queuePhase();

    // ---- transfer phase and its completions
    void uploadQueue(int index = 0);
    void uploadQueueEnd();
    void downloadQueue(int index = 0);
    void downloadQueueEnd();
    void removeCloudQueue(int index = 0);
    void removeCloudQueueEnd();
    bool uploadCheck(const Entry& entry, const std::string& path, bool folder);
    // `sent`: the digest of the text the upload sent, read as the store read it.
    void uploadDone(const Entry& entry, bool success, std::int64_t cloudId,
                    const std::optional<std::string>& sent = std::nullopt);

    // ---- parent-folder events
    void dispatchParentsUpload(const FileSystemItemDataPtr& cloudItem);
    void dispatchParentsUpdate(const std::optional<std::string>& path);
    void dispatchParentsDownload(const std::optional<std::string>& path);

    // ---- move planning
    static std::string createMoveHash(MoveHash& hash, const std::string& path);
    static std::string getAndClearMoveHash(MoveHash& hash, const std::string& path);
    static std::string getMoveHash(const MoveHash& hash, const std::string& path);
    std::vector<CloudMoveActionPtr> getMovedFromCloudActions();
    void finalizeMoveLocalQueue();
    // The application timer reading that temporary and moved-away names use; tests may set it (seconds).
    static void setMoveTimerForTests(std::optional<double> seconds);

    // ---- cloud move phase and its completions
    void moveQueue(int index = 0);
    static void moveQueueEnd();
    void moveBack(const CloudMoveActionPtr& action);

    // ---- local move and local removal phases
    void moveLocalQueue(int index = 0);
    static void moveLocalQueueEnd();
    void removeLocalQueue(int index = 0);
    void removeLocalQueueEnd();

    // ---- helpers shared by the steps
    // The root's journal (the real one, shared with the store).
    std::shared_ptr<CloudDatabase> database() const { return _database; }
    // The root's store, which this engine synchronises.
    std::shared_ptr<FileSystemInterface> store() const { return _fileSystem; }
    // Modification time of an item path in seconds; -1 when it does not exist or cannot be read, without any report.
    std::int64_t quietTimestamp(const std::string& path) const;
    // The exact modification time (nanoseconds) of an item path; -1 when it does not exist or cannot be read.
    std::int64_t quietNanos(const std::string& path) const;
    // The text of the document at an item path; nothing when it cannot be read.
    std::optional<std::string> readText(const std::string& path) const;
    // The same by the file's full path (a file the store has moved aside, for instance).
    static std::optional<std::string> readFile(const std::string& full);
    // The digest of a document's text, as the journal keeps it (SHA-256, hexadecimal).
    static std::string textDigest(const std::string& text);
    // A notice in the current dialog's notice row (text passed without a text key), through the handler.
    static void notice(const std::string& english, double displayTime = 0.5);
    // Where notices go: the notice row lives in the views, which install it at start-up. Without one a notice is a
    // trace line. Any thread; returns the handler it replaces, so that a test can put it back.
    using NoticeHandler = std::function<void(const std::string& english, double displayTime)>;
    static NoticeHandler setNoticeHandler(NoticeHandler handler);

private:
    // Present only in the test build: a named point at which a test's child process ends at once.
    friend class FileSystemCrashPoints;
    // Only in the test programs: what the engine's tests set up and read of a session's state.
    friend struct FileSystemProbe;
    friend class decide::Decision;
    friend class reconcile::Reconciliation;
    friend class fetch::ChangeFetch;
    friend void cloudmoves::moveFailed(FileSystem& engine, const CloudMoveActionPtr& action);
    friend void cloudmoves::noteOwnFolderMove(FileSystem& engine, const CloudMoveActionPtr& action);

    static std::atomic<bool> syncing;
    // ---- session state (worker thread)
    std::shared_ptr<FileSystemInterface> _fileSystem;
    std::shared_ptr<CloudDatabase> _database;
    FileSystemItemDataPtr _localRootFolderItemData;
    transfer::Queues _queues;
    tree::CloudItems _cloudItems;
    // The decisions' memory: edits kept over a cloud change, unanswered uploads, changes left for a follow-up.
    decide::Memory _decided;
    // This session's joins of documents here without a row to the cloud's (joinDocumentsWithoutRows).
    reconcile::Joins _joins;
    // The transfer phase's download order, fetches and upload made ahead (their threads), failures and the running
    // upload's check.
    transfer::Run _transfer;

    // Join lock of the two change fetches; released by the stopping thread too, hence its own guard.
    void newIncrementalCloudUpdatesLock();
    void releaseIncrementalCloudUpdatesLock(int times = 1);
    void waitIncrementalCloudUpdatesLock();

    // The fetch's stored and server times, replies handled, what it decided and the reply's document changes.
    fetch::Bookkeeping _fetch;

    // ---- statics shared by both engines (touched inside sessions, which never overlap)
    static std::mutex _syncingMutex;

    // ---- move planning state
    // The session's cloud and local moves, what they left for a follow-up, the folders this device moved.
    moves::Moves _moves;


    std::mutex _joinLockMutex;
    std::shared_ptr<std::counting_semaphore<>> _incrementalCloudUpdatesLock;
    std::thread _worker;
    std::jthread _replayThread;
    // The retry after sessions that fail or get nowhere, with the states seen and the lines held meanwhile; its
    // due time is armed and read under _syncingMutex.
    session::Backoff _backoff{_syncingMutex, timing().retryFirst, timing().retryMax, timing().offlineRetry};
    // The refused step this session ended in and the last session's (worker thread), and the one found twice.
    std::string _sessionRefusal, _lastSessionRefusal;
    mutable std::mutex _refusalsMutex;
    std::string _refusedTwice, _madeAgain;
    // ---- worker internals
    enum class Wake { Work, Cancelled, CloudReady };
    Wake waitForWork(bool local);
    bool takeWork();
    bool tryCloudStart();
    void runCloudPass();
    void runLocalPass();
    void updateLocalDatabase();
    void drain();
    void failPass(const std::string& reason);
    void releaseSessionFlag();
    void resetSessionState();
    bool skipReadOnly();
    bool idleLocked() const;   // isIdle with _syncingMutex held
    void enqueuePlan(const std::vector<PlannedAction>& plan);
    static std::shared_ptr<FileSystemInterface> handOut(const std::string& root, bool fixBadNames);
    static void stopAndJoin(const std::shared_ptr<FileSystem>& engine);
    // The worker's start, stop and cancel, the session flag it holds, the session's queued steps and its end.
    session::Loop _loop;

    enum Field { CLOUD_ID, TIMESTAMP, CLOUD_TIMESTAMP, FILE_PATH, LOCAL_FILE_PATH, ORIGIN };

    // A value in its default text form: numbers in decimal, texts as they are, none as "null".
    template <class T> static std::string text(const T& value) {
        if constexpr (requires { value.has_value(); *value; }) {
            return value.has_value() ? text(*value) : "null";
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "true" : "false";
        } else if constexpr (std::is_arithmetic_v<T>) {
            return std::to_string(value);
        } else {
            return std::string(value);
        }
    }
    // A record reached through a plain, shared or weak pointer; null when there is none.
    template <class P> static auto deref(const P& p) {
        if constexpr (requires { p.lock(); }) return p.lock();
        else return p;
    }
    template <class R> static std::string field(const R& r, Field f) {
        switch (f) {
        case CLOUD_ID: if constexpr (requires { r->cloudId; }) return text(r->cloudId); break;
        case TIMESTAMP: if constexpr (requires { r->timestamp; }) return text(r->timestamp); break;
        case CLOUD_TIMESTAMP: if constexpr (requires { r->cloudTimestamp; }) return text(r->cloudTimestamp); break;
        case FILE_PATH: if constexpr (requires { r->filePath; }) return text(r->filePath); break;
        case LOCAL_FILE_PATH: if constexpr (requires { r->localFilePath; }) return text(r->localFilePath); break;
        case ORIGIN: if constexpr (requires { r->filePathMovedFromOrigin; }) return text(r->filePathMovedFromOrigin); break;
        }
        return "null";
    }

    // ==== the steps of the session phases, called by the engine's own files only

    // ---- statics: hand-out and closing of the two stores (any thread)
    // Asks the handed-out store of a root for one more session, with a fetch (from inside a session of the other
    // root: changes fetched for it are waiting). Nothing when the root has no store.
    static void askForSession(const std::string& root);

    // ---- worker and session cycle
    void runCloud();
    void runLocal();

    // ---- change fetch
    void updateServerTime();
    void getFoldersIncrementalCloudUpdates(const ItemSink& sink);
    void getDrillsIncrementalCloudUpdates(const ItemSink& sink);
    void getSessionsIncrementalCloudUpdates(const ItemSink& sink);
    bool hasMovedFromCloudActions();
    bool hasMoveActions() const;
    // Waits until the replay of the folders cache (started by the folders fetch) has handed on its changes.
    void waitForReplay();

    // ---- change decision
    // Whether the session has a change of this device to send: a journal row not in step with the cloud, a move not
    // sent, or an item on disk that its last sync did not leave as it is. The fetch throttle never skips for one: an
    // upload decided without the cloud's changes could put an older text over a newer one.
    bool localChangesToSend();
    // Whether a document in the cloud was edited here since its last sync (its row, or its file on disk): a follow-up
    // asks the service afresh instead of sparing the last reply, whose changes may be older than the other device's
    // latest text, which the upload would replace unweighed.
    bool editsOfCloudDocumentsToSend();
    // A document its last sync left carries the cloud's time to the nanosecond, as the journal's reconciliation tells
    // an edit on disk: false for one that still does (or is gone).
    bool changedSinceItsSync(const std::string& path, std::int64_t cloudTimestamp) const;
    // After a reset of the journal: a document here without a row whose text is that of a document the cloud holds
    // elsewhere, new here, is that document. It leaves the scan (no upload as a new one) and its copy goes once the
    // cloud's comes down at the cloud's place; a folder without a row that held only such documents goes with them.
    void joinDocumentsWithoutRows();
    // After a joined document's download: the copy it replaces goes, and at the end of the downloads the folders
    // that held only such copies.
    void removeJoinedCopy(const Entry& entry, const std::string& text);
    void removeJoinedFolders();
    // A document moved here, then deleted here while the other device changed it: that change stands and comes
    // down to the moved place first; the move waits, as a rename sends the text, and goes in the next session.
    bool moveAwaitsDownload(bool folder, FileSystemCloudAction action, const std::string& path) const;
    // `movingHere`: the journal's row at the path is this device's move of another document into the folder, not
    // sent yet, so the cloud lists that one elsewhere still.
    NamePair partNamePair(const IncrementalCloudItem& change, const std::vector<IncrementalCloudItemPtr>& reply,
                          bool movingHere = false);
    // Every item of a cloud folder as the service lists it now, two of one name included; null on failure.
    std::shared_ptr<FileSystemItemList> listCloudFolderNow(const std::string& path);
    // A document here not in the cloud yet, at the path a cloud document comes back to, takes the next free copy
    // name here (the service makes it later, so it is the one a parted pair would rename). False when the session
    // ended; with no free name it stays.
    bool moveNewDocumentAside(const std::string& path);

    // ---- cloud item tree
    void initCloudItems();

    // ---- journal reconciliation
    void getItemDataMap(std::unordered_map<std::string, FileSystemItemDataPtr>& map);
    bool keepMovedInDeletions(const std::string& folder);

    // ---- local tree walk, upload selection and item queries
    bool isLocallyDeleted(const std::string& path);
    bool isLocallyDeletedItemData(const FileSystemItemDataPtr& item);
    bool isLocallyDeletedCloudItem(const FileSystemItemDataPtr& item);
    bool isMovedItemData(const FileSystemItemDataPtr& item);
    bool isMovedCloudItem(const FileSystemItemDataPtr& item);
    // The cloud item tree and the disk, as completing the upload lists reads them.
    transfer::CloudParents cloudParents();

    // ---- session pipeline
    void stepReached(const std::string& step) const;

    // ---- transfer phase and its completions
    // The cloud id of the folder at `folder`: the listing names one of the cloud's folders of that name (`listed`),
    // and a folder in step with the cloud is the one its journal row holds.
    std::int64_t folderInStep(const std::string& folder, std::int64_t listed);
    // A folder new here that stands where a folder moved into it stood: that move waits for this one's cloud id.
    bool newFolderWhereAFolderMovedIntoItStood(const std::string& path);
    void drillDownloaded(const Entry& entry, const std::optional<std::string>& text);
    void sessionDownloaded(const Entry& entry, const std::optional<std::string>& text);
    // The session ends in a refused step, named in the log (worker thread).
    void refused(const std::string& step);
    void cloudRemoved(const Entry& entry, const std::string& journalPath, const std::string& path, bool success);
    void standAgainAfterARefusedRemoval(const Entry& entry, const std::string& journalPath,
                                        const RemoteFileSystem::RemovalRefusal& refusal);
    bool uploadRecorded(const Entry& entry, bool created);
    std::optional<std::string> movedAwayDuringUpload(const std::string& path);
    void adoptUnansweredUpload(const Entry& entry, const std::optional<std::string>& sent);
    void downloadFolder(const Entry& entry);
    bool writeDownload(const Entry& entry, const std::string& text);
    void downloaded(const Entry& entry);
    // The documents of the downloads planned next, fetched while the current one is written, each into a temporary
    // file beside its document (platform::prepareFileAtomic); the next upload's document made ready while the
    // current one's request is out (RemoteFileSystem::prepareUpload), which its turn takes when it reads the same
    // bytes.
    void prefetchNextDownloads();
    void prepareNextUpload(int index);

    // ---- move planning
    static double moveTimerSeconds();
    // "a/b/" for "a/b/c.drl"; nothing for a top-level path.
    static std::string pathPrefix(const std::string& path);

    // ---- cloud move phase and its completions
    bool takeNewerCloudText(const CloudMoveActionPtr& action, const std::string& origin);
    // Whether the cloud's time of a document is that of a folder above it that this device moved (in this session or
    // in one that failed before the document's own change went up).
    bool stampedByOwnFolderMove(const std::string& path, std::int64_t cloudTime);
    // The same for folders moved into each other in a cycle of any length, through the two devices' moves: the cloud
    // holds the folder a move made here lands in (wherever the cloud has put it) below the moved folder itself.
    // Looks the cloud's folders up (a listing may end the session). Notes such moves in _moves.
    void findCyclicMoves();
    bool closesACycle(const CloudMoveAction& move);
    FileSystemItemDataPtr anotherItemStandsThereInTheCloud(const CloudMoveAction& move);
    std::string moveAway(const std::string& path, int attempt, bool batched, const std::string& label);
    bool takeInArrivals(const std::string& from, const std::string& path);
    std::vector<CloudActionRecord> downloadsWaitingBelow(const std::string& path);
    void keepWaitingDownloads(const std::vector<CloudActionRecord>& waiting, const std::string& path,
                              const std::string& away);
    void folderMovedAndRenamed(const CloudMoveActionPtr& action, const std::optional<std::string>& origin,
                               const std::optional<std::string>& previous, const std::optional<std::string>& current,
                               bool success);
    void folderRenamed(const CloudMoveActionPtr& action, const std::optional<std::string>& origin,
                       const std::optional<std::string>& previous, const std::optional<std::string>& current,
                       bool success);
    void folderMoved(const CloudMoveActionPtr& action, const std::optional<std::string>& origin,
                     const std::optional<std::string>& previous, const std::optional<std::string>& current,
                     bool success);
    void drillRenamed(const CloudMoveActionPtr& action, bool moved, const std::optional<std::string>& origin,
                      const std::optional<std::string>& previous, const std::optional<std::string>& current,
                      bool success);
    void drillMoved(const CloudMoveActionPtr& action, const std::optional<std::string>& origin,
                    const std::optional<std::string>& previous, const std::optional<std::string>& current,
                    bool success);
    void sessionRenamed(const CloudMoveActionPtr& action, bool moved, const std::optional<std::string>& origin,
                        const std::optional<std::string>& previous, const std::optional<std::string>& current,
                        bool success);
    void sessionMoved(const CloudMoveActionPtr& action, const std::optional<std::string>& origin,
                      const std::optional<std::string>& previous, const std::optional<std::string>& current,
                      bool success);

    // ---- helpers shared by the steps
    // Whether the document at an item path holds exactly this text.
    bool sameContent(const std::string& path, const std::string& text) const;

    // ---- a document changed here and in the cloud since the two were last in step (FileSystemDecision.cpp)
    // When it was last in step here: the cloud's time of the sync its row holds; once an edit here or a download
    // waiting replaced that row, the one the journal kept of it, or the cloud's change an edit here was already
    // weighed against. None for an edit older than this run of the program.
    std::optional<std::int64_t> lastInStep(std::int64_t cloudId, const std::string& path,
                                           const std::optional<FileSystemCloudAction>& action, bool batch = false);
    // Whether `lost`, the text of the two that the rules leave out, holds anything `kept` does not: it is neither
    // that text nor the one of the document's last sync seen here, which both were made over, nor, the cloud's
    // (`fromCloud`), a text this device sent itself in an upload whose answer was lost.
    bool worthKeeping(std::int64_t cloudId, const std::string& lost, const std::string& kept, bool fromCloud) const;
    // Whether `text` reads as the document `path` names (a drill or a session; any other file as it is).
    static bool readsAsDocument(const std::string& path, const std::string& text);
    // Keeps `text` as a new document beside the one at `path`: "<name> (conflicted copy)" with its extension, then
    // "<name> (conflicted copy) (1)" and on, the first free of a file and a journal row. A document of one of those
    // names holding that very text already is that copy (the change decided again, or a session cut short), in any
    // folder (the document moved away from it since). Written as any save, durably, and journalled as a new document
    // to go up, before either text is replaced. False when it could not be written, or reads as no document.
    bool keepTextBeside(const std::string& path, const std::string& text);
    // Whether a document "<copyBase>[ (n)]<extension>" in any folder holds the text of that digest.
    bool keptElsewhere(const std::string& copyBase, const std::string& extension, const std::string& digest);
    // An edit here goes up over the cloud's text of `cloudTime`: when the cloud changed since the two were last in
    // step, its text is fetched and kept beside the document first. False when it could not be fetched or kept.
    bool keepCloudTextBeside(const std::string& path, std::int64_t cloudId, std::int64_t cloudTime);
    // A save here goes up over the cloud's text this device decided to take and never wrote: that text is fetched
    // and kept beside the document first. False when it could not be fetched or kept.
    bool keepTextNotTakenBeside(const std::string& path, std::int64_t cloudId);
    // The cloud's text of the document `cloudId` takes its place: the copies just kept of `text`, the one it holds,
    // wait for that download (see copyWaitsForItsDownload).
    void keptForTheDownload(const std::string& text, std::int64_t cloudId);
    // Whether the row of the copy at `copy` waits before it goes up: a copy kept for a download still waiting, or
    // one removed again in this session.
    bool copyWaitsForItsDownload(const std::string& copy);
    // Saved here while the download of `cloudId` waited: the copies kept for it go again (see the definition).
    void dropCopiesKeptForTheDownload(std::int64_t cloudId);
    // A download decided now over the document at an item path may replace exactly the bytes it holds now: their
    // digest goes into the journal under the document's cloud id.
    void keepDownloadDigest(const std::string& path, std::int64_t cloudId, bool batch);
    // Whether the document at an item path holds other bytes than when the download waiting for it was decided: a
    // save since then, whatever its time (a whole second too). False when no digest was kept or nothing is there.
    bool savedSinceDownloadDecided(const std::string& path, std::int64_t cloudId, bool batch) const;
};

template <class Record>
void FileSystem::log(const std::string& message, const std::optional<std::string>& path, bool success,
                     const Record* item) {
    std::string details;
    if (item) {
        if constexpr (requires { item->parent; }) {
            if (const auto parent = deref(item->parent)) details += ", parent cloud id: " + field(parent, CLOUD_ID);
        }
        details += ", cloud id: " + field(item, CLOUD_ID) + ", timestamp: " + field(item, TIMESTAMP) +
                   ", cloud timestamp: " + field(item, CLOUD_TIMESTAMP);
    }
    _log(message, path, success, details);
}

template <class Record>
void FileSystem::logCloudItem(const std::string& message, const std::optional<std::string>& path, bool success,
                              const Record* item) {
    _log(message, path, success,
         item ? ", cloud timestamp: " + field(item, CLOUD_TIMESTAMP) + ", cloud id: " + field(item, CLOUD_ID) : "");
}

template <class Record>
void FileSystem::logLocalMoveCloudItem(const std::string& message, const std::optional<std::string>& path,
                                       bool success, const Record* item) {
    _log(message, path, success,
         item ? ", " + field(item, LOCAL_FILE_PATH) + " -> " + field(item, FILE_PATH) + ", cloud id: " +
                    field(item, CLOUD_ID) + ", cloud timestamp: " + field(item, CLOUD_TIMESTAMP)
              : "");
}

template <class Record>
void FileSystem::logCloudMoveAction(const std::string& message, const std::optional<std::string>& path, bool success,
                                    const Record* action) {
    _log(message, path, success,
         action ? ", " + field(action, ORIGIN) + " -> " + field(action, FILE_PATH) + ", cloud id: " +
                      field(action, CLOUD_ID)
                : "");
}

} // namespace utils
