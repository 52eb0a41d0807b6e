#pragma once

#include "common/ui/components/fileList/FileListDataSourceEvent.h"
#include "common/ui/components/fileList/FileListSort.h"
#include "platform/EventDispatcher.h"
#include "documentstore/FileSystemInterface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

namespace utils {
class CloudDatabase;
class CloudDatabaseEvent;
} // namespace utils

namespace common::ui::components::fileList {

// The item tree of one document store behind one file list: folders listed on demand, merged with their cloud
// listings, kept sorted, and kept current from the store's journal. Announces changes with "update" and
// "updateIcon". Records are changed on the main thread only; a folder's children are replaced whole.
class FileListDataSource : public platform::EventDispatcher {
public:
    using Item = utils::FileSystemItemDataPtr;
    using ItemList = utils::FileSystemItemList;
    using InitCallback = std::function<void(const Item&)>;

    // `rootLabel`: a second root under the top one, named so, whose folder is the store's base folder.
    static std::shared_ptr<FileListDataSource> create(std::shared_ptr<utils::FileSystemInterface> fileSystem,
                                                      std::string navigateToPath, bool includeReadyMade = true,
                                                      std::optional<std::string> rootLabel = std::nullopt);
    ~FileListDataSource() override;

    // Lists the root (and the cloud), navigates to the path given at creation; calls back once with the folder
    // reached, or null.
    void init(InitCallback callback);
    void initInternal(const Item& item);

    // "" gives the top root; other paths are walked from the store's root folder. `list`: list unlisted folders on
    // the way.
    Item getItemDataByItemPath(const std::string& path, bool list = false);
    // The folder record of a path: "" is the store's root folder (the labelled root when there is one).
    Item getFolderItemData(const std::string& path) { return path.empty() ? rootFolderItemData : getItemDataByItemPath(path); }
    Item getItemDataByItemPathInternal(const std::string& path, const Item& start, bool list = false);

    void sortReload();
    FileListSortBy get_sortBy() const { return sortBy; }
    FileListSortBy set_sortBy(FileListSortBy value);
    FileListSortOrder get_sortOrder() const { return sortOrder; }
    FileListSortOrder set_sortOrder(FileListSortOrder value);
    void dispatchUpdate();
    void dispatchUpdateIcon(const Item& item);
    bool hasPendingCloudRequests() const { return _requestedCloudRequests != _completedCloudRequests; }
    // A folders-only store without cloud over the same base folder, for the move chooser; the caller owns it.
    std::shared_ptr<utils::FileSystemInterface> createMoveFileSystem() const;
    void dispose();
    static void log(const std::string& message, std::source_location where = std::source_location::current());

    // Cloud listing and navigation.
    void listCloudFolder(const Item& folder);
    void listCloudFolderBlocked(const Item& folder);
    void cloudMergeItems(const std::shared_ptr<ItemList>& list);

    // Reload and journal events.
    void reloadFolderStructure(Item folder);
    static void getExpandedFolders(const Item& folder, std::vector<std::string>& paths);

    // Sorting.
    void sortInternal(const Item& item);
    static int compareByType(const utils::FileSystemItemData& a, const utils::FileSystemItemData& b);
    static int compareItemDataByName(const utils::FileSystemItemData& a, const utils::FileSystemItemData& b);
    static int compareByName(const std::string& a, const std::string& b);

    // Holds the store's lock while a walk reads several levels of the tree (a search fills it from a worker).
    class TreeLock {
    public:
        explicit TreeLock(utils::FileSystemInterface& store) : store_(store) { store_.lock(); }
        ~TreeLock() { store_.unlock(); }
        TreeLock(const TreeLock&) = delete;
        TreeLock& operator=(const TreeLock&) = delete;

    private:
        utils::FileSystemInterface& store_;
    };

    // The store's search was started by this list (only then does dispose cancel it).
    void set_ownsSearch(bool value) { _ownsSearch = value; }

    FileListSortBy sortBy = FileListSortBy::NAME;
    FileListSortOrder sortOrder = FileListSortOrder::ASC;
    Item rootItemData;
    Item rootFolderItemData;
    std::shared_ptr<utils::FileSystemInterface> fileSystem;

protected:
    FileListDataSource(std::shared_ptr<utils::FileSystemInterface> fileSystem, std::string navigateToPath,
                       bool includeReadyMade, std::optional<std::string> rootLabel);

private:
    using Paths = std::shared_ptr<std::vector<std::string>>;
    std::weak_ptr<FileListDataSource> weakSelf();
    utils::FileSystemInterface::ListCallback reply(void (FileListDataSource::*handler)(const Item&,
                                                                                       std::shared_ptr<ItemList>));

    void cloudListFolderCallback(const Item& folder, std::shared_ptr<ItemList> list);
    void cloudInitialNavigateToListFolderCallback(const Item& folder, std::shared_ptr<ItemList> list);
    void cloudNavigateToListFolderCallback(const Item& folder, std::shared_ptr<ItemList> list);
    // Records the folders of the navigation path from the chain's length on, expanding and listing each.
    void recordNavigationFolders();
    void continueNavigation();
    void finishNavigateTo();
    void resetNavigateTo();
    void notifyListingFailed() const;

    void reloadFolderStructureQueue(Paths paths, std::shared_ptr<std::size_t> position);
    Item getItemDataByCloudEvent(const utils::CloudDatabaseEvent& event);
    void cloudDatabaseChangeHandler(utils::CloudDatabaseEvent& event);
    void cloudDatabaseUploadHandler(utils::CloudDatabaseEvent& event);
    void cloudDatabaseDownloadHandler(utils::CloudDatabaseEvent& event);
    void cloudDatabaseRemoveHandler(utils::CloudDatabaseEvent& event);

    bool _includeReadyMade;
    std::int32_t _requestedCloudRequests = 0;
    std::int32_t _completedCloudRequests = 0;
    std::string _navigateToPath;
    std::int32_t _navigateToIdx = -1;
    InitCallback _initCallback;
    std::vector<Item> _navigateToItemDataArray;
    std::shared_ptr<utils::CloudDatabase> _journal;
    bool _ownsSearch = false;
    bool _disposed = false;
};

} // namespace common::ui::components::fileList
