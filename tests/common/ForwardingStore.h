/*
 * Passes store calls straight through to a wrapped store and hands its answers back unchanged. A
 * test derives from the class, overrides the few methods it cares about, and lets the rest reach
 * the wrapped store. The wrapper holds no data apart from the shared pointer, so locks, flags,
 * caches and the journal stay with the wrapped store. Calls travel one way: when the wrapped store
 * calls one of its own methods, it runs its own version and not the subclass's override. An
 * override therefore sees what the code under test calls, not what the wrapped store does
 * internally.
 */
#pragma once

#include "documentstore/FileSystemInterface.h"
#include "journal/StoreJournal.h"

#include <memory>

namespace filelisttest {

// A store that hands every call to another one; tests override the calls they script or record.
class ForwardingStore : public utils::FileSystemInterface {
public:
    // The pointer must not be null, because the methods dereference it without a check. In the
    // initialiser the inner inside std::move is the parameter, which hides the member of the same
    // name, so ownership moves from the argument into the member. Being explicit, the constructor
    // doesn't let a plain store pointer turn into a wrapper by accident.
    explicit ForwardingStore(std::shared_ptr<utils::FileSystemInterface> inner) : inner(std::move(inner)) {}

    // The getters ask the wrapped store on each call and cache nothing, so a change made directly
    // on that store shows up here at once.
    std::string get_baseFolder() const override { return inner->get_baseFolder(); }
    std::string get_cloudParentFolder() const override { return inner->get_cloudParentFolder(); }
    std::string get_fileExtension() const override { return inner->get_fileExtension(); }
    bool get_cloudEnabled() const override { return inner->get_cloudEnabled(); }
    std::int64_t get_cloudParentFolderId() const override { return inner->get_cloudParentFolderId(); }
    // Caller and wrapped store share the same journal object. Whatever a test does through this
    // pointer goes around the overrides of a subclass.
    std::shared_ptr<utils::StoreJournal> get_cloudDatabase() const override { return inner->get_cloudDatabase(); }
    bool get_needsSync() const override { return inner->get_needsSync(); }
    // The returned bool is the wrapped store's answer, not an echo of the argument. An override
    // that records the value should still return what the wrapped call gave, or callers see a
    // different result.
    bool set_needsSync(bool value) override { return inner->set_needsSync(value); }
    bool get_needsResync() const override { return inner->get_needsResync(); }
    bool set_needsResync(bool value) override { return inner->set_needsResync(value); }
    // Returning a void expression is legal in a void function, which lets the void methods keep
    // the same one-line form as the others.
    void init(bool checkFileNames) override { return inner->init(checkFileNames); }
    bool startCloud() override { return inner->startCloud(); }
    bool isSearching() const override { return inner->isSearching(); }
    int getNewSearchItemsCount() const override { return inner->getNewSearchItemsCount(); }
    bool search(const std::string& searchTerm, utils::FileSystemItemDataPtr searchRoot, bool searchFolders) override { return inner->search(searchTerm, searchRoot, searchFolders); }
    void cancelSearch() override { return inner->cancelSearch(); }
    std::int64_t getTimestamp(const std::string& itemPath) override { return inner->getTimestamp(itemPath); }
    bool listFolder(const utils::FileSystemItemDataPtr& folderItem, bool withCloudState) override { return inner->listFolder(folderItem, withCloudState); }
    // Renaming, deleting, moving and creating are separate virtual calls. A test that wants to
    // record every local change has to override each one, since catching one says nothing about
    // the others.
    bool renameItem(const std::string& itemPath, const std::string& newName) override { return inner->renameItem(itemPath, newName); }
    bool deleteItem(const std::string& itemPath, bool batched) override { return inner->deleteItem(itemPath, batched); }
    bool moveItem(const std::string& itemPath, const std::string& targetFolderPath, bool batched) override { return inner->moveItem(itemPath, targetFolderPath, batched); }
    bool createFolderItem(const std::string& itemPath, std::int64_t cloudId, std::int64_t cloudTimestamp) override { return inner->createFolderItem(itemPath, cloudId, cloudTimestamp); }
    // The callback is passed on as it came, so the wrapped store reports to the caller directly
    // and the result does not come back through this class. An override that wants to see or alter
    // the result must wrap the callback before forwarding it.
    void loadThumbnail(const std::string& itemPath, bool silent, BitmapCallback callback) override { return inner->loadThumbnail(itemPath, silent, callback); }
    void loadXML(const std::string& itemPath, bool silent, TextCallback callback) override { return inner->loadXML(itemPath, silent, callback); }
    // The last three arguments share one integer type, so swapping cloudId, expectedTimestamp and
    // newTimestamp would still compile. Keep them in the declared order.
    bool saveXML(const std::string& itemPath, const std::string& content, std::int64_t cloudId, std::int64_t expectedTimestamp, std::int64_t newTimestamp) override { return inner->saveXML(itemPath, content, cloudId, expectedTimestamp, newTimestamp); }
    // Both halves of the lock are forwarded one by one, with no counting here. An override that
    // holds back lock() but lets unlock() through leaves the wrapped store with an unmatched
    // unlock.
    void lock() override { return inner->lock(); }
    void unlock() override { return inner->unlock(); }
    bool doesItemExistAnywhere(const utils::FileSystemItemDataPtr& rootItem, const std::string& itemPath) override { return inner->doesItemExistAnywhere(rootItem, itemPath); }
    bool doesItemExist(const std::string& itemPath) override { return inner->doesItemExist(itemPath); }
    bool doesFileExist(const std::string& itemPath) override { return inner->doesFileExist(itemPath); }
    bool doesFolderExist(const std::string& itemPath) override { return inner->doesFolderExist(itemPath); }
    void preloadListCloudFolderBlocked(const std::optional<std::string>& itemPath) override { return inner->preloadListCloudFolderBlocked(itemPath); }
    bool listCloudFolder(const utils::FileSystemItemDataPtr& folderItem, ListCallback callback, bool withReadyMade) override { return inner->listCloudFolder(folderItem, callback, withReadyMade); }
    bool listCloudFolderBlocked(const utils::FileSystemItemDataPtr& folderItem, ListCallback callback, bool withReadyMade) override { return inner->listCloudFolderBlocked(folderItem, callback, withReadyMade); }
    // Two callbacks travel with this call: canUpload and onComplete. An override that answers
    // without forwarding takes over the duty of calling them where the code under test waits for
    // them.
    bool uploadToCloudBlocked(const std::string& path, bool isFolder, std::int64_t parentFolderId, std::int64_t cloudId, CanUpload canUpload, UploadComplete onComplete) override { return inner->uploadToCloudBlocked(path, isFolder, parentFolderId, cloudId, canUpload, onComplete); }
    bool removeFromCloudBlocked(const std::string& filePath, bool isFolder, std::int64_t cloudId, RemoveCallback callback) override { return inner->removeFromCloudBlocked(filePath, isFolder, cloudId, callback); }
    // The answer comes from the wrapped store. If an override scripts a refused removal without
    // forwarding it, the wrapped store knows nothing of that refusal, so this method has to be
    // overridden along with it.
    std::optional<utils::RemoteFileSystem::RemovalRefusal> lastCloudRemovalRefusal() const override { return inner->lastCloudRemovalRefusal(); }
    bool getCloudDrillXMLBlocked(const utils::FileSystemItemDataPtr& item, TextCallback callback) override { return inner->getCloudDrillXMLBlocked(item, callback); }
    // Takes a path and an id where its namesake takes an item. The two are forwarded separately,
    // so overriding one does not catch calls to the other; the same holds for the session pair
    // below.
    bool getCloudDrillXMLBlocked2(const std::string& filePath, std::int64_t cloudId, TextCallback callback) override { return inner->getCloudDrillXMLBlocked2(filePath, cloudId, callback); }
    bool getCloudSessionXMLBlocked(const utils::FileSystemItemDataPtr& item, TextCallback callback) override { return inner->getCloudSessionXMLBlocked(item, callback); }
    bool getCloudSessionXMLBlocked2(const std::string& filePath, std::int64_t cloudId, TextCallback callback) override { return inner->getCloudSessionXMLBlocked2(filePath, cloudId, callback); }
    bool renameCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath, bool temporary, MoveCallback callback) override { return inner->renameCloudFolderBlocked(cloudId, newPath, temporary, callback); }
    bool moveCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t newParentId, bool temporary, MoveCallback callback) override { return inner->moveCloudFolderBlocked(cloudId, newPath, newParentId, temporary, callback); }
    bool moveRenameCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t newParentId, bool temporary, MoveCallback callback) override { return inner->moveRenameCloudFolderBlocked(cloudId, newPath, newParentId, temporary, callback); }
    // An empty standsAt is handed on empty, not replaced by a path. The drill and session renames
    // carry this extra argument, while their move counterparts do not.
    bool renameCloudDrillBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t folderId, bool temporary, const std::optional<std::string>& standsAt, MoveCallback callback) override { return inner->renameCloudDrillBlocked(cloudId, newPath, folderId, temporary, standsAt, callback); }
    bool moveCloudDrillBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t newParentId, bool temporary, MoveCallback callback) override { return inner->moveCloudDrillBlocked(cloudId, newPath, newParentId, temporary, callback); }
    bool renameCloudSessionBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t folderId, bool temporary, const std::optional<std::string>& standsAt, MoveCallback callback) override { return inner->renameCloudSessionBlocked(cloudId, newPath, folderId, temporary, standsAt, callback); }
    bool moveCloudSessionBlocked(std::int64_t cloudId, const std::string& newPath, std::int64_t newParentId, bool temporary, MoveCallback callback) override { return inner->moveCloudSessionBlocked(cloudId, newPath, newParentId, temporary, callback); }
    // The default is spelled out again because an override does not inherit default arguments.
    // Which default applies depends on the static type of the pointer or reference used for the
    // call.
    bool removeCloudLocal(const std::string& itemPath, const RemovalCheck& unchanged = {}) override {
        // The check is passed explicitly, so the default declared on the interface plays no part
        // in this inner call.
        return inner->removeCloudLocal(itemPath, unchanged);
    }
    // Two paths of the same type stand side by side, the local one first. Swapping them would
    // compile and reverse the meaning of the call.
    bool cloudLocalRenameAndMoveItem(const std::string& localFilePath, const std::string& filePath, bool folder, std::int64_t cloudId, std::int64_t cloudTimestamp, bool batched) override { return inner->cloudLocalRenameAndMoveItem(localFilePath, filePath, folder, cloudId, cloudTimestamp, batched); }
    bool stampAsCloudText(const std::string& itemPath, std::int64_t expectedNanos, std::int64_t cloudTimestamp) override { return inner->stampAsCloudText(itemPath, expectedNanos, cloudTimestamp); }
    // Batch locking is a pair of its own, apart from lock() and unlock(), and needs the same care:
    // override or forward both halves together.
    void batchLock() override { return inner->batchLock(); }
    void batchUnlock() override { return inner->batchUnlock(); }
    void markOpened(const std::string& itemPath) override { return inner->markOpened(itemPath); }
    void resetAllCache() override { return inner->resetAllCache(); }
    void resetFolder(const std::string& itemPath) override { return inner->resetFolder(itemPath); }
    void resetFolderHolding(std::int64_t cloudId, bool folder) override { return inner->resetFolderHolding(cloudId, folder); }
    void flushCloudCache() override { return inner->flushCloudCache(); }
    // Public, so overrides and tests can reach the wrapped store directly. A call made through
    // this pointer skips the overrides of a subclass, which makes it useful for setting up state
    // without being recorded.
    std::shared_ptr<utils::FileSystemInterface> inner;
};

} // namespace filelisttest
