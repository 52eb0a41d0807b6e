/*
 * Answers folder listings from a local copy of the cloud's tree and keeps that copy in step with
 * changes made here. An edit takes the root's lock, reads the listing file, finds its record by
 * cloud id or path, puts a changed copy of the child list in place, and saves, which also empties
 * the tree in memory. An edit that finds no way to fit the tree usually drops the whole listing,
 * so that the next request goes to the cloud. The `expanded` flag marks a folder whose children
 * are a full listing, and lookups by id serve only such folders. `_validateCache` says whether the
 * tree's age still has to be tested; once a listing passes, it is not tested again until
 * `invalidate`.
 */
#include "cloudclient/RemoteFileSystemCache.h"

#include "settings/ApplicationSettings.h"
#include "utils/SyncClock.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>

namespace utils {
namespace {

// Guards `testClock`, which is shared by the whole process: a clock set once holds for the caches
// of all roots.
std::mutex clockMutex;
std::function<std::int64_t()> testClock;

// One lock per root, shared by every cache object of that root.
std::shared_ptr<std::recursive_mutex> rootMutex(const std::string& root) {
    // Entries are never erased, so a root's mutex outlives its cache objects and one made later
    // gets the same mutex.
    static std::mutex guard;
    static std::map<std::string, std::shared_ptr<std::recursive_mutex>> mutexes;
    std::lock_guard lock(guard);
    // For a root not seen before, the map inserts a null pointer here, which the next line fills.
    auto& mutex = mutexes[root];
    if (!mutex) mutex = std::make_shared<std::recursive_mutex>();
    return mutex;
}

std::string cacheFile(const std::string& root, const char* suffix) {
    return (std::filesystem::path(settings::ApplicationSettings::get_LIBRARY_PATH()) /
            ("FileSystem-" + root + suffix)).string();
}

// The result always has at least one part: an empty path gives one empty part, and "a//b" gives
// "a", "" and "b". `create` relies on this when it takes the last part.
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto slash = path.find('/', start);
        // For the last part `slash` is npos, and npos minus `start` is still at least as long as
        // what is left, so substr takes the rest.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

std::shared_ptr<FileSystemItemList> emptyList() { return std::make_shared<FileSystemItemList>(); }

} // namespace

// Members are initialised in the order the class declares them. `_cloudParentFolder` comes first,
// so the lock lookup can read it after the argument has been moved away.
RemoteFileSystemCache::RemoteFileSystemCache(std::string cloudParentFolder)
    : _cloudParentFolder(std::move(cloudParentFolder)),
      _itemsRoot(createItem(FileSystemItemDataType::ROOT)),
      _readyMadeRoot(createItem(FileSystemItemDataType::ROOT)),
      _rootMutex(rootMutex(_cloudParentFolder)) {
    // Each file object is tied to its own root item: reading fills that root, and writing stores
    // what hangs on it at that moment.
    _readyMadeFile = std::make_unique<SerFileExtended>(cacheFile(_cloudParentFolder, "-ReadyMade.ser"), _readyMadeRoot);
    _itemsFile = std::make_unique<SerFileExtended>(cacheFile(_cloudParentFolder, "-Remote.ser"), _itemsRoot);
}

FileSystemItemDataPtr RemoteFileSystemCache::createItem(FileSystemItemDataType type) {
    // Every item starts as a folder with no name or path and an empty child list. Callers fill in
    // the rest, and `create` sets the folder flag again for documents.
    auto item = FileSystemItemData::create(type, {}, {}, true);
    item->set_children(emptyList());
    return item;
}

// The comparison is case-sensitive and looks at the last four characters only: "a.drl" passes,
// "a.DRL" does not.
bool RemoteFileSystemCache::validExtension(const std::string& name) {
    return name.size() >= 4 && (name.compare(name.size() - 4, 4, ".drl") == 0 || name.compare(name.size() - 4, 4, ".ses") == 0);
}

// A folder keeps a name such as "Week.drl" whole, while a document "Week.drl" becomes "Week".
// Other endings stay, since only the two known ones are cut.
std::string RemoteFileSystemCache::removeExtension(const std::string& name, bool folder) {
    return folder || !validExtension(name) ? name : name.substr(0, name.size() - 4);
}

std::int64_t RemoteFileSystemCache::now() {
    {
        std::lock_guard lock(clockMutex);
        // The test clock runs while `clockMutex` is held, and that mutex is not recursive, so the
        // function must not call `now` or `setClock` itself.
        if (testClock) return testClock();
    }
    return SyncClock::get().nowSeconds();
}

void RemoteFileSystemCache::setClock(std::function<std::int64_t()> clock) {
    std::lock_guard lock(clockMutex);
    testClock = std::move(clock);
}

void RemoteFileSystemCache::log(const std::string& message, const PositionRecord& pos) { trace(pos, "[RFSC] " + message); }

RemoteFileSystemCache::Lock RemoteFileSystemCache::lock() const { return Lock(*_rootMutex); }

bool RemoteFileSystemCache::read(SerFileExtended& file, const FileSystemItemDataPtr& root) {
    // A missing file leaves the root as it was, so callers must go by the result and not by the
    // root's children.
    if (!file.exists()) return false;
    try {
        file.read();
        return true;
    } catch (const std::exception& e) {
        log(std::string("Damaged cache file removed: ") + e.what());
        // The exception may have left a half-filled tree, so it is emptied before anyone can
        // search it.
        root->set_children(emptyList());
        // A failed removal changes nothing for the caller, who gets false either way and goes on
        // as if there were no file.
        try {
            file.remove();
        } catch (const std::exception&) {
        }
        return false;
    }
}

std::shared_ptr<FileSystemItemList> RemoteFileSystemCache::getCloudFolder(const FileSystemItemDataPtr& folder) {
    return getCloudFolderById(folder->cloudId);
}

// Null means that the cache cannot answer and the cloud must be asked; an empty list means a
// folder known to be empty.
std::shared_ptr<FileSystemItemList> RemoteFileSystemCache::getCloudFolderById(std::int64_t cloudId) {
    const auto held = lock();
    if (!read(*_itemsFile, _itemsRoot)) {
        // Without a file there is no old tree left to distrust, and the next listing stored gets
        // the current time.
        _validateCache = false;
        return nullptr;
    }
    // A tree stamped 100000 is accepted up to 186400, since 186400 - 86400 is not above the stamp,
    // and is too old from 186401. The flag stays set on that path, which makes
    // `cacheCloudFolderContent` stamp the tree anew.
    if (_validateCache && _itemsRoot->timestamp < now() - LIFETIME) {
        log("Cache is old, skip");
        return nullptr;
    }
    _validateCache = false;
    const auto folder = searchCloudId(_itemsRoot, cloudId);
    // A folder known only as an entry of its parent, or one whose content was dropped, is found
    // here but has no full listing to give.
    if (!folder || !folder->expanded) return nullptr;
    auto items = folder->get_children();
    if (!items) return nullptr;
    // This clears the flag only on the items handed out; no save follows, so the file is not
    // rewritten with it.
    for (const auto& item : *items) item->expanded = false;
    return items;
}

void RemoteFileSystemCache::cacheCloudFolderContent(const FileSystemItemDataPtr& folder,
                                                    const std::shared_ptr<FileSystemItemList>& items) {
    const auto held = lock();
    // A tree whose age was not accepted in this run starts its day again with this listing.
    if (!read(*_itemsFile, _itemsRoot) || _validateCache) _itemsRoot->timestamp = now();
    // Walk (and make) the folder's path from the root.
    FileSystemItemDataPtr current = _itemsRoot;
    // An empty path is the root itself, so there is nothing to walk and the listing goes straight
    // onto it.
    if (!folder->filePath.empty()) {
        std::string path;
        for (const auto& part : split(folder->filePath)) {
            // For "a/b" this gives "a" in the first round and "a/b" in the second, which are the
            // paths the made folders receive.
            path += (path.empty() ? "" : "/") + part;
            auto children = current->get_children();
            if (!children) children = emptyList();
            // Only folders match, so a document with the same name is never taken as a step of the
            // path.
            const auto it = std::find_if(children->begin(), children->end(),
                                         [&](const auto& c) { return c->folder && c->fileName == part; });
            if (it != children->end()) {
                current = *it;
                continue;
            }
            auto made = createItem(FileSystemItemDataType::CLOUD);
            made->fileName = part;
            made->filePath = path;
            made->parent = current;
            // The list is copied, extended and then swapped in, so a list someone else still holds
            // does not change under them.
            auto grown = std::make_shared<FileSystemItemList>(*children);
            grown->push_back(made);
            current->set_children(grown);
            // A folder whose content this walk made up (after a reset, or a listing that lacked the folder) is no
            // listing of the cloud: served from the cache it would hand out a made folder without its cloud id.
            current->expanded = false;
            current = made;
        }
    }
    // Keep the cached content of subfolders that are listed again under the same name.
    const auto previous = current->get_children();
    auto fresh = std::make_shared<FileSystemItemList>();
    for (const auto& item : *items) {
        // The cache stores copies because it sets their parent to its own record; the caller's
        // items keep the parent they have.
        auto copy = std::make_shared<FileSystemItemData>(*item);
        copy->parent = current;
        if (copy->folder && previous) {
            for (const auto& old : *previous) {
                // Only a full listing is carried over. If "A" is listed again and its subfolder
                // "B" was expanded with three items, the new "B" keeps those three and can still
                // be served.
                if (old->folder && old->fileName == copy->fileName && old->expanded) {
                    copy->expanded = true;
                    copy->set_children(old->get_children());
                    // The children must point to the new record, because the old one leaves the
                    // tree and `takeOut` finds an item's siblings through its parent.
                    for (const auto& child : *old->get_children()) child->parent = copy;
                }
            }
        }
        fresh->push_back(copy);
    }
    // The new list replaces the old one whole, so an item the cloud no longer lists disappears
    // together with its cached subtree.
    current->set_children(fresh);
    current->expanded = true;
    // A folder made by the walk above has no cloud id until this line, and lookups by id depend on
    // it. The root gets its id here as well.
    current->cloudId = folder->cloudId;
    saveCache();
}

// Depth-first search that tests the record itself before its children, so the root can be found by
// its own id too. Null when nothing matches.
FileSystemItemDataPtr RemoteFileSystemCache::searchCloudId(const FileSystemItemDataPtr& record, std::int64_t cloudId) {
    if (record->cloudId == cloudId) return record;
    const auto children = record->get_children();
    if (!children) return nullptr;
    for (const auto& child : *children) {
        if (auto found = searchCloudId(child, cloudId)) return found;
    }
    return nullptr;
}

FileSystemItemDataPtr RemoteFileSystemCache::findByPath(const FileSystemItemDataPtr& root, const std::string& path,
                                                        bool folder) {
    if (path.empty()) return root;
    // Ready-made paths start with a colon that no file name carries. ":Pack/a.drl" is therefore
    // searched as "Pack", then "a", once the ending is gone too.
    std::string rest = path[0] == ':' ? path.substr(1) : path;
    // Cached documents are named without their ending, so it has to go before the names are
    // compared.
    rest = removeExtension(rest, folder);
    FileSystemItemDataPtr current = root;
    for (const auto& part : split(rest)) {
        const auto children = current->get_children();
        if (!children) return nullptr;
        const auto it = std::find_if(children->begin(), children->end(), [&](const auto& c) { return c->fileName == part; });
        if (it == children->end()) return nullptr;
        current = *it;
    }
    return current;
}

void RemoteFileSystemCache::create(const std::string& path, std::int64_t cloudId, std::int64_t cloudTimestamp,
                                   bool folder) {
    const auto held = lock();
    // An item without a cloud id could never be found again by id, so the listing is dropped
    // instead of taking it in.
    if (cloudId == -1) return resetCache();
    if (!read(*_itemsFile, _itemsRoot)) return;
    auto parts = split(path);
    // This has to be a copy: the next line removes the part from the vector, and a reference to it
    // would dangle.
    const std::string name = parts.back();
    parts.pop_back();
    FileSystemItemDataPtr parent = _itemsRoot;
    for (const auto& part : parts) {
        const auto children = parent->get_children();
        // With no child list, a default iterator stands in only to give both branches one type.
        // The test below checks `children` first, so it is never compared.
        const auto it = children ? std::find_if(children->begin(), children->end(),
                                                [&](const auto& c) { return c->fileName == part; })
                                 : FileSystemItemList::iterator();
        if (!children || it == children->end()) {
            log("Path to parent folder for create new item not found: \"" + path + "\", skip create");
            return;
        }
        parent = *it;
    }
    auto siblings = parent->get_children();
    // A null list means that the folder's content was dropped and is unknown. The new item is left
    // out, and a later listing of the folder will bring it.
    if (!siblings) {
        log("Path to parent folder for create new item not found: \"" + path + "\", skip create");
        return;
    }
    auto item = createItem(FileSystemItemDataType::LOCAL_CLOUD);
    item->cloudTimestamp = cloudTimestamp;
    item->parent = parent;
    item->folder = folder;
    // The name loses its ending but the path keeps it: "A/b.drl" is stored with the name "b" and
    // the path "A/b.drl".
    item->fileName = removeExtension(name, folder);
    item->filePath = path;
    item->cloudId = cloudId;
    auto grown = std::make_shared<FileSystemItemList>(*siblings);
    grown->push_back(item);
    parent->set_children(grown);
    saveCache(std::nullopt, true);
}

void RemoteFileSystemCache::flush() {
    const auto held = lock();
    try {
        _itemsFile->flush();
    } catch (const std::exception& e) {
        log(std::string("Save cache failed: ") + e.what());
    }
}

// Changes the record in memory only and returns whether it did; saving is left to the caller, who
// may have other changes to store with it.
bool RemoteFileSystemCache::renameItemInternal(const FileSystemItemDataPtr& record, const std::string& newName) {
    if (record->fileName == newName) return false;
    log("Rename item \"" + record->fileName + "\" to \"" + newName + "\"");
    const auto slash = record->filePath.rfind('/');
    // Only the last part of the path changes: "A/old.drl" renamed to "new.drl" becomes
    // "A/new.drl", and an item at the top simply takes the new name.
    record->filePath = (slash == std::string::npos ? std::string() : record->filePath.substr(0, slash + 1)) + newName;
    // Everything below a folder still carries paths with its old name, so the content is dropped
    // and has to be listed again.
    if (record->folder) {
        record->expanded = false;
        record->set_children(nullptr);
    }
    log("New path \"" + record->filePath + "\"");
    record->fileName = record->folder ? newName : removeExtension(newName, false);
    return true;
}

namespace {

// The move stamped the item in the cloud: a cached record with its time from before would pass for the cloud's
// record of now.
bool takeCloudTime(const FileSystemItemDataPtr& record, std::int64_t cloudTime) {
    // A time of -1 means that the reply gave none. The result tells the caller whether there is
    // something to save.
    if (cloudTime == -1 || record->cloudTimestamp == cloudTime) return false;
    record->cloudTimestamp = cloudTime;
    return true;
}

} // namespace

void RemoteFileSystemCache::renameItem(std::int64_t cloudId, const std::string& newName, std::int64_t cloudTime) {
    const auto held = lock();
    if (!read(*_itemsFile, _itemsRoot)) return;
    const auto record = searchCloudId(_itemsRoot, cloudId);
    // The cloud renamed an item the cache does not know, so the cached tree can no longer be
    // relied on to match and is dropped.
    if (!record) return resetCache("Rename item not found");
    // The time is taken before the rename is tried, so that a new time is saved even when the name
    // turns out to be the same.
    const bool stamped = takeCloudTime(record, cloudTime);
    if (renameItemInternal(record, newName)) saveCache("Item name changed");
    else if (stamped) saveCache();
}

// Removes the record from its parent's list in memory. False, with nothing changed, when it has no
// parent or the parent does not list it.
bool RemoteFileSystemCache::takeOut(const FileSystemItemDataPtr& record) {
    const auto parent = record->get_parent();
    const auto siblings = parent ? parent->get_children() : nullptr;
    if (!siblings) return false;
    const auto it = std::find(siblings->begin(), siblings->end(), record);
    if (it == siblings->end()) return false;
    auto shrunk = std::make_shared<FileSystemItemList>(*siblings);
    // The iterator belongs to the old list, so its distance from the start is used to find the
    // same place in the copy.
    shrunk->erase(shrunk->begin() + (it - siblings->begin()));
    parent->set_children(shrunk);
    return true;
}

void RemoteFileSystemCache::moveRenameItem(std::int64_t cloudId, std::int64_t newParentId,
                                           const std::optional<std::string>& newName, std::int64_t cloudTime) {
    const auto held = lock();
    if (!read(*_itemsFile, _itemsRoot)) return;
    const auto record = searchCloudId(_itemsRoot, cloudId);
    if (record) {
        takeCloudTime(record, cloudTime);
        const bool renamed = newName && renameItemInternal(record, *newName);
        const auto parent = record->get_parent();
        // A parent id of -1, or the id of the folder it is already in, means that the item stays
        // where it is and only its name can change.
        if (newParentId == -1 || (parent && parent->cloudId == newParentId)) {
            if (renamed) return saveCache();
        } else {
            const auto target = searchCloudId(_itemsRoot, newParentId);
            if (takeOut(record)) {
                // The target folder is not cached, so taking the item out of its old folder is all
                // there is to do.
                if (!target) return saveCache("Move item (remove from current parent)");
                // The moved record keeps its old path here, so the target must not pass for a full
                // listing: its next request goes to the cloud.
                target->expanded = false;
                auto grown = target->get_children() ? std::make_shared<FileSystemItemList>(*target->get_children())
                                                    : emptyList();
                grown->push_back(record);
                target->set_children(grown);
                record->parent = target;
                return saveCache("Move item (remove from current parent and add to new folder)");
            }
        }
    }
    // Reached whenever nothing above was saved: the item is unknown, could not be taken out, or
    // stayed in place under the same name.
    resetCache();
}

void RemoteFileSystemCache::deleteFromCache(const std::string& path) {
    const auto held = lock();
    if (path.empty()) return resetCache("Reset cache for delete root folder");
    if (!read(*_itemsFile, _itemsRoot)) return;
    const auto record = findByPath(_itemsRoot, path);
    // An item that is not cached leaves nothing to correct, so the rest of the tree is kept.
    if (!record) return log("Item not found: \"" + path + "\", skip delete");
    if (takeOut(record)) return saveCache("Item removed from cache: \"" + path + "\"");
    resetCache("Remove item error: \"" + path + "\", reset cache");
}

void RemoteFileSystemCache::resetFolder(const std::string& path) {
    const auto held = lock();
    if (path.empty()) return resetCache("Reset cache for reset root folder");
    if (!read(*_itemsFile, _itemsRoot)) return;
    const auto record = findByPath(_itemsRoot, path);
    if (!record) return log("Folder not found: \"" + path + "\", skip reset");
    if (record->expanded || record->get_children()) {
        record->expanded = false;
        // Null, unlike an empty list, says that the content is unknown. `create` then skips this
        // folder.
        record->set_children(nullptr);
        return saveCache("Folder content removed from cache: \"" + path + "\"");
    }
    resetCache("Reset filder error: \"" + path + "\", reset all cache");
}

// An item the cloud changed may no longer be where the cache holds it: the folder that held it goes, with the
// item's subtree under its old paths, or a listing by the item's id would hand out its children under those paths.
void RemoteFileSystemCache::resetFolderHolding(std::int64_t cloudId, bool folder) {
    const auto held = lock();
    if (cloudId == -1 || !read(*_itemsFile, _itemsRoot)) return;
    FileSystemItemDataPtr record;
    // A std::function is used because the lambda has to call itself. Once `record` is set, the
    // loops still open return at their next step.
    const std::function<void(const FileSystemItemDataPtr&)> search = [&](const FileSystemItemDataPtr& at) {
        const auto children = at->get_children();
        if (!children) return;
        for (const auto& child : *children) {
            if (record) return;
            // Id and kind must both match, so a document is not taken for a folder with the same
            // number, or the other way round.
            if (child->cloudId == cloudId && child->folder == folder) record = child;
            else if (child->folder) search(child);
        }
    };
    search(_itemsRoot);
    if (!record) return;
    const auto parent = record->get_parent();
    // The folder holding a top item is the root itself, and dropping its content amounts to
    // dropping the whole listing.
    if (!parent || parent == _itemsRoot) return resetCache("Reset cache for a changed item at the top");
    parent->expanded = false;
    parent->set_children(nullptr);
    saveCache("Folder content removed from cache: \"" + parent->filePath + "\"");
}

void RemoteFileSystemCache::resetCache(const std::optional<std::string>& message, bool readyMade) {
    // Most callers already hold this lock; the mutex is recursive, so taking it again on the same
    // thread does not block.
    const auto held = lock();
    log("Reset cache" + (message ? ": " + *message : std::string()));
    try {
        if (readyMade) {
            _readyMadeRoot->set_children(emptyList());
            _readyMadeFile->remove();
        }
        _itemsRoot->set_children(emptyList());
        _itemsFile->remove();
    } catch (const std::exception& e) {
        log(std::string("Reset cache failed: ") + e.what());
    }
}

// Callers must hold the lock and have the tree loaded, because whatever hangs on the root now is
// what gets written.
void RemoteFileSystemCache::saveCache(const std::optional<std::string>& message, bool later) {
    log("Save cache" + (message ? ": " + *message : std::string()));
    try {
        if (later) _itemsFile->writeLater();
        else _itemsFile->write();
    } catch (const std::exception& e) {
        log(std::string("Save cache failed: ") + e.what());
    }
    _itemsRoot->set_children(emptyList());
}

void RemoteFileSystemCache::invalidate() {
    const auto held = lock();
    log("Invalidate");
    // Nothing is deleted: the next lookup tests the age again, and a tree less than a day old is
    // still served.
    _validateCache = true;
}

// One top folder whose path lacks the leading colon is enough to reject the whole file. An empty
// list is not old.
bool RemoteFileSystemCache::isReadyMadeCacheOld() const {
    const auto children = _readyMadeRoot->get_children();
    if (!children) return false;
    return std::any_of(children->begin(), children->end(),
                       [](const auto& c) { return c->filePath.empty() || c->filePath[0] != ':'; });
}

std::shared_ptr<FileSystemItemList> RemoteFileSystemCache::getReadyMade() {
    const auto held = lock();
    if (!read(*_readyMadeFile, _readyMadeRoot)) return nullptr;
    if (isReadyMadeCacheOld()) {
        log("Ready made cache is old, ignoring it");
        return nullptr;
    }
    // The flag is only read here; it is the listing lookup that clears it. After an accepted
    // listing, ready-made folders are served whatever their age.
    if (_validateCache && _readyMadeRoot->timestamp < now() - LIFETIME) return nullptr;
    return _readyMadeRoot->get_children();
}

void RemoteFileSystemCache::updateReadyMade(const std::shared_ptr<FileSystemItemList>& folders) {
    const auto held = lock();
    // Only this update renews the stamp. `markOpened` rewrites the same file without touching it,
    // so opening items does not prolong the cache's life.
    _readyMadeRoot->timestamp = now();
    _readyMadeRoot->set_children(folders);
    try {
        _readyMadeFile->write();
    } catch (const std::exception& e) {
        log(std::string("Save ready made cache failed: ") + e.what());
    }
    _readyMadeRoot->set_children(emptyList());
}

void RemoteFileSystemCache::markOpened(const std::string& path) {
    const auto held = lock();
    if (!read(*_readyMadeFile, _readyMadeRoot)) return;
    const auto record = findByPath(_readyMadeRoot, path);
    if (!record) return log("markOpened() Item not found: " + path);
    // An item already marked needs no write, so opening it again leaves the file alone.
    if (!record->isNew) return log("markOpened()  " + path + " is not new, skip");
    log("markOpened() Mark item: isNew = false");
    record->isNew = false;
    try {
        _readyMadeFile->write();
    } catch (const std::exception& e) {
        log(std::string("Save ready made cache failed: ") + e.what());
    }
    _readyMadeRoot->set_children(emptyList());
}

} // namespace utils
