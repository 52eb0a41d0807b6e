#pragma once

#include "documents/FileSystemItemData.h"
#include "cloudclient/RemoteFileSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class BitmapData;
}

namespace utils {

class StoreJournal;

// How the rest of the program reaches one document store (a library root: "Drills" or "Sessions"). Paths are item
// paths: relative to the root, "/" between parts, documents with their extension, "" for the root, ":" first for a
// ready-made item. Bool results: true on success (the existence tests answer the question). `batched` true: the
// caller holds the batch lock (batchLock). Members ending in "Blocked" run their web requests on the calling thread.
class FileSystemInterface {
public:
    // The cloud side's callbacks, handed to it unchanged.
    using ListCallback = RemoteFileSystem::ListCallback;
    using CanUpload = RemoteFileSystem::UploadCheck;
    using UploadComplete = RemoteFileSystem::UploadDone;
    using RemoveCallback = RemoteFileSystem::RemovalCallback;
    using TextCallback = RemoteFileSystem::TextCallback;
    using MoveCallback = RemoteFileSystem::MoveCallback;
    using BitmapCallback = std::function<void(std::shared_ptr<platform::BitmapData> bitmap)>;

    virtual ~FileSystemInterface() = default;

    // saveXML's expected time for a document that must not be there: a download of one new from the cloud leaves a
    // file that appeared at its path meanwhile (the coach's) as it is.
    static constexpr std::int64_t NO_FILE_EXPECTED = -2;

    virtual std::string get_baseFolder() const = 0;
    virtual std::string get_cloudParentFolder() const = 0;
    virtual std::string get_fileExtension() const = 0;
    virtual bool get_cloudEnabled() const = 0;
    virtual std::int64_t get_cloudParentFolderId() const = 0;
    virtual std::shared_ptr<StoreJournal> get_cloudDatabase() const = 0;
    virtual bool get_needsSync() const = 0;
    virtual bool set_needsSync(bool value) = 0;
    virtual bool get_needsResync() const = 0;
    virtual bool set_needsResync(bool value) = 0;
    virtual void init(bool checkFileNames = false) = 0;
    // Looks up (or creates) the root's cloud folder until that has once succeeded; a blocking request, never made on
    // the main thread. True once the folder is known.
    virtual bool startCloud() { return false; }
    virtual bool isSearching() const = 0;
    virtual int getNewSearchItemsCount() const = 0;
    virtual bool search(const std::string& searchTerm, FileSystemItemDataPtr searchRoot,
                        bool searchFolders = false) = 0;
    virtual void cancelSearch() = 0;
    virtual std::int64_t getTimestamp(const std::string& itemPath) = 0;
    virtual bool listFolder(const FileSystemItemDataPtr& folderItem, bool withCloudState = true) = 0;
    virtual bool renameItem(const std::string& itemPath, const std::string& newName) = 0;
    virtual bool deleteItem(const std::string& itemPath, bool batched = false) = 0;
    virtual bool moveItem(const std::string& itemPath, const std::string& targetFolderPath, bool batched = false) = 0;
    virtual bool createFolderItem(const std::string& itemPath, std::int64_t cloudId = -1,
                                  std::int64_t cloudTimestamp = -1) = 0;
    virtual void loadThumbnail(const std::string& itemPath, bool silent, BitmapCallback callback) = 0;
    virtual void loadXML(const std::string& itemPath, bool silent, TextCallback callback) = 0;
    virtual bool saveXML(const std::string& itemPath, const std::string& content, std::int64_t cloudId = -1,
                         std::int64_t expectedTimestamp = -1, std::int64_t newTimestamp = -1) = 0;
    virtual void lock() = 0;
    virtual void unlock() = 0;
    virtual bool doesItemExistAnywhere(const FileSystemItemDataPtr& rootItem, const std::string& itemPath) = 0;
    virtual bool doesItemExist(const std::string& itemPath) = 0;
    virtual bool doesFileExist(const std::string& itemPath) = 0;
    virtual bool doesFolderExist(const std::string& itemPath) = 0;
    virtual void preloadListCloudFolderBlocked(const std::optional<std::string>& itemPath = std::nullopt) = 0;
    virtual bool listCloudFolder(const FileSystemItemDataPtr& folderItem, ListCallback callback,
                                 bool withReadyMade = true) = 0;
    virtual bool listCloudFolderBlocked(const FileSystemItemDataPtr& folderItem, ListCallback callback,
                                        bool withReadyMade = true) = 0;
    virtual bool uploadToCloudBlocked(const std::string& path, bool isFolder, std::int64_t parentFolderId,
                                      std::int64_t cloudId, CanUpload canUpload, UploadComplete onComplete) = 0;
    virtual bool removeFromCloudBlocked(const std::string& filePath, bool isFolder, std::int64_t cloudId,
                                        RemoveCallback callback) = 0;
    // The last removal's refusal (see RemoteFileSystem::lastRemovalRefusal), read by its callback.
    virtual std::optional<RemoteFileSystem::RemovalRefusal> lastCloudRemovalRefusal() const { return std::nullopt; }
    virtual bool getCloudDrillXMLBlocked(const FileSystemItemDataPtr& item, TextCallback callback) = 0;
    virtual bool getCloudDrillXMLBlocked2(const std::string& filePath, std::int64_t cloudId,
                                          TextCallback callback) = 0;
    virtual bool getCloudSessionXMLBlocked(const FileSystemItemDataPtr& item, TextCallback callback) = 0;
    virtual bool getCloudSessionXMLBlocked2(const std::string& filePath, std::int64_t cloudId,
                                            TextCallback callback) = 0;
    virtual bool renameCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath, bool temporary,
                                          MoveCallback callback) = 0;
    virtual bool moveCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t newParentId,
                                        bool temporary, MoveCallback callback) = 0;
    virtual bool moveRenameCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath,
                                              std::int64_t newParentId, bool temporary, MoveCallback callback) = 0;
    // A rename sends the document's text, read where its row stands: with `standsAt`, only from there (moved on here
    // since, the rename is not sent and fails unrefused).
    virtual bool renameCloudDrillBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t folderId,
                                         bool temporary, const std::optional<std::string>& standsAt,
                                         MoveCallback callback) = 0;
    virtual bool moveCloudDrillBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t newParentId,
                                       bool temporary, MoveCallback callback) = 0;
    virtual bool renameCloudSessionBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t folderId,
                                           bool temporary, const std::optional<std::string>& standsAt,
                                           MoveCallback callback) = 0;
    virtual bool moveCloudSessionBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t newParentId,
                                         bool temporary, MoveCallback callback) = 0;
    // `unchanged`, given, is asked of a document once it is taken aside (its full path there), just before it goes:
    // false puts it back and keeps it.
    using RemovalCheck = std::function<bool(const std::string& fullPath)>;
    virtual bool removeCloudLocal(const std::string& itemPath, const RemovalCheck& unchanged = {}) = 0;
    virtual bool cloudLocalRenameAndMoveItem(const std::string& localFilePath, const std::string& filePath,
                                             bool folder, std::int64_t cloudId, std::int64_t cloudTimestamp,
                                             bool batched) = 0;
    // Gives a document the cloud's time of a change that left its text as it is here (a folder above it moved),
    // as a download of that text would: only while the file still carries `expectedNanos`. False when it changed.
    virtual bool stampAsCloudText(const std::string& itemPath, std::int64_t expectedNanos,
                                  std::int64_t cloudTimestamp) = 0;
    virtual void batchLock() = 0;
    virtual void batchUnlock() = 0;
    virtual void markOpened(const std::string& itemPath) = 0;
    virtual void resetAllCache() = 0;
    virtual void resetFolder(const std::string& itemPath) = 0;
    // Drops the cached listing of the folder that held the item with that cloud id, wherever it was.
    virtual void resetFolderHolding(std::int64_t cloudId, bool folder) = 0;
    // Writes the cloud listing file that a run of uploads left to write (see RemoteFileSystemCache::create).
    virtual void flushCloudCache() = 0;
};

} // namespace utils
