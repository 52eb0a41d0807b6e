#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace utils {

// What a store uses of its root's change journal, so the store can be built and tested apart from it. Actions are
// the journal's stored texts ("local_updated", ...); a store copies them and writes only the first three below.
// `batched` true: the caller holds the batch lock. Writes answer false when the journal could not be written.
class StoreJournal {
public:
    static constexpr const char* LOCAL_DELETED = "local_deleted";
    static constexpr const char* LOCAL_UPDATED = "local_updated";
    static constexpr const char* SYNCED_DOWNLOADED = "cloud_updated_client_synced_downloaded";
    // Read only: the cloud deleted the row's document, whose removal here waits.
    static constexpr const char* CLOUD_DELETED = "cloud_deleted";

    struct Row {
        std::string filePath;
        bool folder = false;
        std::int64_t cloudId = -1;
        std::string action;
        std::int64_t timestamp = -1;
        std::optional<std::string> filePathMovedFrom;
        std::optional<std::string> filePathMovedFromOrigin;
    };
    // The journal of a root, given its root name and root folder.
    using Provider =
        std::function<std::shared_ptr<StoreJournal>(const std::string& root, const std::string& baseFolder)>;

    virtual ~StoreJournal() = default;

    // Re-entrant.
    virtual void batchLock() = 0;
    virtual void batchUnlock() = 0;
    virtual std::vector<Row> getCloudActions2(const std::string& path, bool batched = false) = 0;
    virtual bool addCloudAction2(const std::string& path, bool folder, const std::string& action,
                                 const std::optional<std::string>& movedFrom, std::int64_t timestamp,
                                 std::int64_t cloudId, bool batched = false) = 0;
    virtual bool moveCloudFolderSubItemsAction2(const std::string& oldPath, const std::string& newPath,
                                                bool batched = false) = 0;
    virtual bool removeCloudAction2(const std::string& path, bool folder, bool batched = false) = 0;
    // The rows of a folder the cloud removed; an item moved in here whose move the cloud has not seen keeps its own.
    virtual bool removeRemovedCloudFolderActions2(const std::string& path, bool batched = false) {
        return removeCloudAction2(path, true, batched);
    }
    virtual bool setCloudActionMovedFromOrigin2(const std::string& path, const std::optional<std::string>& movedFrom,
                                                const std::optional<std::string>& origin, bool batched = false) = 0;
    virtual std::optional<std::string> getFileByCloudId(bool folder, std::int64_t cloudId, bool batched = false) = 0;
    // Whether any row lies below the folder path `path`.
    virtual bool holdsBelow(const std::string& path, bool batched = false) = 0;

    // Writes what the journal holds in memory through to its database; nothing for a journal without one.
    virtual void flush() {}

    // A move or rename under way, noted before the item moves on disk so that a start after a kill can finish or
    // undo it. A journal without a database notes nothing (nothing), as it keeps nothing across a kill.
    // `cloud`: the engine carrying out the cloud's move of the item (the store's own moves: false).
    struct PendingMove {
        std::int64_t id = -1;
        std::string from;
        std::string to;
        bool folder = false;
        bool cloud = false;
    };
    virtual std::optional<std::int64_t> addPendingMove(const std::string&, const std::string&, bool, bool = false,
                                                       bool = false) {
        return std::nullopt;
    }
    virtual bool removePendingMove(std::int64_t, bool = false) { return true; }
    virtual std::vector<PendingMove> getPendingMoves(bool = false) { return {}; }
    // Runs `writes` (calls with batched true) as one commit: against a kill, all of them or none.
    virtual bool together(const std::function<void()>& writes, bool = false) {
        writes();
        return true;
    }

    // The last row of a path, if any.
    std::optional<Row> lastRow(const std::string& path, bool batched = false);

    // Never null: without a provider, a journal that knows nothing and records nothing.
    static std::shared_ptr<StoreJournal> forRoot(const std::string& root, const std::string& baseFolder);
    // Replaces how journals are found (tests plug in their own); an empty provider restores the default.
    static void setProvider(Provider provider);
};

// Holds a journal's batch lock for a scope unless the caller already does.
class JournalBatch {
public:
    JournalBatch(StoreJournal* journal, bool alreadyHeld) : journal_(alreadyHeld ? nullptr : journal) {
        if (journal_) journal_->batchLock();
    }
    ~JournalBatch() {
        if (journal_) journal_->batchUnlock();
    }
    JournalBatch(const JournalBatch&) = delete;
    JournalBatch& operator=(const JournalBatch&) = delete;

private:
    StoreJournal* journal_;
};

} // namespace utils
