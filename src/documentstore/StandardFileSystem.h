#pragma once

#include "documents/CorruptFile.h"
#include "documentstore/FileSystemInterface.h"
#include "journal/StoreJournal.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace api {
class APIEntity2;
}

namespace utils {

class CorruptFile;

// The document store of one library root on disk: listing, search, document reads and writes, item operations,
// each change recorded in the root's journal and marking the store for synchronisation.
// Locks, always in this order: _mutationMutex, the journal's batch lock, the per-file lock (utils::FileLock).
// _searchMutex (lock/unlock, and the publication of search results) stands apart.
class StandardFileSystem : public FileSystemInterface {
public:
    static constexpr const char* SUPPORT_EMAIL = utils::SUPPORT_EMAIL;
    // The "File Error" notice naming a document that is empty or corrupt.
    static void noticeCorrupt(const std::string& itemPath);

    StandardFileSystem(std::string baseFolder, std::string cloudParentFolder, const std::string& fileExtension,
                       bool foldersOnly = false, bool forceDisableCloud = false);
    ~StandardFileSystem() override;
    StandardFileSystem(const StandardFileSystem&) = delete;
    StandardFileSystem& operator=(const StandardFileSystem&) = delete;

    std::string get_baseFolder() const override { return _baseFolder; }
    std::string get_cloudParentFolder() const override { return _cloudParentFolder; }
    std::string get_fileExtension() const override { return _fileExtension; }
    bool get_cloudEnabled() const override { return !_forceDisableCloud; }
    std::int64_t get_cloudParentFolderId() const override;
    std::shared_ptr<StoreJournal> get_cloudDatabase() const override { return _cloudDatabase; }
    bool get_needsSync() const override { return _needsSync; }
    bool set_needsSync(bool value) override;
    bool get_needsResync() const override { return _needsResync; }
    bool set_needsResync(bool value) override;
    // Repairs badly formed names when asked; off the main thread it also makes the cloud start.
    void init(bool checkFileNames = false) override;
    bool startCloud() override;

    bool isSearching() const override { return _searching; }
    int getNewSearchItemsCount() const override { return _newSearchItemsCount; }
    bool getCancelSearch() const { return _cancelSearch; }
    void setCancelSearch(bool value) { _cancelSearch = value; }
    bool search(const std::string& searchTerm, FileSystemItemDataPtr searchRoot, bool searchFolders = false) override;
    void cancelSearch() override;

    std::int64_t getTimestamp(const std::string& itemPath) override;
    bool listFolder(const FileSystemItemDataPtr& folderItem, bool withCloudState = true) override;
    void changeBadNamesInFolder(const std::string& folderPath);
    void changeBadNames(const std::string& folderPath, std::vector<std::string>& entries);

    bool renameItem(const std::string& itemPath, const std::string& newName) override;
    bool deleteItem(const std::string& itemPath, bool batched = false) override;
    bool moveItem(const std::string& itemPath, const std::string& targetFolderPath, bool batched = false) override;
    // Moves an item to a full item path (another name allowed), with moveItem's bookkeeping.
    bool moveItemTo(const std::string& itemPath, const std::string& newItemPath, bool batched = false);
    bool createFolderItem(const std::string& itemPath, std::int64_t cloudId = -1,
                          std::int64_t cloudTimestamp = -1) override;
    static bool checkFileExists(const std::vector<std::string>& names, const std::string& name);

    void loadThumbnail(const std::string& itemPath, bool silent, BitmapCallback callback) override;
    void loadXML(const std::string& itemPath, bool silent, TextCallback callback) override;
    bool saveXML(const std::string& itemPath, const std::string& content, std::int64_t cloudId = -1,
                 std::int64_t expectedTimestamp = -1, std::int64_t newTimestamp = -1) override;

    void lock() override { _searchMutex.lock(); }
    void unlock() override { _searchMutex.unlock(); }
    void batchLock() override;
    void batchUnlock() override;

    bool doesItemExistAnywhere(const FileSystemItemDataPtr& rootItem, const std::string& itemPath) override;
    bool doesItemExist(const std::string& itemPath) override;
    bool doesFileExist(const std::string& itemPath) override;
    bool doesFolderExist(const std::string& itemPath) override;
    FileSystemItemDataPtr getItemDataByItemPath(const FileSystemItemDataPtr& start, const std::string& itemPath);
    FileSystemItemDataPtr getItemDataByItemPathCheckChildren(const std::shared_ptr<FileSystemItemList>& items,
                                                             const std::string& itemPath);
    static FileSystemItemDataPtr findInItems(const std::string& name,
                                             const std::shared_ptr<FileSystemItemList>& items);
    static bool isVirtual(const std::string& itemPath);

    void preloadListCloudFolderBlocked(const std::optional<std::string>& itemPath = std::nullopt) override;
    bool listCloudFolder(const FileSystemItemDataPtr& folderItem, ListCallback callback,
                         bool withReadyMade = true) override;
    bool listCloudFolderBlocked(const FileSystemItemDataPtr& folderItem, ListCallback callback,
                                bool withReadyMade = true) override;
    bool uploadToCloudBlocked(const std::string& path, bool isFolder, std::int64_t parentFolderId,
                              std::int64_t cloudId, CanUpload canUpload, UploadComplete onComplete) override;
    bool removeFromCloudBlocked(const std::string& filePath, bool isFolder, std::int64_t cloudId,
                                RemoveCallback callback) override;
    std::optional<RemoteFileSystem::RemovalRefusal> lastCloudRemovalRefusal() const override;
    bool getCloudDrillXMLBlocked(const FileSystemItemDataPtr& item, TextCallback callback) override;
    bool getCloudDrillXMLBlocked2(const std::string& filePath, std::int64_t cloudId, TextCallback callback) override;
    bool getCloudSessionXMLBlocked(const FileSystemItemDataPtr& item, TextCallback callback) override;
    bool getCloudSessionXMLBlocked2(const std::string& filePath, std::int64_t cloudId,
                                    TextCallback callback) override;
    bool renameCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath, bool temporary,
                                  MoveCallback callback) override;
    bool moveCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t newParentId,
                                bool temporary, MoveCallback callback) override;
    bool moveRenameCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t newParentId,
                                      bool temporary, MoveCallback callback) override;
    bool renameCloudDrillBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t folderId,
                                 bool temporary, const std::optional<std::string>& standsAt,
                                 MoveCallback callback) override;
    bool moveCloudDrillBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t newParentId,
                               bool temporary, MoveCallback callback) override;
    bool renameCloudSessionBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t folderId,
                                   bool temporary, const std::optional<std::string>& standsAt,
                                   MoveCallback callback) override;
    bool moveCloudSessionBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t newParentId,
                                 bool temporary, MoveCallback callback) override;
    bool removeCloudLocal(const std::string& itemPath, const RemovalCheck& unchanged = {}) override;
    bool cloudLocalRenameAndMoveItem(const std::string& localFilePath, const std::string& filePath, bool folder,
                                     std::int64_t cloudId, std::int64_t cloudTimestamp, bool batched) override;
    bool stampAsCloudText(const std::string& itemPath, std::int64_t expectedNanos,
                          std::int64_t cloudTimestamp) override;
    void markOpened(const std::string& itemPath) override;
    void resetCache(bool all = false);
    void resetAllCache() override;
    void resetFolder(const std::string& itemPath) override;
    void resetFolderHolding(std::int64_t cloudId, bool folder) override;
    void flushCloudCache() override;
    // Empties a root's cloud caches and forgets its cloud folder ids, without a store.
    static void resetAllCacheForFolder(const std::string& cloudParentFolder);

    // One line in "sfs.log". Any thread.
    static void log(const std::string& message);

private:
    enum class DiskTest { Item, File, Folder };
    // The journal texts of one deletion, which differ between a single delete and a folder's walk.
    struct DeleteTexts {
        const char* added;
        const char* origin;
        const char* removed;
    };
    static const DeleteTexts itemDeleteTexts;
    static const DeleteTexts walkDeleteTexts;
    static const DeleteTexts folderDeleteTexts;

    // The full path of an item path inside the root; nothing when the path would leave it.
    std::optional<std::string> fullPath(const std::string& itemPath, bool dropLeadingSlash = false) const;
    // The item path of a full path inside the root.
    std::string itemPathOf(const std::string& fullPath) const;
    // The full path of an item path that a change may touch: never the root, a ready-made item or a path outside.
    std::string changeablePath(const std::string& itemPath) const;
    bool isDocumentName(const std::string& name) const;
    std::string documentBaseName(const std::string& name) const;
    bool diskTest(const std::string& itemPath, DiskTest test);
    void searchThreadFunction();
    bool searchFolder(const FileSystemItemDataPtr& folder, const std::string& term, bool searchFolders);
    // False when the search was cancelled while waiting for the view lock.
    bool publishSearchResults(const FileSystemItemDataPtr& folder, std::shared_ptr<FileSystemItemList> list);
    void deleteDirectoryRecursive(const std::string& itemPath, bool batched);
    void deleteFileEntry(const std::string& itemPath, const std::string& full, bool batched,
                         const DeleteTexts& texts);
    void journalDelete(const std::string& itemPath, bool folder, const DeleteTexts& texts);
    // At the start of a library store: the temporaries of writes cut short (a kill, a power cut) leave the tree.
    void removeStaleTemporaries(const std::string& folder, int depth = 0);
    bool isOwnTemporaryTarget(std::string_view target) const;
    void finishMovesCutShort();
    std::optional<std::int64_t> notePendingMove(const std::string& oldPath, const std::string& newPath, bool isDir);
    void dropPendingMove(const std::optional<std::int64_t>& id);
    void journalRename(const std::string& oldPath, const std::string& newPath, bool isDir, const StoreJournal::Row& row,
                       bool nameWritten);
    void journalMove(const std::string& oldPath, const std::string& newPath, bool isDir, const StoreJournal::Row& row,
                     const std::string& member, const std::string& addFailedPath);
    std::optional<StoreJournal::Row> deletionInTheWay(const std::string& path, std::int64_t cloudId);
    std::optional<std::string> setRowsBelowAside(const std::string& path, const std::string& member);
    void keepDeletionAt(const std::string& oldPath, const std::string& newPath, const StoreJournal::Row& deleted,
                        const std::string& member);
    void reportCorrupt(const std::string& itemPath, bool silent, const char* member, const CorruptFile& error,
                       const std::string& reportText);
    // A ready-made document's text or picture from the web service; throws for a path naming no ready-made item.
    void readyMadeRequest(const api::APIEntity2& entity, const std::string& itemPath,
                          std::function<void(const platform::Json& reply)> onSuccess, std::function<void()> onError);
    static std::optional<std::string> replyText(const platform::Json& reply);

    std::atomic<bool> _inited{false};
    std::recursive_mutex _mutationMutex;
    std::atomic<bool> _needsResync{false};
    std::atomic<bool> _searchFolders{false};
    std::atomic<bool> _needsSync{false};
    std::recursive_mutex _searchMutex;
    std::atomic<int> _newSearchItemsCount{0};
    std::string _searchTerm;
    FileSystemItemDataPtr _searchRoot;
    std::atomic<bool> _searching{false};
    std::atomic<bool> _cancelSearch{false};
    std::string _baseFolder;
    std::string _cloudParentFolder;
    std::string _fileExtension;
    bool _foldersOnly;
    bool _forceDisableCloud;
    std::shared_ptr<StoreJournal> _cloudDatabase;
    std::unique_ptr<RemoteFileSystem> _rfs;
    std::mutex _initMutex;
    std::mutex _searchThreadMutex;
    std::thread _searchThread;
};

} // namespace utils
