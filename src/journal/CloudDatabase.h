#pragma once

#include "platform/EventDispatcher.h"
#include "journal/FileSystemCloudAction.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace utils {

// One journal row, as the per-path reads and the moved-row listing give it.
struct CloudActionRecord {
    std::string filePath;
    bool folder = false;
    std::int64_t cloudId = -1;
    FileSystemCloudAction action = FileSystemCloudAction::NONE;
    std::optional<std::int64_t> timestamp;
    std::optional<std::string> filePathMovedFrom;
    std::optional<std::string> filePathMovedFromOrigin;
};

// One journal row as the whole-journal listing gives it: the time under its own key, no move source.
struct CloudFileRecord {
    std::string filePath;
    bool folder = false;
    std::int64_t cloudId = -1;
    FileSystemCloudAction action = FileSystemCloudAction::NONE;
    std::optional<std::int64_t> cloudTimestamp;
    std::optional<std::string> filePathMovedFromOrigin;
};

// The change journal of one document root ("Drills", "Sessions"): the SQLite file "FileSystem-<root>.db" in the
// library folder, one connection shared by every thread. Row operations never throw (except for the NONE action):
// a failure is traced, logged to "cloud-api-database.log", counted in errorCount() and gives a neutral result.
// Operations that end with `batch` take the batch lock first unless it is true (the caller holds it).
// Changes are queued on any thread and raised as CloudDatabaseEvent on the main thread once a frame.
class CloudDatabase : public platform::EventDispatcher {
public:
    static constexpr const char* TEMPLATE_ASSET = "assets/cloud/VL-Orvo4-Cloud-Template.db";
    static constexpr const char* LOG_NAME = "cloud-api-database.log";

    // The one journal of a root, from any thread; waits while a conversion holds the root.
    static std::shared_ptr<CloudDatabase> getInstance(const std::string& name);
    static std::string getDatabaseFileName(const std::string& name);
    static void verbose(const std::string&) {}
    // A journal file together with its "-wal" and "-shm" companions; only while no connection is open on it.
    static bool removeDatabaseFiles(const std::string& path, std::string& error);
    static bool renameDatabaseFiles(const std::string& from, const std::string& to, std::string& error);
    // A column's text as an integer: blanks, a sign, decimal digits or 0x and hex digits; nothing without digits.
    static std::optional<std::int64_t> readInteger(const std::optional<std::string>& text);
    // Test hook, called between the statements of a multi-statement write with the operation's name.
    static void setStatementHook(void (*hook)(const char* operation));

    // The writes made while it lives go to the file in one commit at its end instead of one commit each: for a run
    // of rows nothing outside the journal acts on before it ends, which a crash then loses together. It holds the
    // batch lock throughout, so no other thread's operation joins it (the store's write lock goes first, as ever).
    class Run {
    public:
        explicit Run(CloudDatabase& journal);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        CloudDatabase& journal_;
        std::unique_lock<std::recursive_mutex> batch_;
        bool open_ = false;
    };

    // While a conversion replaces a root's files: getInstance of the root waits, an open journal gives up its
    // connection (its operations wait) and opens the file afresh when the hold ends. Ended on the taking thread.
    class ConversionHold {
    public:
        explicit ConversionHold(const std::string& name);
        ~ConversionHold();
        ConversionHold(const ConversionHold&) = delete;
        ConversionHold& operator=(const ConversionHold&) = delete;

    private:
        std::string name_;
        std::shared_ptr<CloudDatabase> journal_;
    };

    ~CloudDatabase() override;

    void batchLock();
    void batchUnlock();
    // Waits until no batch and no statement of this journal runs.
    void flush();
    // Closes the connection; the next getInstance of the root opens the file afresh.
    void close();
    void log(const std::string& message);
    // A file that is not of the current layout is opened read-only: every write fails softly.
    bool isReadOnly() const { return readOnly_.load(std::memory_order_acquire); }
    // Failed statements since the journal opened; callers compare it around reads before a destructive step.
    std::uint64_t errorCount() const { return errors_.load(std::memory_order_acquire); }
    const std::string& get_cloudParentFolder() const { return cloudParentFolder_; }
    const std::string& get_baseFolder() const { return baseFolder_; }

    void dispatchUpload(const std::string& filePath, std::int64_t cloudId);
    void dispatchDownload(const std::string& filePath);
    void dispatchRemove(const std::string& filePath);
    // Raises every queued change once, in order, on the main thread; an empty queue costs one atomic read.
    void enterFrameHandler();

    std::vector<CloudActionRecord> getCloudActions2(const std::string& path, bool batch = false);
    std::optional<CloudActionRecord> getLastCloudAction(const std::string& path, const std::string& unused = {},
                                                        bool batch = false);
    std::optional<FileSystemCloudAction> getLastCloudActionAction2(const std::string& path, bool batch = false);
    std::int64_t getLastCloudActionCloudId2(const std::string& path, bool batch = false);
    std::int64_t getLastCloudActionTimestamp2(const std::string& path, bool batch = false);
    std::optional<std::string> getLastCloudActionMovedFrom2(const std::string& path, bool batch = false);
    std::optional<std::string> getLastCloudActionMovedFromOrigin2(const std::string& path, bool batch = false);
    std::optional<FileSystemCloudAction> getLastCloudActionByCloudId(bool folder, std::int64_t cloudId,
                                                                      bool batch = false);
    std::optional<FileSystemCloudAction> getFolderLastCloudActionAction2(const std::string& path, bool batch = false);
    // Both throw their errors; they take only the statement lock.
    std::int64_t countRequest(std::string_view sql, const std::vector<std::string>& texts);
    std::int64_t fileCountWithActionRequest(const std::string& folderPath, const std::string& actionText);
    // The rows of the whole root waiting to go up (local edits and deletions); throws like the two above.
    std::int64_t localChangeCount();

    // The item forms read `filePath` (and `folder`) of any record.
    template <class Item> std::vector<CloudActionRecord> getCloudActions(const Item& item, bool batch = false) {
        return getCloudActions2(item.filePath, batch);
    }
    template <class Item> std::optional<FileSystemCloudAction> getLastCloudActionAction(const Item& item, bool batch = false) {
        return getLastCloudActionAction2(item.filePath, batch);
    }
    template <class Item> std::int64_t getLastCloudActionCloudId(const Item& item, bool batch = false) {
        return getLastCloudActionCloudId2(item.filePath, batch);
    }
    template <class Item> std::int64_t getLastCloudActionTimestamp(const Item& item, bool batch = false) {
        return getLastCloudActionTimestamp2(item.filePath, batch);
    }
    template <class Item> std::optional<std::string> getLastCloudActionMovedFrom(const Item& item, bool batch = false) {
        return getLastCloudActionMovedFrom2(item.filePath, batch);
    }
    template <class Item>
    std::optional<std::string> getLastCloudActionMovedFromOrigin(const Item& item, bool batch = false) {
        return getLastCloudActionMovedFromOrigin2(item.filePath, batch);
    }

    bool hasFile(const std::string& path, bool folder, bool batch = false);
    std::optional<std::string> getFileByCloudId(bool folder, std::int64_t cloudId, bool batch = false);
    std::optional<std::string> getFileByMovedFrom(bool folder, const std::string& origin, bool batch = false);
    std::optional<std::string> getFileByMovedFromOrigin(const std::string& origin, bool batch = false);
    std::optional<std::string> getMovedFromFileByCloudId(bool folder, std::int64_t cloudId, bool batch = false);
    std::optional<std::string> getMovedFromOriginFileByCloudId(bool folder, std::int64_t cloudId, bool batch = false);
    bool isFolder(const std::string& path, bool batch = false);
    std::vector<CloudFileRecord> getFiles(bool batch = false);
    std::vector<std::string> getFilesFromFilePath(const std::string& path, bool batch = false);
    std::vector<CloudActionRecord> getMovedFromCloudActions(bool batch = false);

    // The digest of a document's text as the engine saw it when it decided to bring the cloud's text down over it
    // (by the document's cloud id). These two never count as journal errors: without a digest the engine goes by
    // the file's time alone.
    std::optional<std::string> getTextDigest(std::int64_t cloudId, bool batch = false);
    void setTextDigest(std::int64_t cloudId, const std::string& digest, bool batch = false);

    // The cloud's time each document's edit here was kept over (by cloud id), as the engine's decisions remember it
    // until the edit goes up (no time: forgotten). Like the digests, these never count as journal errors.
    std::map<std::int64_t, std::int64_t> getEditsKeptOver(bool batch = false);
    void setEditKeptOver(std::int64_t cloudId, std::optional<std::int64_t> cloudTime, bool batch = false);

    // The cloud's time of a document's last sync here (by its cloud id), also once an edit or a download waiting
    // has replaced its synced row: what an edit here was made over. Kept in memory from the synced rows the file
    // held when this process first wrote it and from every synced row written since; nothing for a document whose
    // synced row was replaced before.
    std::optional<std::int64_t> lastSyncedTime(std::int64_t cloudId, bool batch = false);
    // That sync was only this device's move of the document, which sent no text: what the cloud held then is unknown.
    bool lastSyncTextUnknown(std::int64_t cloudId, bool batch = false);

    // A move or rename under way: noted before the item moves on disk, dropped in the commit of its rows
    // (together), so that a start after a kill finds what was cut short. Nothing when it could not be noted.
    // `cloud`: the engine carrying out the cloud's move of the item, which a start undoes.
    struct PendingMove {
        std::int64_t id = -1;
        std::string from;
        std::string to;
        bool folder = false;
        bool cloud = false;
    };
    std::optional<std::int64_t> addPendingMove(const std::string& from, const std::string& to, bool folder,
                                               bool batch = false, bool cloud = false);
    bool removePendingMove(std::int64_t id, bool batch = false);
    std::vector<PendingMove> getPendingMoves(bool batch = false);
    // Runs `writes` (operations called with batch true) as one commit: against a kill, all of them or none. False
    // when it could not be committed (the writes are then undone).
    bool together(const std::function<void()>& writes, bool batch = false);

    void setFileCloudId(const std::string& filePath, bool folder, std::int64_t cloudId, bool batch = false);
    bool setCloudActionMovedFromOrigin2(const std::string& filePath, const std::optional<std::string>& movedFrom,
                                        const std::optional<std::string>& movedFromOrigin, bool batch = false);
    // Throws std::runtime_error for NONE, before anything is written.
    bool addCloudAction2(const std::string& filePath, bool folder, FileSystemCloudAction action,
                         const std::optional<std::string>& movedFrom, std::int64_t timestamp = -1,
                         std::int64_t cloudId = -1, bool batch = false);
    bool addCloudAction3(const std::string& filePath, bool folder, FileSystemCloudAction action,
                         std::int64_t timestamp = -1, std::int64_t cloudId = -1, bool batch = false);
    template <class Item>
    bool addCloudAction(const Item& item, FileSystemCloudAction action, const std::optional<std::string>& movedFrom,
                        std::int64_t timestamp = -1, std::int64_t cloudId = -1, bool batch = false) {
        return addCloudAction2(item.filePath, static_cast<bool>(item.folder), action, movedFrom, timestamp, cloudId,
                               batch);
    }
    bool moveCloudFolderSubItemsAction2(const std::string& previousPath, const std::string& newPath, bool batch = false);
    bool removeCloudAction2(const std::string& filePath, bool folder, bool batch = false);
    // The rows of a folder the cloud removed: its own and those below it, except a row with a cloud id and move marks
    // with what lies below it: an item moved in here whose move the cloud has not seen, which the cloud still holds
    // at its old place and which waits for a removal of its own there.
    bool removeRemovedCloudFolderActions2(const std::string& folderPath, bool batch = false);
    template <class Item> bool removeCloudAction(const Item& item, bool batch = false) {
        return removeCloudAction2(item.filePath, static_cast<bool>(item.folder), batch);
    }

private:
    class Statement;
    class Locks;
    class Savepoint;
    enum class Change { CHANGE, REMOVE, UPLOAD, DOWNLOAD };
    struct Entry {
        Change type;
        std::string filePath;
        std::int64_t cloudId;
    };

    explicit CloudDatabase(const std::string& name);
    // Under the statement lock: creates the file when missing and opens it.
    void openConnection();
    void closeConnection();
    sqlite3_stmt* prepare(std::string_view sql);
    void exec(std::string_view sql);
    void fail(const std::string& operation, const std::exception& error, bool shortTrace = false);
    bool refuseUnsafe(const std::string& operation, std::initializer_list<const std::optional<std::string>*> paths);
    std::optional<std::string> pathLookup(std::string_view sql, const std::string& operation,
                                          const std::vector<std::string>& texts, std::optional<std::int64_t> number,
                                          bool batch);
    std::int64_t modificationTime(const std::string& filePath) const;
    void queue(Change type, const std::string& filePath, std::int64_t cloudId);
    // Under the statement lock: the synced documents' times, read from the file once before the first write.
    void readSyncedTimes();

    std::string cloudParentFolder_;
    std::string cloudDatabaseFileName_;
    std::string baseFolder_;
    sqlite3* connection_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
    std::recursive_mutex mutex_;
    std::recursive_mutex batchMutex_;
    std::mutex affectedFilePathsMutex_;
    std::vector<Entry> affectedFilePaths_;
    std::atomic<std::size_t> pending_{0};
    std::atomic<bool> readOnly_{false};
    std::atomic<std::uint64_t> errors_{0};
    std::map<std::int64_t, std::int64_t> syncedTimes_;   // by cloud id, under the statement lock
    std::set<std::int64_t> syncedTextUnknown_;           // of those, the ones in step only at a move of their own
    bool syncedTimesRead_ = false;
};

} // namespace utils
