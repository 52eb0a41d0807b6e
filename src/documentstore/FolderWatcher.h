#pragma once

#include "documents/FileSystemItemData.h"

#include <functional>
#include <memory>
#include <string>

namespace utils {

class StoreJournal;

// What is on the disk under one library root, with the modification time of every folder and document. A run
// compares the tree kept in the root's cache file ("FileSystem-<root>-Local.ser") with the disk and lists again only
// folders whose time changed (or may have changed unseen: in the second the scan that wrote the cache began, or later); documents
// are only re-timed. One object per run, on the root's sync worker.
class FolderWatcher {
public:
    // Throws when the root folder's time cannot be read.
    FolderWatcher(std::string baseFolder, std::string cloudParentFolder, const std::string& fileExtension);

    // A fresh tree of the drills / sessions root; errors other than a damaged cache reach the caller.
    static FileSystemItemDataPtr getDrillsItemData();
    static FileSystemItemDataPtr getSessionsItemData();

    void updateInternal();
    void checkNode(const FileSystemItemDataPtr& item);
    void updateNode(const FileSystemItemDataPtr& item);
    bool listFolder(const FileSystemItemDataPtr& item);
    void listFolderRecursively(const FileSystemItemDataPtr& item);
    void listCollapsedFolderRecursively(const FileSystemItemDataPtr& item);
    FileSystemItemDataPtr getItemDataByItemPath(const std::string& path) const;
    static FileSystemItemDataPtr getItemDataByItemPathInternal(const std::string& path,
                                                               const FileSystemItemDataPtr& item);
    void dumpTreeInternal(const FileSystemItemDataPtr& item, int indent = 0) const;
    const FileSystemItemDataPtr& get_rootFolderItemData() const { return _rootFolderItemData; }

    // Test seam: called as a scan begins (after it took its start second) and once it has read the disk, before it
    // writes the cache.
    enum class ScanStep { Began, Read };
    static void setScanHookForTests(std::function<void(ScanStep)> hook);

    static void log(const std::string& message);
    // Folders first, then by lower-cased path: -1, 0 or 1.
    static int compareItems(const FileSystemItemData& a, const FileSystemItemData& b);
    static void sortInternal(const FileSystemItemDataPtr& item);
    static std::string getFolderWatcherFileName(const std::string& cloudParentFolder);
    static std::string joinPath(const std::string& a, const std::string& b);

private:
    static FileSystemItemDataPtr run(const std::string& root, const std::string& extension);
    std::int64_t mtimeFromBaseFolder(const std::string& path) const;
    void logError(const char* member, const std::exception& error) const;

    std::shared_ptr<StoreJournal> _cloudDatabase;
    FileSystemItemDataPtr _rootFolderItemData;
    std::string _baseFolder;
    std::string _cloudParentFolder;
    std::string _fileExtension;
    std::int64_t _cacheWrittenAt = -1;   // the cache file's time: the second its scan began
};

} // namespace utils
