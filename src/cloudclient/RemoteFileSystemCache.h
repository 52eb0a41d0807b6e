#pragma once

#include "documents/FileSystemItemData.h"
#include "documents/SerFileExtended.h"
#include "utils/Trace.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace utils {

// What one root knows of its cloud folders without asking the web service: the listed folders with their items
// ("FileSystem-<root>-Remote.ser") and the ready-made folders ("-ReadyMade.ser"). No tree stays in memory between
// operations: each reads its file, edits and writes it back. Every cache object of a root shares one lock, held for
// a whole operation and never while a request runs; a damaged file counts as missing and is removed.
class RemoteFileSystemCache {
public:
    // Age limit of both trees, in seconds.
    static constexpr std::int64_t LIFETIME = 86400;

    explicit RemoteFileSystemCache(std::string cloudParentFolder);

    static FileSystemItemDataPtr createItem(FileSystemItemDataType type);
    static bool validExtension(const std::string& name);
    static std::string removeExtension(const std::string& name, bool folder);
    static std::int64_t now();
    // The clock `now` reads (tests set one; null restores the real clock).
    static void setClock(std::function<std::int64_t()> clock);
    static void log(const std::string& message, const PositionRecord& pos = here());

    std::shared_ptr<FileSystemItemList> getCloudFolder(const FileSystemItemDataPtr& folder);
    std::shared_ptr<FileSystemItemList> getCloudFolderById(std::int64_t cloudId);
    void cacheCloudFolderContent(const FileSystemItemDataPtr& folder, const std::shared_ptr<FileSystemItemList>& items);
    static FileSystemItemDataPtr searchCloudId(const FileSystemItemDataPtr& record, std::int64_t cloudId);
    static FileSystemItemDataPtr findByPath(const FileSystemItemDataPtr& root, const std::string& path,
                                            bool folder = false);

    // The listing file of a `create` is written with the next change of the cache or by `flush`, so that a run of
    // uploads writes it once: every read in this process sees the item at once.
    void create(const std::string& path, std::int64_t cloudId, std::int64_t cloudTimestamp, bool folder);
    void flush();
    // `cloudTime`, when not -1, is the item's time in the cloud after the move (the reply's): the cached record
    // takes it, as a listing would give it.
    void renameItem(std::int64_t cloudId, const std::string& newName, std::int64_t cloudTime = -1);
    void moveRenameItem(std::int64_t cloudId, std::int64_t newParentId, const std::optional<std::string>& newName,
                        std::int64_t cloudTime = -1);
    void deleteFromCache(const std::string& path);
    void resetFolder(const std::string& path);
    void resetFolderHolding(std::int64_t cloudId, bool folder);
    void resetCache(const std::optional<std::string>& message = std::nullopt, bool readyMade = false);
    void invalidate();

    // The cached ready-made folders; null when there are none or they are too old.
    std::shared_ptr<FileSystemItemList> getReadyMade();
    void updateReadyMade(const std::shared_ptr<FileSystemItemList>& folders);
    void markOpened(const std::string& path);

private:
    using Lock = std::unique_lock<std::recursive_mutex>;
    Lock lock() const;
    // Reads a file into its root; false (the file removed) when it is missing or damaged.
    bool read(SerFileExtended& file, const FileSystemItemDataPtr& root);
    void saveCache(const std::optional<std::string>& message = std::nullopt, bool later = false);
    bool renameItemInternal(const FileSystemItemDataPtr& record, const std::string& newName);
    bool isReadyMadeCacheOld() const;
    static bool takeOut(const FileSystemItemDataPtr& record);

    std::string _cloudParentFolder;
    FileSystemItemDataPtr _itemsRoot;
    FileSystemItemDataPtr _readyMadeRoot;
    std::unique_ptr<SerFileExtended> _itemsFile;
    std::unique_ptr<SerFileExtended> _readyMadeFile;
    bool _validateCache = true;
    std::shared_ptr<std::recursive_mutex> _rootMutex;
};

} // namespace utils
