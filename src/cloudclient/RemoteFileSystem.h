#pragma once

#include "platform/Json.h"
#include "documents/FileSystemItemData.h"
#include "cloudclient/ReadyMadeFileSystem.h"
#include "cloudclient/RemoteFileSystemCache.h"
#include "journal/StoreJournal.h"
#include "utils/Trace.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace api {
class APIRequest2;
}

namespace utils {

// The cloud side of one document store (root "Drills" with ".drl" files or "Sessions" with ".ses"): finds or creates
// the root's cloud folder, lists cloud folders (cache first), uploads, downloads, removes, renames and moves cloud
// items, keeping the journal, the file times and the listing cache in step. The "Blocked" operations run their
// requests on the calling thread and have called back when they return (after a 401 re-send: when it ends).
class RemoteFileSystem {
public:
    static constexpr const char* LOCAL_COPY_POSTFIX = "-local";
    // The journal's action of an item the service accepted from here.
    static constexpr const char* UPLOADED = "cloud_updated_client_synced_uploaded";
    static constexpr int MAX_SESSION_RENAMES = 10;

    using Callback = std::function<void(bool)>;
    // Items null when the listing failed.
    using ListCallback =
        std::function<void(const FileSystemItemDataPtr& folder, std::shared_ptr<FileSystemItemList> items)>;
    using UploadCheck = std::function<bool(const std::string& path, bool isFolder)>;
    using UploadDone = std::function<void(bool success, std::int64_t cloudId)>;
    using TextCallback = std::function<void(const std::optional<std::string>& text)>;
    using RemovalCallback = std::function<void(const std::optional<std::string>& path, bool succeeded)>;
    // The journal row's former move origin, moved-from path and path; `refused`: the service said no (a 4xx other
    // than 401, 408 or 429, or `Success` false), as opposed to no answer, a lapsed sign-in or a 5xx.
    struct MoveResult {
        std::optional<std::string> movedFromOrigin;
        std::optional<std::string> movedFrom;
        std::optional<std::string> filePath;
        bool succeeded = false;
        bool refused = false;
        std::optional<std::string> textSent;   // a document's rename sends its text, which the cloud then holds
                                                // (or may hold, the rename unanswered)
    };
    using MoveCallback = std::function<void(const MoveResult&)>;

    RemoteFileSystem(std::string baseFolder, std::string rootName, std::string fileExtension, bool foldersOnly,
                     std::recursive_mutex& mutationMutex);

    // Root folder ids (settings "cloud.root", "cloud.<root>.root", owned by "cloud.<root>.owner").
    bool initializeCloudBlocked(const Callback& callback);
    void initializeCloudFoldersCallback(const platform::Json& reply);
    bool createCloudParentFolderBlocked(const Callback& callback);
    std::int64_t get_cloudParentFolderId() const { return cloudParentFolderId.load(); }

    // Listing: asynchronous on the main thread, blocking elsewhere; the blocking one always blocks.
    bool listCloudFolder(const FileSystemItemDataPtr& folder, const ListCallback& callback, bool withReadyMade = true);
    bool listCloudFolderBlocked(const FileSystemItemDataPtr& folder, const ListCallback& callback,
                                bool withReadyMade = true);
    std::shared_ptr<FileSystemItemList> listFolderCloudCallback(const FileSystemItemDataPtr& folder,
                                                                const platform::Json& reply,
                                                                const std::shared_ptr<FileSystemItemList>& readyMade);
    // Null for a record without a numeric `Id` or whose name is not one valid path segment.
    FileSystemItemDataPtr createItemDataFromCloudFolder(const FileSystemItemDataPtr& parent, const platform::Json& record);
    FileSystemItemDataPtr createItemDataFromCloudDrill(const FileSystemItemDataPtr& parent, const platform::Json& record);
    FileSystemItemDataPtr createItemDataFromCloudSession(const FileSystemItemDataPtr& parent,
                                                         const platform::Json& record);
    // Milliseconds since 1970 of a service date text read as local time; none when it cannot be read.
    static std::optional<double> parseCloudTimestamp(const std::string& text);
    void markOpened(const std::string& path);

    // Upload.
    bool uploadToCloudBlocked(const std::string& path, bool isFolder, std::int64_t parentFolderId, std::int64_t cloudId,
                              const UploadCheck& canUpload, const UploadDone& onComplete);
    bool createCloudFolder(const std::string& path, std::int64_t parentFolderId, const UploadCheck& canUpload,
                           const UploadDone& onComplete);
    bool uploadDrillBlocked(const std::string& path, std::int64_t parentFolderId, std::int64_t cloudId,
                            const UploadCheck& canUpload, const UploadDone& onComplete);
    bool uploadSessionBlocked(const std::string& path, std::int64_t parentFolderId, std::int64_t cloudId,
                              const UploadCheck& canUpload, const UploadDone& onComplete);

    // Download and local reads. The callback gets the text only when it is a document of the root's kind.
    bool getCloudDrillXMLBlocked2(const std::string& filePath, std::int64_t cloudId, const TextCallback& callback);
    bool getCloudSessionXMLBlocked2(const std::string& filePath, std::int64_t cloudId, const TextCallback& callback);
    std::optional<std::string> loadXMLBlocked(const std::string& filePath, bool silent = false);
    bool doesFileExist(const std::string& filePath);

    // Removal of a document, or of a folder with everything beneath it.
    bool removeFromCloudBlocked(const std::string& path, bool isFolder, std::int64_t cloudId,
                                const RemovalCallback& callback);
    // Why the last removal failed, when it was refused rather than unanswered or failed: the service said no in its
    // own form (`Success` false), or this client did, the cloud folder holding items this device never saw or no
    // longer knows (`unknownIn`: the cloud ids of the folders down to those items, the requested one first). Read by
    // the removal's callback, on the thread that made the removal.
    struct RemovalRefusal {
        std::vector<std::int64_t> unknownIn;
    };
    const std::optional<RemovalRefusal>& lastRemovalRefusal() const { return _removalRefusal; }

    // Renames and moves.
    bool renameCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath, bool temporary,
                                  const MoveCallback& callback);
    bool moveCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t newParentId,
                                bool temporary, const MoveCallback& callback);
    bool moveRenameCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t newParentId,
                                      bool temporary, const MoveCallback& callback);
    bool renameCloudDrillBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t parentFolderId,
                                 bool temporary, const std::optional<std::string>& standsAt,
                                 const MoveCallback& callback);
    bool moveCloudDrillBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t newParentId,
                               bool temporary, const MoveCallback& callback);
    bool renameCloudSessionBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t parentFolderId,
                                   bool temporary, const std::optional<std::string>& standsAt,
                                   const MoveCallback& callback);
    bool moveCloudSessionBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t newParentId,
                                 bool temporary, const MoveCallback& callback);

    // Times, postfix, resets.
    std::int64_t getTimestamp(const std::string& filePath);
    // The exact modification time (nanoseconds) of an item path; -1 when it cannot be read.
    std::int64_t getModificationNanos(const std::string& filePath);
    // Stamps a document with the cloud's time, unless its exact time is no longer `expectedNanos` (-1: no check):
    // a save made meanwhile, even within the same second, keeps its own time and so stays a change to upload.
    // A save that lands while the stamp is given (an editor takes no lock) gets a time of its own again.
    bool setTimestamp(const std::string& filePath, std::int64_t expectedNanos, std::int64_t cloudTimestamp);
    // Runs in setTimestamp after its checks, right before the stamp (tests: a save landing there).
    static void setStampHookForTests(std::function<void(const std::string& path)> hook);
    // The CPU work of a document's upload done ahead, on any thread, for the file at `fullPath`: its repaired text
    // and, for a drill, its thumbnail's picture. The upload that then reads the same bytes takes them.
    static void prepareUpload(const std::string& fullPath);
    std::string addLocalPostfix(const std::string& fileName) const;
    void resetCache(bool all = false);
    void resetAllCache();
    void resetFolder(const std::string& folderPath);
    void resetFolderHolding(std::int64_t cloudId, bool folder);
    // Writes the listing file the uploads left to write.
    void flushCache();
    static void removeIdsCacheFromStore(const std::string& rootName);

    // " [RFS] " lines in "sfs.log".
    static void log(const std::string& message, const PositionRecord& pos = here());
    static void verbose(const std::string&) {}

    // Renames a local item; the store installs its own.
    std::function<bool(const std::string& path, const std::string& newName)> onRename =
        [](const std::string&, const std::string&) { return false; };

    // How replies are judged: true or a non-zero number; `Success` so; a whole number (a fraction truncated).
    static bool isTrue(const platform::Json& value);
    static bool isSuccess(const platform::Json& reply) { return isTrue(platform::member(reply, "Success")); }
    static std::optional<std::int64_t> integer(const platform::Json& value);
    static bool isListing(const platform::Json& data);

    // Requests of every cloud side in flight.
    static std::atomic<int> activeRequestsCount;

private:
    enum class Kind { FOLDER, DRILL, SESSION };
    struct RemovalEntry {
        Kind kind;
        std::int64_t cloudId;
        std::string filePath;
        std::int64_t parentId = -1;   // the cloud folder the walk found it in
    };
    using Handler = std::function<void(const platform::Json&)>;
    // Gets the failed request's result and its HTTP status (0 without an answer).
    using ErrorHandler = std::function<void(const platform::Json&, int status)>;

    // The request pattern: counts the request up, starts it, and runs exactly one handler, which counts it down
    // first.
    static void send(const std::function<std::shared_ptr<api::APIRequest2>()>& start, const Handler& onSuccess,
                     const ErrorHandler& onError);

    bool listWith(const FileSystemItemDataPtr& folder, const ListCallback& callback, bool withReadyMade,
                  bool blocking);
    void withReadyMadeFirst(const FileSystemItemDataPtr& folder, bool wanted,
                            const std::shared_ptr<FileSystemItemList>& items, const ListCallback& callback);
    FileSystemItemDataPtr createItem(const FileSystemItemDataPtr& parent, const platform::Json& record, Kind kind);
    bool uploadDocumentBlocked(Kind kind, const std::string& path, std::int64_t parentFolderId, std::int64_t cloudId,
                               const UploadCheck& canUpload, const UploadDone& onComplete, int renames);
    void documentAccepted(Kind kind, const std::string& path, std::int64_t cloudId, std::int64_t localTime,
                          const platform::Json& reply, const UploadCheck& canUpload, const UploadDone& onComplete);
    bool sessionNameTaken(std::int64_t folderId, const std::string& fileName);
    // The drill's thumbnail as PNG bytes, else the generic document picture.
    std::string drillImage(const std::optional<std::string>& text) const;
    bool getCloudXMLBlocked(Kind kind, const std::string& filePath, std::int64_t cloudId,
                            const TextCallback& callback);
    bool walkFolder(std::int64_t folderId, const std::string& path, std::vector<RemovalEntry>& folders,
                    std::vector<RemovalEntry>& items, std::optional<std::string>& failedPath,
                    std::int64_t parentId = -1);
    // The last journal row holding a cloud id.
    std::optional<StoreJournal::Row> rowByCloudId(bool folder, std::int64_t cloudId, bool batched);
    bool deletedHere(const RemovalEntry& entry);
    std::vector<std::int64_t> foldersHoldingUnknownItems(const std::vector<RemovalEntry>& folders,
                                                         const std::vector<RemovalEntry>& items);
    bool deleteEntry(const RemovalEntry& entry, const char* operation, std::optional<std::string>& journalPath);
    void finishRemoval(const std::string& path, const std::optional<std::string>& resultPath, bool succeeded,
                       const RemovalCallback& callback);
    struct Move {
        const char* name;
        Kind kind;
        std::int64_t cloudId;
        std::string newPath;
        std::optional<std::int64_t> newParentId;
        std::optional<std::string> newName;
        bool temporary;
        std::int64_t localTime;   // the document's exact time (nanoseconds) when its text was read
        std::optional<std::string> standsAt = std::nullopt;   // where the row must stand when its text is read
        std::optional<std::string> text = std::nullopt;       // the text a rename sends
        bool document() const { return kind != Kind::FOLDER; }
        bool rename() const { return newName.has_value(); }
    };
    bool sendMove(const Move& move, const std::function<std::shared_ptr<api::APIRequest2>()>& start,
                  const MoveCallback& callback);
    void moveAccepted(const Move& move, const platform::Json& reply, const MoveCallback& callback);
    void moveFailed(bool refused, const MoveCallback& callback, const std::optional<std::string>& sent = std::nullopt);
    std::optional<bool> folderListedAt(const Move& move);
    bool renameDocumentBlocked(Move move, std::int64_t parentFolderId, const MoveCallback& callback);
    bool moveItemBlocked(Move move, const MoveCallback& callback);
    std::optional<std::string> localPath(const std::string& filePath, bool dropLeadingSlash = false) const;
    std::string ownerKey() const;
    std::string rootKey() const;

    std::atomic<std::int64_t> cloudParentFolderId{-1};
    std::string _baseFolder;
    std::shared_ptr<StoreJournal> _cloudDatabase;
    std::optional<RemovalRefusal> _removalRefusal;
    std::shared_ptr<RemoteFileSystemCache> _cache;
    std::unique_ptr<ReadyMadeFileSystem> _readyMade;
    std::string _cloudParentFolder;
    std::string _fileExtension;
    std::recursive_mutex& _mutationMutex;
    std::atomic<std::int64_t> _cloudRootFolderId{-1};
};

} // namespace utils
