/*
 * Keeps one library root on disk in step with the journal that cloud work is made from. A changing
 * call checks its item path, takes the mutation mutex, changes disk and journal rows, and usually
 * raises the needs-sync flag. Moves are noted in the journal before the disk changes, so a start
 * after a kill can finish them. Listing and searching fill FileSystemItemData trees, the search on
 * its own thread. Cloud requests pass to the RemoteFileSystem the store owns, while ready-made
 * items, whose paths begin with a colon, are read through the API and cannot be changed.
 */
#include "documentstore/StandardFileSystem.h"
#include "utils/CrashPoint.h"

#include "api/API.h"
#include "drill/DrillData.h"
#include "platform/AtomicFile.h"
#include "platform/BitmapData.h"
#include "platform/Trace.h"
#include "utils/Base64.h"
#include "documents/CorruptFile.h"
#include "documents/DrillValidator.h"
#include "utils/Error.h"
#include "utils/FileLock.h"
#include "documents/FileSystemNativeExtensions.h"
#include "cloudclient/ReadyMadeFileSystem.h"
#include "cloudclient/RemoteFileSystem.h"
#include "cloudclient/RemoteFileSystemCache.h"
#include "utils/SafePath.h"
#include "documentstore/ItemMoves.h"
#include "documentstore/StoreDisk.h"
#include "journal/StoreJournal.h"
#include "documents/StoreLog.h"
#include "utils/StringUtil.h"
#include "utils/SyncClock.h"
#include "utils/ThreadsUtil.h"
#include "documents/Validation.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>

namespace utils {
namespace {

void report(const std::string& phrase, const std::string& error, const char* method) {
    Error::reportError("Error: " + phrase + "\n" + error, std::nullopt, here("utils.StandardFileSystem", method));
}

// Everything before the last slash: "a/b/c" gives "a/b". An item directly in the root gives the
// empty path, which stands for the root and which childPath() joins without a slash.
std::string parentOf(const std::string& itemPath) {
    const auto slash = itemPath.rfind('/');
    return slash == std::string::npos ? std::string() : itemPath.substr(0, slash);
}

std::string lastSegment(const std::string& itemPath) {
    const auto slash = itemPath.rfind('/');
    return slash == std::string::npos ? itemPath : itemPath.substr(slash + 1);
}

// The root's empty path must not add a slash: the journal and the item tree compare paths as text,
// and "/x" would not match "x".
std::string childPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Why a folder could not be listed, for the error report.
std::string diagnose(const std::string& path) {
    // The tests go from the path itself up to its parent, so the report tells a missing folder
    // from a missing parent and from a plain file standing where a folder was expected.
    if (StoreDisk::exists(path)) return StoreDisk::isDirectory(path) ? "Is directory" : "Is not directory";
    const std::string parent = std::filesystem::path(path).parent_path().string();
    if (!StoreDisk::exists(parent)) return "Parent not exists";
    return StoreDisk::isDirectory(parent) ? "Not exists" : "Parent is not directory";
}

// The first `count` characters of a UTF-8 text removed from its end.
std::string dropLastCharacters(const std::string& text, long count) {
    // Counts characters, not bytes, so a letter of several bytes is not cut in half. "Übung" with
    // four characters dropped leaves "Ü", which is one character in two bytes. A text no longer
    // than the count gives an empty result.
    const long length = g_utf8_strlen(text.data(), gssize(text.size()));
    if (length <= count) return {};
    const char* end = g_utf8_offset_to_pointer(text.data(), length - count);
    return text.substr(0, std::size_t(end - text.data()));
}

// Used after a name was cut, so that a cut ending at a space does not leave two spaces before the
// number added to it. The cast matters because std::isspace is undefined for negative char values,
// which the bytes of non-ASCII letters can have.
std::string rightTrimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

} // namespace

// Log prefixes for journalDelete(), which serves three callers: a single item, a file met while a
// folder is deleted, and the folder itself. The set passed in tells in the log which of them a
// failed journal step belongs to.
const StandardFileSystem::DeleteTexts StandardFileSystem::itemDeleteTexts{
    "deleteItem(): addCloudAction2(): file: failed: ", "deleteItem(): setCloudActionMovedFromOrigin2(): file: failed: ",
    "deleteItem(): removeCloudAction2(): file: failed: "};
const StandardFileSystem::DeleteTexts StandardFileSystem::walkDeleteTexts{
    "deleteDirectoryRecursive(): file: addCloudAction2(): failed: ",
    "deleteDirectoryRecursive(): setCloudActionMovedFromOrigin2(): file: failed: ",
    "deleteDirectoryRecursive(): file: removeCloudAction2(): failed: "};
const StandardFileSystem::DeleteTexts StandardFileSystem::folderDeleteTexts{
    "deleteDirectoryRecursive(): folder: addCloudAction2(): failed: ",
    "deleteDirectoryRecursive(): setCloudActionMovedFromOrigin2(): file: failed: ",
    "deleteDirectoryRecursive(): folder: removeCloudAction2(): failed: "};

StandardFileSystem::StandardFileSystem(std::string baseFolder, std::string cloudParentFolder,
                                       const std::string& fileExtension, bool foldersOnly, bool forceDisableCloud)
    : _baseFolder(std::move(baseFolder)),
      _cloudParentFolder(std::move(cloudParentFolder)),
      _fileExtension(StoreDisk::lower(fileExtension)),
      _foldersOnly(foldersOnly),
      _forceDisableCloud(forceDisableCloud),
      _cloudDatabase(StoreJournal::forRoot(_cloudParentFolder, _baseFolder)),
      _rfs(std::make_unique<RemoteFileSystem>(_baseFolder, _cloudParentFolder, _fileExtension, _foldersOnly,
                                              _mutationMutex)) {
    // A rename asked for by the remote side goes through renameItem(), so that disk, journal and
    // listeners all learn of it. The callback holds a bare pointer to this store, which is the
    // owner of _rfs.
    _rfs->onRename = [this](const std::string& itemPath, const std::string& newName) {
        return renameItem(itemPath, newName);
    };
    // A move-target store only picks folders; the library stores start the library.
    if (!_forceDisableCloud) {
        std::lock_guard mutation(_mutationMutex);
        finishMovesCutShort();
        removeStaleTemporaries(_baseFolder);
    }
}

// The target is the name a temporary was written for. Only temporaries of names with this store's
// extension count as its own; those made for other names are left where they are.
bool StandardFileSystem::isOwnTemporaryTarget(std::string_view target) const {
    return isDocumentName(std::string(target));
}

void StandardFileSystem::removeStaleTemporaries(const std::string& folder, int depth) {
    // Deeper than any library a coach makes: a loop of folders ends here.
    if (depth > 64) return;
    const auto own = [this](std::string_view target) { return isOwnTemporaryTarget(target); };
    for (const auto& name : platform::removeStaleTemporaries(folder, own))
        log("Removed the temporary of a write cut short: " + folder + "/" + name);
    // A folder that cannot be listed is logged and ends only its own branch, since each level
    // catches its own listing error and the caller goes on with the next sibling. Linked folders
    // do not count as real directories and are not entered.
    try {
        for (const auto& entry : StoreDisk::readStatedEntries(folder))
            if (entry.realDirectory) removeStaleTemporaries(folder + "/" + entry.name, depth + 1);
    } catch (const std::exception& e) {
        log(std::string("removeStaleTemporaries(): ") + e.what());
    }
}

// The search thread uses this object's fields, and destroying a std::thread that is still joinable
// ends the program, so the thread has to be joined before the members go.
StandardFileSystem::~StandardFileSystem() {
    cancelSearch();
}

// ---- flags, start, locks, log

std::int64_t StandardFileSystem::get_cloudParentFolderId() const {
    return _rfs->get_cloudParentFolderId();
}

// Returns what was stored, not what was asked: a store with the cloud disabled answers false to
// set_needsSync(true), so the flag cannot start a sync there.
bool StandardFileSystem::set_needsSync(bool value) {
    _needsSync = value && !_forceDisableCloud;
    return _needsSync;
}

bool StandardFileSystem::set_needsResync(bool value) {
    _needsResync = value;
    return value;
}

// Names are repaired first, on whichever thread calls, so the renames are in the journal before a
// cloud start raises the needs-sync flag.
void StandardFileSystem::init(bool checkFileNames) {
    if (checkFileNames) changeBadNamesInFolder(_baseFolder);
    // The cloud look-up is a blocking request: never on the main thread, where the root's worker makes it instead.
    if (!ThreadsUtil::get_isMainThread()) startCloud();
}

bool StandardFileSystem::startCloud() {
    // One start at a time: a second caller waits for the running one and starts none itself.
    std::unique_lock start(_initMutex, std::try_to_lock);
    // A failed try means another thread is starting the cloud. Waiting for its lock and then
    // reading _inited gives this caller the outcome of that start without a second request.
    if (!start.owns_lock()) {
        std::lock_guard wait(_initMutex);
        return _inited;
    }
    // Nobody signed in, or the service not reached: not started, so a later call tries again.
    if (_inited) return true;
    if (_forceDisableCloud || !api::API::get_loggedIn()) return false;
    // Looks for the root's cloud folder and, when it is not found, creates it. _inited is set
    // inside the callbacks and returned at the end, so the result depends on both blocked calls
    // having run their callbacks before they return.
    _rfs->initializeCloudBlocked([this](bool found) {
        if (found) {
            _inited = true;
            set_needsSync(true);
            return;
        }
        _rfs->createCloudParentFolderBlocked([this](bool success) {
            log(std::string("StandardFileSystem::new(): initializeCloudBlocked(): createCloudParentFolderBlocked(): ") +
                (success ? "true" : "false"));
            _inited = success;
            if (success) set_needsSync(true);
        });
    });
    return _inited;
}

void StandardFileSystem::batchLock() {
    // Mutex first and journal second, the same order as in the methods below that take the mutex
    // and then open a JournalBatch. The opposite order could leave two threads waiting for each
    // other. batchUnlock() releases in reverse and must be called on the same thread, since a
    // mutex belongs to the thread that locked it.
    _mutationMutex.lock();
    _cloudDatabase->batchLock();
}

void StandardFileSystem::batchUnlock() {
    _cloudDatabase->batchUnlock();
    _mutationMutex.unlock();
}

void StandardFileSystem::log(const std::string& message) {
    StoreLog::write("sfs.log", " [SFS] ", message);
}

// ---- paths

std::optional<std::string> StandardFileSystem::fullPath(const std::string& itemPath, bool dropLeadingSlash) const {
    // Gives nothing when SafePath refuses the path, so callers have to test the result before they
    // use it on the disk.
    return SafePath::join(_baseFolder, itemPath, {dropLeadingSlash});
}

std::string StandardFileSystem::itemPathOf(const std::string& full) const {
    // Cuts off the base folder and the slash after it: with the base "/lib", the path "/lib/a/b"
    // gives "a/b" and "/lib" itself gives the empty path. The prefix is not compared, so the
    // argument must be a path under the base folder, as fullPath() builds it.
    return full.size() > _baseFolder.size() ? full.substr(_baseFolder.size() + 1) : std::string();
}

// The gate for operations that change the disk. It throws for ready-made items, for paths that
// cannot be joined and for the library root, so callers use it inside their try block and before
// any other step. The full path it returns is the one to hand to disk calls.
std::string StandardFileSystem::changeablePath(const std::string& itemPath) const {
    if (isVirtual(itemPath)) throw std::runtime_error("Ready-made items cannot be changed: " + itemPath);
    const auto full = fullPath(itemPath);
    if (!full) throw std::runtime_error("Invalid item path: " + itemPath);
    // The root is compared in its joined form, so any item path that comes out as the root is
    // caught, not just the empty text. Without this a delete or move could take the whole library.
    if (*full == SafePath::join(_baseFolder, "")) throw std::runtime_error("The library root cannot be changed");
    return *full;
}

bool StandardFileSystem::isDocumentName(const std::string& name) const {
    // Only the name is lowered here because the constructor has already lowered the extension.
    // "Week 1.SES" therefore counts as a document of a store for ".ses".
    return StoreDisk::endsWith(StoreDisk::lower(name), _fileExtension);
}

std::string StandardFileSystem::documentBaseName(const std::string& name) const {
    // Cuts by length without looking at what is cut, so callers first make sure that the name ends
    // with the extension. With ".ses", "Week 1.SES" gives "Week 1" and keeps its case. The minimum
    // keeps the subtraction from wrapping round on a name shorter than the extension.
    return name.substr(0, name.size() - std::min(name.size(), _fileExtension.size()));
}

std::int64_t StandardFileSystem::getTimestamp(const std::string& itemPath) {
    const auto full = fullPath(itemPath);
    // A path that cannot be joined gives -1, the value saveXML() takes as no expected time.
    return full ? FileSystemNativeExtensions::getTimestamp(*full) : -1;
}

// ---- listing and name repair

bool StandardFileSystem::listFolder(const FileSystemItemDataPtr& folderItem, bool withCloudState) {
    // Taken before the new list is published at the end, because the records in it are reused
    // below.
    const auto old = folderItem->get_children();
    auto list = std::make_shared<FileSystemItemList>();
    // Sets the new list on the folder at every way out, the early returns included. After a failed
    // listing the folder shows what was read up to the failure, perhaps nothing, and not its
    // former children. It holds references, so it must be declared after the list it publishes.
    struct Publish {
        const FileSystemItemDataPtr& item;
        const std::shared_ptr<FileSystemItemList>& list;
        ~Publish() { item->set_children(list); }
    } publish{folderItem, list};
    // The other item types have no folder of this store on disk to read: they get an empty list,
    // and that counts as success.
    const auto kind = folderItem->type.index();
    if (kind != FileSystemItemDataType::ROOT_INDEX && kind != FileSystemItemDataType::LOCAL_INDEX &&
        kind != FileSystemItemDataType::LOCAL_CLOUD_INDEX)
        return true;

    const auto diskPath = fullPath(folderItem->filePath);
    std::vector<std::string> names;
    try {
        if (!diskPath) throw std::runtime_error("Invalid item path: " + folderItem->filePath);
        names = StoreDisk::readEntries(*diskPath);
    } catch (const std::exception& e) {
        const std::string shown = diskPath.value_or(folderItem->filePath);
        report("Could not list folder: \"" + shown + "\"", std::string(e.what()) + "\nInformation: " +
               diagnose(shown), "listFolder");
        log("listFolder(): An error occured: \"" + shown + "\": " + e.what());
        return false;
    }
    // Records are found again by item path and updated in place, so code that still holds a
    // pointer to one sees the new state instead of a stale copy. An item that was renamed on disk
    // has a new path and gets a new record.
    std::unordered_map<std::string, FileSystemItemDataPtr> known;
    if (old)
        for (const auto& child : *old) known.emplace(child->filePath, child);
    const std::string relPath = itemPathOf(*diskPath);
    for (const auto& name : names) {
        const std::string entryPath = *diskPath + "/" + name;
        try {
            const bool isDir = StoreDisk::isDirectory(entryPath);
            // A store that only picks folders shows no documents at all; the others skip files
            // that lack the store's extension.
            if (!isDir && (_foldersOnly || !isDocumentName(name))) continue;
            const std::string itemPath = childPath(relPath, name);
            const auto reused = known.find(itemPath);
            const auto record = reused != known.end() ? reused->second
                                                      : FileSystemItemData::create(FileSystemItemDataType::LOCAL);
            // Every field set below has to be set even when its value is a default, since a reused
            // record still carries the state of the last listing. The folder comes back collapsed,
            // unchecked and without children, and the cloud fields start at -1.
            record->type = FileSystemItemDataType::LOCAL;
            record->fileName = isDir ? name : documentBaseName(name);
            record->filePath = itemPath;
            record->timestamp = StoreDisk::modificationTime(entryPath);
            record->date = FileSystemItemData::formatDate(record->timestamp);
            record->folder = isDir;
            record->expanded = false;
            record->checked = false;
            record->parent = folderItem;
            record->set_children(nullptr);
            record->cloudId = -1;
            record->cloudTimestamp = -1;
            if (withCloudState) {
                const auto row = _cloudDatabase->lastRow(itemPath);
                // A row with cloud id -1 belongs to an item the journal knows but the cloud does
                // not hold yet. Such an item stays LOCAL, as does one with no row.
                if (row && row->cloudId != -1) {
                    record->type = FileSystemItemDataType::LOCAL_CLOUD;
                    record->cloudId = row->cloudId;
                    record->cloudTimestamp = row->timestamp;
                }
            }
            list->push_back(record);
        } catch (const std::exception& e) {
            // One entry that cannot be read ends the listing with false. The entries before it are
            // still published.
            report("Could not get file info", e.what(), "listFolder");
            log("listFolder(): An error occured: \"" + entryPath + "\": " + e.what());
            return false;
        }
    }
    return true;
}

void StandardFileSystem::changeBadNamesInFolder(const std::string& folderPath) {
    // Stays empty when the folder cannot be read, so the call below then does nothing and the
    // failure ends this branch only.
    std::vector<std::string> entries;
    try {
        entries = StoreDisk::readEntries(folderPath);
    } catch (const std::exception& e) {
        report("Could not list folder: \"" + folderPath + "\"", e.what(), "changeBadNamesInFolder");
        log("listFolder(): An error occured: \"" + folderPath + "\": " + e.what());
    }
    changeBadNames(folderPath, entries);
}

// Walks the tree together with changeBadNamesInFolder(), each calling the other. The list of names
// is changed along with the disk, so later entries of the same folder are checked against the new
// names and not the old ones.
void StandardFileSystem::changeBadNames(const std::string& folderPath, std::vector<std::string>& entries) {
    for (auto& entry : entries) {
        const std::string path = folderPath + "/" + entry;
        const bool isDir = StoreDisk::isRealDirectory(path);
        if (!isDir && !isDocumentName(entry)) continue;
        const std::string base = isDir ? entry : documentBaseName(entry);
        const std::string fixed = Validation::getValidFileName(base);
        // A good name needs no rename, but a folder with a good name may still hold bad ones, so
        // it is walked all the same.
        if (fixed == base) {
            if (isDir) changeBadNamesInFolder(path);
            continue;
        }
        const std::string extension = isDir ? std::string() : _fileExtension;
        std::string candidate = fixed + extension;
        // Tries the repaired name and then numbered forms of it. The number replaces the end of
        // the name, so it does not grow: if "Warm up" is taken, " (1)" has four characters, four
        // are dropped, and "War (1)" is tried next. Pass 1 tests the plain name and pass 1001
        // tests the one numbered 1000; if that is taken too, the entry keeps its name.
        for (int i = 1;; ++i) {
            if (!checkFileExists(entries, candidate)) {
                log("Rename bad name " + path + " -> " + folderPath + "/" + candidate);
                // Follows where the folder really stands, so the walk goes on under the new name
                // after a rename and under the old one when the rename was refused.
                std::string now = path;
                if (renameItem(itemPathOf(path), candidate)) {
                    entry = candidate;
                    now = folderPath + "/" + candidate;
                } else {
                    log("Rename error, skip file: " + path);
                }
                if (isDir) changeBadNamesInFolder(now);
                break;
            }
            if (i == 1001) {
                log("Names limit 1000, skip rename");
                break;
            }
            const std::string suffix = " (" + std::to_string(i) + ")";
            candidate = rightTrimmed(dropLastCharacters(fixed, long(suffix.size()))) + suffix + extension;
        }
    }
}

// Names that differ only in case count as equal, even where the file system would keep both apart.
// The entry being renamed is itself in the list, so a repaired name that differs from it only in
// case counts as taken.
bool StandardFileSystem::checkFileExists(const std::vector<std::string>& names, const std::string& name) {
    const std::string wanted = StoreDisk::lower(name);
    for (const auto& candidate : names)
        if (StoreDisk::lower(candidate) == wanted) return true;
    return false;
}

// ---- item operations

void StandardFileSystem::journalMove(const std::string& oldPath, const std::string& newPath, bool isDir,
                                     const StoreJournal::Row& row, const std::string& member,
                                     const std::string& addFailedPath) {
    // An item without a cloud id has nothing to move in the cloud, so it gets its row at the new
    // path but no move marks.
    const bool known = row.cloudId != -1;
    // The order of steps matters. The deletion at the new path is read first because the added row
    // would replace it, and the rows below it are set aside before the moved folder's rows arrive.
    // The old path's row is removed before the deletion is put there, or that removal would take
    // the deletion with it.
    const auto deleted = deletionInTheWay(newPath, row.cloudId);
    const auto heldAside = deleted && deleted->folder ? setRowsBelowAside(newPath, member) : std::nullopt;
    // A folder deleted here that stands again (a download brought back what the other device put in it, and the cloud
    // refused its removal) is that cloud folder, as a session that sees it standing decides: moved before one does,
    // it moves as the cloud's folder, not as a deletion that would leave it here to go up as a new folder.
    const bool standsAgain = isDir && known && row.action == StoreJournal::LOCAL_DELETED;
    if (!_cloudDatabase->addCloudAction2(newPath, isDir, standsAgain ? StoreJournal::SYNCED_DOWNLOADED : row.action,
                                         known ? std::optional(oldPath) : std::nullopt, row.timestamp, row.cloudId,
                                         true))
        log(member + "(): addCloudAction2(): file: failed: " + addFailedPath);
    if (isDir && !_cloudDatabase->moveCloudFolderSubItemsAction2(oldPath, newPath, true))
        log(member + "(): moveCloudFolderSubItemsAction2(): failed: " + oldPath);
    if (!_cloudDatabase->removeCloudAction2(oldPath, isDir, true))
        log(member + "(): removeCloudAction2(): failed: " + oldPath);
    // The first place is kept through several moves made before a sync. An item moved from A to B
    // has the origin A; moved on from B to C it has B as its last place and still A as its origin,
    // which is where the cloud holds it.
    if (known && !_cloudDatabase->setCloudActionMovedFromOrigin2(newPath, oldPath,
                                                                 row.filePathMovedFromOrigin.value_or(oldPath), true))
        log(member + "(): setCloudActionMovedFromOrigin2(): file: failed: " + newPath);
    if (deleted) keepDeletionAt(oldPath, newPath, *deleted, member);
    // The second half of setting rows aside: they end up below the path that now holds their
    // folder's deletion. If X moves to D, where a deleted folder held D/a, that row goes from D/a
    // to D~1/a and then to X/a, beside the deletion kept at X.
    if (heldAside && !_cloudDatabase->moveCloudFolderSubItemsAction2(*heldAside, oldPath, true))
        log(member + "(): what the deleted folder at " + newPath + " held could not be kept at " + oldPath);
}

// What a folder deleted at `path` held is that cloud folder's, and goes with the folder's deletion: set aside under a
// free path first, so that the rows of what moves in do not mix with it. The path aside, or none when nothing is below.
std::optional<std::string> StandardFileSystem::setRowsBelowAside(const std::string& path, const std::string& member) {
    // Tries path~1, path~2 and so on until a name has neither a row of its own nor rows below it.
    // Checking just one of the two could mix these rows with those of another item.
    if (!_cloudDatabase->holdsBelow(path, true)) return std::nullopt;
    std::string aside;
    int n = 0;
    do aside = path + "~" + std::to_string(++n);
    while (_cloudDatabase->lastRow(aside, true) || _cloudDatabase->holdsBelow(aside, true));
    if (_cloudDatabase->moveCloudFolderSubItemsAction2(path, aside, true)) return aside;
    log(member + "(): what the deleted folder at " + path + " held could not be set aside");
    return std::nullopt;
}

// A deletion the cloud has not seen yet, at the path an item with another cloud id takes: its row would be replaced
// and the deleted item stay in the cloud beside this one.
std::optional<StoreJournal::Row> StandardFileSystem::deletionInTheWay(const std::string& path, std::int64_t cloudId) {
    // The row counts only if it is a deletion with a cloud id different from the one moving in.
    // Without an id there is nothing to remove in the cloud, and with the same id the row belongs
    // to the very item that is coming to this path.
    auto deleted = _cloudDatabase->lastRow(path, true);
    if (deleted && (deleted->action != StoreJournal::LOCAL_DELETED || deleted->cloudId == -1 ||
                    deleted->cloudId == cloudId))
        deleted.reset();
    return deleted;
}

// The deletion goes to the path the item left, free now, and still names the cloud's place, so the removal goes up.
void StandardFileSystem::keepDeletionAt(const std::string& oldPath, const std::string& newPath,
                                        const StoreJournal::Row& deleted, const std::string& member) {
    // Example: item 7 was deleted at B, and item 5 moves from A to B. The deletion of 7 is written
    // at A with B as its place, so the cloud's item at B is the one removed. If 7 had itself been
    // moved from C before its deletion, the place is C.
    const std::string place = deleted.filePathMovedFromOrigin.value_or(newPath);
    if (!_cloudDatabase->addCloudAction2(oldPath, deleted.folder, StoreJournal::LOCAL_DELETED, std::nullopt,
                                         deleted.timestamp, deleted.cloudId, true) ||
        !_cloudDatabase->setCloudActionMovedFromOrigin2(oldPath, place, place, true))
        log(member + "(): the deletion at " + newPath + " could not be kept at " + oldPath);
}

void StandardFileSystem::journalRename(const std::string& oldPath, const std::string& newPath, bool isDir,
                                       const StoreJournal::Row& row, bool nameWritten) {
    // The plain move comes first, because the edit noted below has to replace the row it writes. A
    // name written into the text concerns sessions only; other items pass false and end here.
    journalMove(oldPath, newPath, isDir, row, "renameItem", newPath);
    // Back at the name the cloud holds it under: no rename is left to carry the name written into the text (its
    // time is kept), so the text goes up as an edit.
    if (nameWritten && row.cloudId != -1 && row.filePathMovedFromOrigin.value_or(oldPath) == newPath &&
        !_cloudDatabase->addCloudAction2(newPath, false, StoreJournal::LOCAL_UPDATED, std::nullopt, row.timestamp,
                                         row.cloudId, true))
        log("renameItem(): addCloudAction2(): file: failed: " + newPath);
}

std::optional<std::int64_t> StandardFileSystem::notePendingMove(const std::string& oldPath, const std::string& newPath,
                                                                bool isDir) {
    // Without the note (a journal that could not write it says so in its own log) the move goes on as before.
    return _cloudDatabase->addPendingMove(oldPath, newPath, isDir, true);
}

void StandardFileSystem::dropPendingMove(const std::optional<std::int64_t>& id) {
    // Takes an empty id as well, so callers need not test whether a note was made. A note that
    // cannot be removed is only logged, and the next start finds it again.
    if (id && !_cloudDatabase->removePendingMove(*id, true)) log("moveItem(): removePendingMove(): failed");
}

// Goes through fixed stages: check both paths, note the move in the journal, write the new name
// into a session's text, rename on disk, then bring the rows over and announce the move. A failure
// up to the disk rename drops the note and leaves the rows alone. Failures show an alert and
// return false.
bool StandardFileSystem::renameItem(const std::string& itemPath, const std::string& newName) {
    std::lock_guard mutation(_mutationMutex);
    try {
        // The new name must be a single path segment, since the rename keeps the item in its
        // folder; other folders are the business of moveItem().
        if (!SafePath::isValidSegment(newName)) throw std::runtime_error("Invalid name: " + newName);
        const std::string oldFull = changeablePath(itemPath);
        const std::string newItemPath = childPath(parentOf(itemPath), newName);
        const std::string newFull = changeablePath(newItemPath);
        if (!StoreDisk::exists(oldFull)) {
            // No system call has failed here, so errno is set by hand before StoreDisk::fail()
            // turns it into the error.
            errno = ENOENT;
            StoreDisk::fail(oldFull);
        }
        // Tested before the session's name is rewritten, so a taken name changes nothing.
        if (StoreDisk::exists(newFull)) {
            errno = EEXIST;
            StoreDisk::fail(newFull);
        }
        JournalBatch batch(_cloudDatabase.get(), false);
        const bool isDir = StoreDisk::isDirectory(oldFull);
        const auto row = _cloudDatabase->lastRow(itemPath, true);
        if (!row) log("File not uploaded, skip rename on server, only locale rename");
        // A folder not journalled yet may hold items that are (a drill saved in it): their rows go with it.
        const bool rowsBelow = !row && isDir && _cloudDatabase->holdsBelow(itemPath, true);
        // Noted before anything changes on disk (the session's name included): a start after a kill finishes the
        // rename, and the item keeps its cloud identity.
        const auto pending = row || rowsBelow ? notePendingMove(itemPath, newItemPath, isDir) : std::nullopt;
        bool nameWritten = false;
        try {
            // Only sessions carry their name in the text. The flag remembers whether it was
            // written: the handler below then puts the old name back, and journalRename() may have
            // to send the text up as an edit.
            nameWritten = StoreDisk::endsWith(StoreDisk::lower(itemPath), ".ses") &&
                          DrillValidator::renameSession(oldFull, newName);
            // Both names are locked while the item changes place. The earlier test for a taken
            // name may be outdated by now; the no-replace rename then fails instead of overwriting
            // the other item.
            FileLock file({oldFull, newFull});
            StoreDisk::renameNoReplace(oldFull, newFull);
        } catch (...) {
            if (nameWritten) DrillValidator::renameSession(oldFull, lastSegment(itemPath));
            dropPendingMove(pending);
            throw;
        }
        VELLORA_CRASH_POINT("item-moved-on-disk");
        // The rows and the removal of the note are committed together. A start after a kill finds
        // either the note with the old rows, and finishes the move, or the new rows and no note.
        // An item with no rows at or below its path has nothing to carry over.
        if (row || rowsBelow)
            _cloudDatabase->together(
                [&] {
                    if (row) journalRename(itemPath, newItemPath, isDir, *row, nameWritten);
                    else if (!_cloudDatabase->moveCloudFolderSubItemsAction2(itemPath, newItemPath, true))
                        log("renameItem(): moveCloudFolderSubItemsAction2(): failed: " + itemPath);
                    dropPendingMove(pending);
                },
                true);
        // Announced after the disk and the rows have changed, so a listener that looks the item up
        // finds it at its new path. The paths come from the checked full paths and not from the
        // caller's text.
        ItemMoves::announce({_cloudParentFolder, itemPathOf(oldFull), itemPathOf(newFull), isDir});
        set_needsSync(true);
        return true;
    } catch (const std::exception& e) {
        Error::addAlert("Error", "Could not rename item");
        log(std::string("renameItem(): An error occured: ") + e.what());
        return false;
    }
}

bool StandardFileSystem::deleteItem(const std::string& itemPath, bool batched) {
    std::lock_guard mutation(_mutationMutex);
    try {
        const std::string full = changeablePath(itemPath);
        // A link to a folder is not a real directory, so it takes the other branch and is unlinked
        // like a file; the folder it points to is not emptied.
        if (StoreDisk::isRealDirectory(full)) {
            deleteDirectoryRecursive(itemPath, batched);
            set_needsSync(true);
        } else {
            if (!StoreDisk::exists(full)) {
                errno = ENOENT;
                StoreDisk::fail(full);
            }
            deleteFileEntry(itemPath, full, batched, itemDeleteTexts);
            // Within a batch, deleting a file leaves the flag to whoever runs the batch; the
            // folder branch above raises it in either case.
            if (!batched) set_needsSync(true);
        }
        return true;
    } catch (const std::exception& e) {
        Error::addAlert("Error", "Could not delete item");
        log(std::string("deleteItem(): An error occured: ") + e.what() + ": " + itemPath);
        return false;
    }
}

void StandardFileSystem::journalDelete(const std::string& itemPath, bool folder, const DeleteTexts& texts) {
    const auto row = _cloudDatabase->lastRow(itemPath, true);
    // An item the cloud holds keeps its row, turned into LOCAL_DELETED, because that row is what
    // later tells the cloud to remove its copy. An item without a cloud id has no copy there, so
    // its row simply goes.
    if (row && row->cloudId != -1) {
        if (!_cloudDatabase->addCloudAction2(itemPath, folder, StoreJournal::LOCAL_DELETED, std::nullopt,
                                             row->timestamp, row->cloudId, true))
            log(texts.added + itemPath);
        // The deletion row was added without move marks. For an item moved before it was deleted
        // they are written again, since the origin names the path under which the cloud still
        // knows it.
        if (row->filePathMovedFromOrigin &&
            !_cloudDatabase->setCloudActionMovedFromOrigin2(itemPath, row->filePathMovedFrom,
                                                            row->filePathMovedFromOrigin, true))
            log(texts.origin + itemPath);
    } else if (!_cloudDatabase->removeCloudAction2(itemPath, false, true)) {
        // A folder's own row only: the walk has journalled what it held, and a deletion kept there of an item the
        // cloud knows (moved in here) must still go up.
        log(texts.removed + itemPath);
    }
}

void StandardFileSystem::deleteFileEntry(const std::string& itemPath, const std::string& full, bool batched,
                                         const DeleteTexts& texts) {
    // Shared by deleteItem() and the folder walk. The row is changed before the file is unlinked,
    // and a failed unlink throws to the caller, which ends a folder walk at that entry.
    JournalBatch batch(_cloudDatabase.get(), batched);
    journalDelete(itemPath, false, texts);
    FileLock file(full);
    // A symbolic link is removed itself, never what it points to.
    if (::unlink(full.c_str()) != 0) StoreDisk::fail(full);
}

void StandardFileSystem::deleteDirectoryRecursive(const std::string& itemPath, bool batched) {
    const std::string full = changeablePath(itemPath);
    // Goes down to the contents first, because rmdir() takes only an empty folder. The first
    // failure throws out of the whole walk: what was deleted before it stays deleted and
    // journalled, and the remaining entries and the parent folders stay.
    for (const auto& name : StoreDisk::readEntries(full)) {
        const std::string entryFull = full + "/" + name;
        const std::string entryItem = childPath(itemPath, name);
        if (StoreDisk::isRealDirectory(entryFull)) deleteDirectoryRecursive(entryItem, batched);
        else deleteFileEntry(entryItem, entryFull, batched, walkDeleteTexts);
    }
    JournalBatch batch(_cloudDatabase.get(), batched);
    journalDelete(itemPath, true, folderDeleteTexts);
    if (::rmdir(full.c_str()) != 0) StoreDisk::fail(full);
}

bool StandardFileSystem::moveItem(const std::string& itemPath, const std::string& targetFolderPath, bool batched) {
    // Keeps the item's name and changes only its folder. An empty target folder means the root, so
    // "a/x" moved there becomes "x".
    return moveItemTo(itemPath, childPath(targetFolderPath, lastSegment(itemPath)), batched);
}

// Works in the same stages as renameItem(), but writes no name into a session's text and makes no
// separate test for a taken target: the no-replace rename reports that one.
bool StandardFileSystem::moveItemTo(const std::string& itemPath, const std::string& newItemPath, bool batched) {
    std::lock_guard mutation(_mutationMutex);
    try {
        const std::string oldFull = changeablePath(itemPath);
        const std::string newFull = changeablePath(newItemPath);
        // Compared as full paths, so two spellings of the same place count as no move. It returns
        // before any note, row or announcement is made.
        if (oldFull == newFull) return true;
        JournalBatch batch(_cloudDatabase.get(), batched);
        const bool isDir = StoreDisk::isDirectory(oldFull);
        const std::string oldPath = itemPathOf(oldFull), newPath = itemPathOf(newFull);
        const auto row = _cloudDatabase->lastRow(itemPath, true);
        // A folder of its own here may hold cloud items (one the cloud's came down into): their rows go with it.
        const bool rowsBelow = !row && isDir && _cloudDatabase->holdsBelow(oldPath, true);
        // The note has to be in the journal before the disk changes; after a kill between the two
        // steps it is the only record of where the item was going. Items without rows need none,
        // as there is no cloud identity to lose.
        const auto pending = row || rowsBelow ? notePendingMove(oldPath, newPath, isDir) : std::nullopt;
        try {
            FileLock file({oldFull, newFull});
            StoreDisk::renameNoReplace(oldFull, newFull);
        } catch (...) {
            // The rename did not happen, so the note must go as well, or the next start would
            // carry out a move that the coach was told had failed.
            dropPendingMove(pending);
            throw;
        }
        VELLORA_CRASH_POINT("item-moved-on-disk");
        if (row || rowsBelow)
            _cloudDatabase->together(
                [&] {
                    if (row) journalMove(oldPath, newPath, isDir, *row, "moveItem", itemPath);
                    else if (!_cloudDatabase->moveCloudFolderSubItemsAction2(oldPath, newPath, true))
                        log("moveItem(): moveCloudFolderSubItemsAction2(): failed: " + oldPath);
                    dropPendingMove(pending);
                },
                true);
        ItemMoves::announce({_cloudParentFolder, oldPath, newPath, isDir});
        set_needsSync(true);
        return true;
    } catch (const std::exception& e) {
        Error::addAlert("Error", "Could not move item");
        log(std::string("moveItem(): An error occured: ") + e.what());
        return false;
    }
}

// A move or rename the journal holds as under way was cut short (a kill, a power cut): its rows still name the
// old path. It is finished as the coach asked: the item moves on disk if it has not yet (a session's name written
// into it first), and its rows follow. Where it cannot be (the new name taken meanwhile), nothing moved and the
// note goes.
void StandardFileSystem::finishMovesCutShort() {
    // Runs from the constructor, under the mutation mutex, before the store is used. Each note has
    // its own try block, so one that cannot be finished does not stop the others. Every way
    // through the loop asks for the note's removal, so a hopeless move is not tried again at each
    // start.
    JournalBatch batch(_cloudDatabase.get(), false);
    for (const auto& move : _cloudDatabase->getPendingMoves(true)) {
        try {
            const std::string oldFull = changeablePath(move.from), newFull = changeablePath(move.to);
            bool atOld = StoreDisk::exists(oldFull), atNew = StoreDisk::exists(newFull);
            // The same device and inode at both paths mean one file under two names. Dropping the
            // new name leads back to the state before the move, which the code below then handles
            // as an item still at its old path. lstat() looks at a link itself and not at its
            // target.
            struct stat a {}, b {};
            // The linked form of a rename (file systems without a no-replace rename), cut between its two steps.
            if (atOld && atNew && ::lstat(oldFull.c_str(), &a) == 0 && ::lstat(newFull.c_str(), &b) == 0 &&
                a.st_dev == b.st_dev && a.st_ino == b.st_ino && ::unlink(newFull.c_str()) == 0)
                atNew = false;
            if (move.cloud) {
                // The engine carrying out the cloud's move: its rows still name the old path, so the item goes back
                // there, and the next session finds the cloud's move again and makes it.
                if (atNew && !atOld) {
                    FileLock file({newFull, oldFull});
                    StoreDisk::renameNoReplace(newFull, oldFull);
                }
                dropPendingMove(move.id);
                log("A cloud move cut short is undone: " + move.from + " -> " + move.to);
                continue;
            }
            // The same parent at both ends marks a rename, which is journalled by journalRename();
            // otherwise it was a move between folders. Only a session whose last segment changed
            // has a name to write into its text.
            const bool renamed = parentOf(move.from) == parentOf(move.to);
            const bool session = renamed && StoreDisk::endsWith(StoreDisk::lower(move.from), ".ses") &&
                                 lastSegment(move.from) != lastSegment(move.to);
            // Only one of the two paths being taken tells how far the move got: just the old one
            // means the disk step is still to do, just the new one means only the rows are behind.
            // With both taken or both free there is nothing to finish.
            if (atOld == atNew) {
                dropPendingMove(move.id);
                log("A move cut short is dropped, " + std::string(atOld ? "both paths are taken" : "the item is gone") +
                    ": " + move.from + " -> " + move.to);
                continue;
            }
            if (atOld) {
                // The name is written again even if it was written before the cut, since the note
                // does not say. It is done while the file is still at its old path, the same order
                // as in renameItem().
                if (session) DrillValidator::renameSession(oldFull, lastSegment(move.to));
                FileLock file({oldFull, newFull});
                StoreDisk::renameNoReplace(oldFull, newFull);
            }
            // The rows have not moved yet, because they change in one commit with the note's
            // removal, so the old path is the one to look up.
            const auto row = _cloudDatabase->lastRow(move.from, true);
            _cloudDatabase->together(
                [&] {
                    if (row && renamed) journalRename(move.from, move.to, move.folder, *row, session);
                    else if (row) journalMove(move.from, move.to, move.folder, *row, "moveItem", move.from);
                    else if (move.folder && !_cloudDatabase->moveCloudFolderSubItemsAction2(move.from, move.to, true))
                        log("moveItem(): moveCloudFolderSubItemsAction2(): failed: " + move.from);
                    dropPendingMove(move.id);
                },
                true);
            set_needsSync(true);
            log("A move cut short is finished: " + move.from + " -> " + move.to);
        } catch (const std::exception& e) {
            dropPendingMove(move.id);
            // The new name may already be in the session's text although the file stays at its old
            // path, so the old name is written back. This can fail for the same reason as the move
            // did; that error is swallowed here so that it does not stop the remaining notes or
            // leave the constructor.
            try {
                if (!move.cloud && parentOf(move.from) == parentOf(move.to) &&
                    StoreDisk::endsWith(StoreDisk::lower(move.from), ".ses"))
                    DrillValidator::renameSession(changeablePath(move.from), lastSegment(move.from));
            } catch (const std::exception&) {
            }
            log("A move cut short could not be finished: " + move.from + " -> " + move.to + ": " + e.what());
        }
    }
}

bool StandardFileSystem::createFolderItem(const std::string& itemPath, std::int64_t cloudId,
                                          std::int64_t cloudTimestamp) {
    // The folder is made on disk first, and its row follows. A cloud id of -1 means a folder the
    // cloud does not know under an id given by the caller; any other id is written straight into
    // the row. A row that cannot be written is only logged, since the folder does stand.
    std::lock_guard mutation(_mutationMutex);
    try {
        // Flushed into its parent before the row says it stands (and before anything is saved into it).
        StoreDisk::makeFolders(changeablePath(itemPath));
        set_needsSync(true);
    } catch (const std::exception& e) {
        Error::addAlert("Error", "Could not create directory");
        log(std::string("createFolderItem(): An error occured: ") + e.what());
        return false;
    }
    JournalBatch batch(_cloudDatabase.get(), false);
    // A folder the journal knows as a cloud folder keeps its row: made under its name, it is that cloud folder (the
    // engine takes it so), whether deleted here before the removal reached the cloud or not brought down yet. A new
    // row would drop the removal or the download, and the folder go up as a second cloud folder of the name.
    if (cloudId == -1) {
        const auto row = _cloudDatabase->lastRow(itemPath, true);
        if (row && row->folder && row->cloudId != -1) return true;
    }
    if (!_cloudDatabase->addCloudAction2(itemPath, true, StoreJournal::LOCAL_UPDATED, std::nullopt, cloudTimestamp,
                                         cloudId, true))
        log("createFolderItem(): addCloudAction(): failed: " + itemPath);
    return true;
}

// ---- documents

void StandardFileSystem::noticeCorrupt(const std::string& itemPath) {
    // The path is put in after the translation, so the text that is looked up stays the same for
    // every file.
    const std::string message = Error::translated(
        std::string("{value} is empty or corrupt. Please send the file to ") + SUPPORT_EMAIL + " for analysis.", "10182");
    Error::addAlert(Error::translated("File Error", "10181"), StringUtil::findAndReplaceValue(message, itemPath));
}

void StandardFileSystem::reportCorrupt(const std::string& itemPath, bool silent, const char* member,
                                       const CorruptFile& error, const std::string& reportText) {
    // Silent drops the alert and the error report; the log line is written in either case.
    if (!silent) {
        noticeCorrupt(itemPath);
        Error::reportError(Error::translated("File Error", "10181") + ": " + error.what() + reportText, std::nullopt,
                           here("utils.StandardFileSystem", member));
    }
    log(std::string(member) + "(): An error occured: " + error.what());
}

// The callback gets the text, or nothing on failure. A document on disk is read at once and the
// callback runs before this method returns; a ready-made item is answered when its request is.
void StandardFileSystem::loadXML(const std::string& itemPath, bool silent, TextCallback callback) {
    std::optional<std::string> text;
    try {
        if (isVirtual(itemPath)) {
            readyMadeRequest(
                api::API::drills.getXmlByFileKey, itemPath,
                [callback](const platform::Json& reply) { callback(replyText(reply)); },
                [callback] { callback(std::nullopt); });
            return;
        }
        std::optional<std::string> full;
        {
            // Held only while the path is built. The reading and the callback run without this
            // lock, so a callback that calls the store again does not do so from inside it.
            std::lock_guard mutation(_mutationMutex);
            full = fullPath(itemPath, true);
        }
        if (!full) throw std::runtime_error("Invalid item path: " + itemPath);
        text = DrillValidator::getContent(*full, true);
    } catch (const CorruptFile& e) {
        reportCorrupt(itemPath, silent, "loadXML", e,
                      "\nException: " + e.previousMessage() + "\nFile path: " + e.filePath + "\nFile content:\n" +
                          e.reportContent());
    } catch (const std::exception& e) {
        report("Could not read XML", e.what(), "loadXML");
        log(std::string("loadXML(): An error occured: ") + e.what());
    }
    callback(std::move(text));
}

bool StandardFileSystem::saveXML(const std::string& itemPath, const std::string& content, std::int64_t cloudId,
                                 std::int64_t expectedTimestamp, std::int64_t newTimestamp) {
    // Writes the document, then its journal row. The write is refused when the file on disk is not
    // the one the caller expects. A failure before the text is in place returns false with the
    // rows untouched; a row that cannot be written afterwards is only logged, and the save counts
    // as done.
    std::lock_guard mutation(_mutationMutex);
    std::string path;
    try {
        const std::string full = changeablePath(itemPath);
        // Taken back from the checked full path, so the journal row gets the plain form of the
        // path whatever spelling the caller used.
        path = itemPathOf(full);
        StoreDisk::makeFolders(parentOf(full));
        FileLock file(full);
        // The expected time has three meanings. NO_FILE_EXPECTED refuses if a file stands there at
        // all, -1 overwrites whatever is there, and any other value must equal the file's present
        // time. A file that vanished or was saved again since the caller read it therefore counts
        // as modified.
        const auto modified = [&](const std::string& at) {
            if (expectedTimestamp == NO_FILE_EXPECTED) return StoreDisk::exists(at);
            return expectedTimestamp != -1 && FileSystemNativeExtensions::getTimestampQuiet(at) != expectedTimestamp;
        };
        if (modified(full)) throw std::runtime_error("File has been locally modified");
        // The file's time comes from the caller when one is given, in whole seconds. Otherwise
        // SyncClock sets it if it stamps files, and failing that the option stays unset.
        platform::AtomicWriteOptions options;
        // Looked at again once the text is on disk: an editor saving behind the store's back does not wait for it.
        options.stillWanted = [&](const std::string& at) { return !modified(at); };
        // The new time goes on the temporary, so a time that cannot be set leaves the old file in place.
        if (newTimestamp != -1) options.mtime = std::chrono::system_clock::from_time_t(std::time_t(newTimestamp));
        else if (SyncClock::get().stampsFiles()) options.mtime = SyncClock::get().nowPoint();
        options.onStep = VELLORA_CRASH_STEPS("document");
        const auto written = platform::writeFileAtomic(full, content, options);
        // The writer reports its failures as text, and the cases are told apart by how that text
        // begins. These beginnings have to stay the same as the messages
        // platform::writeFileAtomic() makes.
        if (!written) {
            if (written.error.starts_with("Changed while it was written"))
                throw std::runtime_error("File has been locally modified while it was written");
            if (written.error.starts_with("Cannot set the time of"))
                throw std::runtime_error("Cloud not set timestamps on file");
            throw std::runtime_error(written.error);
        }
    } catch (const std::exception& e) {
        report("Could not create XML", e.what(), "saveXML");
        log(std::string("saveXML(): An error occured: ") + e.what());
        return false;
    }
    {
        JournalBatch batch(_cloudDatabase.get(), false);
        // Read before the new row replaces it, since both the cloud id and the move marks come
        // from it. A caller's id wins: with 12 given, 12 is used; with -1 and a row holding 7, it
        // is 7; with no row, or one marked as deleted by the cloud, it stays -1.
        const auto row = _cloudDatabase->lastRow(path, true);
        // A document the cloud deleted has no cloud copy left to change: saved before its removal here, it goes up as
        // a new one. Kept under the deleted id, its upload and a later removal would be refused in every session.
        const std::int64_t id = cloudId != -1                                        ? cloudId
                                : row && row->action != StoreJournal::CLOUD_DELETED ? row->cloudId
                                                                                    : -1;
        // Moved or renamed here, the move not sent yet: the row keeps its move marks and the move goes first. The
        // edit's upload carries no folder, and without the marks a listing of the other device's edit at the cloud's
        // path reads as the cloud's own move and takes the document back there, undoing the coach's.
        const bool moveUnsent = row && id != -1 && row->cloudId == id && row->filePathMovedFromOrigin &&
                                *row->filePathMovedFromOrigin != path;
        // The row's time becomes -1 because the text no longer matches a synced state.
        // cloudLocalRenameAndMoveItem() takes a negative time as having no synced time to compare
        // the file with.
        if (!_cloudDatabase->addCloudAction2(path, false, StoreJournal::LOCAL_UPDATED, std::nullopt, -1, id, true))
            log("saveXML(): addCloudAction(): failed: " + path);
        else if (moveUnsent && !_cloudDatabase->setCloudActionMovedFromOrigin2(path, row->filePathMovedFrom,
                                                                              row->filePathMovedFromOrigin, true))
            log("saveXML(): setCloudActionMovedFromOrigin2(): failed: " + path);
    }
    set_needsSync(true);
    return true;
}

void StandardFileSystem::loadThumbnail(const std::string& itemPath, bool silent, BitmapCallback callback) {
    std::shared_ptr<platform::BitmapData> bitmap;
    try {
        if (isVirtual(itemPath)) {
            readyMadeRequest(
                api::API::drills.getDrillThumbnailByFileKey, itemPath,
                [callback](const platform::Json& reply) { callback(Base64::decodeToBitmapData(replyText(reply))); },
                [callback] { callback(nullptr); });
            return;
        }
        // Unlike in loadXML(), the lock is kept while the file is read. It ends with the try
        // block, so the callback below still runs without it.
        std::lock_guard mutation(_mutationMutex);
        const auto full = fullPath(itemPath, true);
        if (!full) throw std::runtime_error("Invalid item path: " + itemPath);
        const std::string text = DrillValidator::getContent(*full, true);
        // A document on disk carries its thumbnail as Base64 inside its own text, so the whole
        // text is read to get at it. On any failure the bitmap stays null, and the callback is
        // called with that.
        bitmap = Base64::decodeToBitmapData(drill::DrillData::getFileThumbnailBase64(text));
    } catch (const CorruptFile& e) {
        reportCorrupt(itemPath, silent, "loadThumbnail", e, "\nFile content:\n" + e.reportContent());
    } catch (const std::exception& e) {
        report("Could not load thumbnail", e.what(), "loadThumbnail");
        log(std::string("loadThumbnail(): An error occured: ") + e.what());
    }
    callback(std::move(bitmap));
}

// ---- lookup

bool StandardFileSystem::diskTest(const std::string& itemPath, DiskTest test) {
    const auto full = fullPath(itemPath);
    if (!full) return false;
    // stat() follows links, so a link to a folder counts as a folder, and a link whose target is
    // gone counts as absent.
    struct stat st {};
    if (::stat(full->c_str(), &st) != 0) {
        // Absence is an ordinary answer and raises no alert. ENOTDIR belongs to it: for "a/b"
        // where "a" is a file, nothing can stand at that path. Other errors, such as a refused
        // access, leave the question open; they show an alert and still answer false.
        if (errno == ENOENT || errno == ENOTDIR) return false;
        const std::string failure = std::strerror(errno);
        // Indexed by the value of DiskTest, so the order of these names has to follow the order of
        // that enum: item, file, folder.
        static constexpr const char* members[] = {"doesItemExist", "doesFileExist", "doesFolderExist"};
        Error::addAlert("Error", test == DiskTest::Folder ? "Could not check if folder exists"
                                                          : "Could not check if file exists");
        log(std::string(members[int(test)]) + "(): An error occured: " + failure);
        return false;
    }
    switch (test) {
    // Whatever is not a folder passes as a file here, not just regular files.
    case DiskTest::File: return !S_ISDIR(st.st_mode);
    case DiskTest::Folder: return S_ISDIR(st.st_mode);
    default: return true;
    }
}

bool StandardFileSystem::doesItemExist(const std::string& itemPath) {
    return diskTest(itemPath, DiskTest::Item);
}

bool StandardFileSystem::doesFileExist(const std::string& itemPath) {
    return diskTest(itemPath, DiskTest::File);
}

bool StandardFileSystem::doesFolderExist(const std::string& itemPath) {
    return diskTest(itemPath, DiskTest::Folder);
}

bool StandardFileSystem::doesItemExistAnywhere(const FileSystemItemDataPtr& rootItem, const std::string& itemPath) {
    // The disk is asked first because it is quick. The walk through the tree may have to list
    // cloud folders with blocking requests, and it is skipped when the item is found on disk.
    return doesItemExist(itemPath) || getItemDataByItemPath(rootItem, itemPath) != nullptr;
}

FileSystemItemDataPtr StandardFileSystem::getItemDataByItemPath(const FileSystemItemDataPtr& start,
                                                                const std::string& itemPath) {
    platform::trace("getItemDataByItemPath(): " + start->filePath + ", " + itemPath);
    if (start->filePath == itemPath) return start;
    if (!start->folder || start->type.isVirtual()) return nullptr;
    // Goes down one path segment at a time, starting among the children of the start item. For
    // "a/b/c" it looks for "a", then for "b" among its children, then for "c", and gives up with
    // null at the first segment it cannot find.
    FileSystemItemDataPtr current = start;
    std::size_t from = 0;
    for (;;) {
        const auto slash = itemPath.find('/', from);
        const std::string name = itemPath.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        auto found = findInItems(name, current->get_children());
        // A folder not expanded yet may simply not have been listed, so its cloud listing is
        // fetched before the segment is given up. The callback fills the result through a
        // reference, so it has to run before the blocked call returns. An expanded folder is taken
        // as complete.
        if (!found && !current->expanded) {
            listCloudFolderBlocked(current, [&](FileSystemItemDataPtr, std::shared_ptr<FileSystemItemList> items) {
                found = findInItems(name, items);
            }, false);
        }
        if (!found) return nullptr;
        current = found;
        if (slash == std::string::npos) return current;
        from = slash + 1;
    }
}

FileSystemItemDataPtr StandardFileSystem::getItemDataByItemPathCheckChildren(
    const std::shared_ptr<FileSystemItemList>& items, const std::string& itemPath) {
    if (!items) return nullptr;
    for (const auto& item : *items) {
        if (item->filePath == itemPath) return item;
        if (item->get_children())
            if (auto found = getItemDataByItemPath(item, itemPath)) return found;
    }
    return nullptr;
}

FileSystemItemDataPtr StandardFileSystem::findInItems(const std::string& name,
                                                      const std::shared_ptr<FileSystemItemList>& items) {
    // Names are compared with the end of the path and not with fileName, which lacks the extension
    // for documents and so would not match a path segment.
    if (!items) return nullptr;
    for (const auto& item : *items)
        if (lastSegment(item->filePath) == name) return item;
    return nullptr;
}

bool StandardFileSystem::isVirtual(const std::string& itemPath) {
    // A leading colon marks a ready-made item. changeablePath() refuses such paths, and
    // readyMadeRequest() cuts the colon off before it reads the rest.
    return itemPath.starts_with(':');
}

// ---- search

bool StandardFileSystem::search(const std::string& searchTerm, FileSystemItemDataPtr searchRoot, bool searchFolders) {
    platform::trace("search(): init");
    // Starting and cancelling take turns on this mutex, so two callers cannot join or replace the
    // thread object at the same time.
    std::lock_guard control(_searchThreadMutex);
    // Two walks would share the fields below: the running one ends first.
    if (_searchThread.joinable()) {
        // The flag is raised only while a walk is running. A thread that has ended by itself still
        // has to be joined, since assigning to a joinable std::thread ends the program.
        if (_searching) _cancelSearch = true;
        _searchThread.join();
        _searching = false;
        _cancelSearch = false;
    }
    // The fields are filled before the thread is started, and starting it makes them visible
    // there, so the walk reads them without a lock. _searching is set here and not in the thread,
    // so a caller sees a running search as soon as this returns.
    _searching = true;
    _searchFolders = searchFolders;
    _searchTerm = searchTerm;
    _searchRoot = std::move(searchRoot);
    _newSearchItemsCount = 0;
    _searchThread = std::thread([this] { searchThreadFunction(); });
    platform::trace("search(): done");
    return true;
}

// Waits until the walk has stopped, so it must not be called from the search thread, which would
// be joining itself. Results already published stay in the tree.
void StandardFileSystem::cancelSearch() {
    platform::trace("cancelSearch(): init");
    std::lock_guard control(_searchThreadMutex);
    if (_searchThread.joinable()) {
        if (_searching) _cancelSearch = true;
        _searchThread.join();
        // Lowered again once the thread is gone; left raised, it would end the next search at its
        // first folder.
        if (_cancelSearch) {
            _searching = false;
            _cancelSearch = false;
        }
    }
    platform::trace("cancelSearch(): done");
}

void StandardFileSystem::searchThreadFunction() {
    platform::trace("searchThreadFunction()");
    searchFolder(_searchRoot, _searchTerm, _searchFolders);
    _searchTerm.clear();
    // Lets go of the tree, so a finished search does not keep it alive. _searching is cleared
    // after that, when the thread has done with the fields.
    _searchRoot.reset();
    _searching = false;
    platform::trace("searchThreadFunction(): end");
}

bool StandardFileSystem::searchFolder(const FileSystemItemDataPtr& folder, const std::string& term,
                                      bool searchFolders) {
    // A cancelled walk returns true: being stopped is not an error.
    if (_cancelSearch) return true;
    const auto full = fullPath(folder->filePath);
    // Three lists fix the order of the results: folders that do not match, then folders that do,
    // then documents. Folders without a match are kept because a match may lie deeper inside them.
    FileSystemItemList otherFolders, matchingFolders, documents;
    try {
        if (!full) throw std::runtime_error("Invalid item path: " + folder->filePath);
        const std::string relPath = itemPathOf(*full);
        for (const auto& name : StoreDisk::readEntries(*full)) {
            if (_cancelSearch) return true;
            const std::string entryPath = *full + "/" + name;
            // Linked folders are never walked into.
            const bool isDir = StoreDisk::isRealDirectory(entryPath);
            if (_foldersOnly && !isDir) continue;
            const std::string lowered = StoreDisk::lower(name);
            if (!isDir && !StoreDisk::endsWith(lowered, _fileExtension)) continue;
            // The name is lowered but the term is not, so the caller has to pass a term that is
            // already in lower case.
            const bool matches = lowered.find(term) != std::string::npos;
            if (!isDir && !matches) continue;
            auto record = FileSystemItemData::create(FileSystemItemDataType::LOCAL,
                                                     isDir ? name : documentBaseName(name), childPath(relPath, name),
                                                     isDir);
            record->parent = folder;
            record->timestamp = StoreDisk::modificationTime(entryPath);
            record->date = FileSystemItemData::formatDate(record->timestamp);
            (isDir ? (matches ? matchingFolders : otherFolders) : documents).push_back(std::move(record));
        }
    } catch (const std::exception& e) {
        // An unreadable folder is reported and gets no new list. The loop below ignores the result
        // of a subfolder, so the search goes on with the others.
        report("Could not search folder", e.what(), "searchFolder");
        log("searchInternal(): An error occured: \"" + full.value_or(folder->filePath) + "\": " + e.what());
        return false;
    }
    auto list = std::make_shared<FileSystemItemList>(std::move(otherFolders));
    list->insert(list->end(), matchingFolders.begin(), matchingFolders.end());
    list->insert(list->end(), documents.begin(), documents.end());
    // The folder is published before its subfolders are walked, so results appear from the top
    // down while the search is still running. False means the search was cancelled during the
    // wait.
    if (!publishSearchResults(folder, list)) return true;
    // Folders without a match are in the list but not in the count. Two matching documents and one
    // matching folder add 3 when folders are searched for, and 2 when they are not.
    _newSearchItemsCount += int(documents.size() + (searchFolders ? matchingFolders.size() : 0));
    if (_cancelSearch) return true;
    for (const auto& child : *list)
        if (child->folder) searchFolder(child, term, searchFolders);
    return true;
}

bool StandardFileSystem::publishSearchResults(const FileSystemItemDataPtr& folder,
                                              std::shared_ptr<FileSystemItemList> list) {
    // The view lock keeps a list from changing while the file list builds its view; a cancel never waits for it.
    while (!_searchMutex.try_lock()) {
        // cancelSearch() joins this thread, and its caller may be holding the view lock. Looking
        // at the flag between attempts lets the walk end then, where a blocking lock would leave
        // both waiting for each other.
        if (_cancelSearch) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    folder->set_children(std::move(list));
    _searchMutex.unlock();
    return true;
}

// ---- cloud-facing operations

namespace {

// A hidden name beside `full` in the form of a cut-short write's temporary (".<name>.XXXXXX.tmp"), free when made.
std::string asideName(const std::string& full) {
    // The counter gives each call in this process another number, and the process id sets apart
    // programs working in the same folder. The number is written as six base-36 digits, lowest
    // first: 71 gives "z10000", and "x.ses" then becomes ".x.ses.z10000.tmp". Names found taken
    // are skipped.
    static std::atomic<unsigned> counter{0};
    const std::string folder = parentOf(full), name = lastSegment(full);
    for (;;) {
        unsigned n = counter.fetch_add(1) * 2654435761u ^ unsigned(::getpid());
        std::string letters;
        for (int i = 0; i < 6; ++i, n /= 36) letters += "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
        std::string aside = folder + "/." + name + "." + letters + ".tmp";
        if (!StoreDisk::exists(aside)) return aside;
    }
}

} // namespace

bool StandardFileSystem::removeCloudLocal(const std::string& itemPath, const RemovalCheck& unchanged) {
    std::lock_guard mutation(_mutationMutex);
    try {
        // Removes the local copy of an item whose cloud copy is gone. Here the disk changes before
        // the journal. Failures are logged without an alert, and false means that the item or its
        // row was left for a later decision.
        const std::string full = changeablePath(itemPath);
        const std::string path = itemPathOf(full);
        const bool folder = StoreDisk::isRealDirectory(full);
        {
            FileLock file(full);
            if (!folder && unchanged) {
                // Taken aside first, then weighed: a write in place that reached the file before (a coach's editor
                // saving over it) shows there, and it goes back; one that opens the name later finds nothing to
                // write into. A start after a kill removes the temporary, as the removal meant.
                const std::string aside = asideName(full);
                StoreDisk::renameNoReplace(full, aside);
                // The check gets the path of the file set aside, not its item path, because that
                // is where the content now stands.
                if (!unchanged(aside)) {
                    StoreDisk::renameNoReplace(aside, full);
                    log("removeCloudLocal(): written since the removal was decided: kept: " + path);
                    return false;
                }
                if (::unlink(aside.c_str()) != 0) StoreDisk::fail(aside);
                StoreDisk::syncParent(full);
            } else if (!folder) {
                if (::unlink(full.c_str()) != 0) StoreDisk::fail(full);
                StoreDisk::syncParent(full);
            } else {
                // The temporaries of saves cut short are the program's own and go with the folder; anything else
                // in it (a coach's own file) keeps it.
                platform::removeStaleTemporaries(full, [this](std::string_view t) { return isOwnTemporaryTarget(t); });
                // rmdir() doubles as the test for an empty folder, so nothing can slip in between
                // a test and the removal. POSIX allows either of two error codes for a folder that
                // is not empty; both mean it is kept, and any other error is a real failure.
                if (::rmdir(full.c_str()) != 0) {
                    if (errno != ENOTEMPTY && errno != EEXIST) StoreDisk::fail(full);
                    std::string held;
                    for (const auto& name : StoreDisk::readEntries(full)) held += (held.empty() ? "" : ", ") + name;
                    log("removeCloudLocal(): folder kept, it holds what the program did not put there: " + path +
                        ": " + held);
                    return false;
                }
                StoreDisk::syncParent(full);
            }
        }
        // The removal is on the disk before its row goes: a power cut never brings back a file the journal forgot,
        // which would go up as a new document.
        VELLORA_CRASH_POINT("local-removal-written");
        if (!_cloudDatabase->removeCloudAction2(path, folder))
            log(std::string("removeCloudLocal(): ") + (folder ? "folder" : "file") +
                ": removeCloudAction(): failed: " + path);
        return true;
    } catch (const std::exception& e) {
        log(std::string("removeCloudLocal(): An error occured: ") + e.what() + ": " + itemPath);
        return false;
    }
}

bool StandardFileSystem::cloudLocalRenameAndMoveItem(const std::string& localFilePath, const std::string& filePath,
                                                     bool folder, std::int64_t cloudId, std::int64_t cloudTimestamp,
                                                     bool batched) {
    std::lock_guard mutation(_mutationMutex);
    JournalBatch batch(_cloudDatabase.get(), batched);
    std::string journalPath;
    try {
        // The item is found by its cloud id, so the place it moves from is the one the journal
        // holds, wherever the cloud believes it to be. The caller's localFilePath serves the log
        // line only. An unknown id returns false without an alert.
        const auto known = _cloudDatabase->getFileByCloudId(folder, cloudId, true);
        if (!known) return false;
        journalPath = *known;
        const auto row = _cloudDatabase->lastRow(journalPath, true);
        // Unchanged since its sync, the document still carries the journal's time to the nanosecond.
        const std::int64_t localTime = row && row->timestamp >= 0 ? row->timestamp * 1000000000 : -1;
        // Already at the wanted path: a move carried out earlier is not made a second time, and
        // success is returned.
        if (journalPath == filePath) return true;
        const std::string oldFull = changeablePath(journalPath);
        const std::string newFull = changeablePath(filePath);
        // Looked up before the commit below, because the row added at the new path would replace
        // the deletion.
        const auto deleted = deletionInTheWay(filePath, cloudId);
        // Noted on the disk before the item moves there, as the store's own moves are: a start after a kill or a
        // power cut that finds the note puts the item back where its rows still are (they change in one commit with
        // the note's removal), and the next session carries the cloud's move out again. Without it a cut between
        // the steps left the item's rows at both paths with one cloud id, or at the old one only.
        const auto pending = _cloudDatabase->addPendingMove(journalPath, filePath, folder, true, true);
        try {
            FileLock file({oldFull, newFull});
            StoreDisk::renameNoReplace(oldFull, newFull);
        } catch (...) {
            dropPendingMove(pending);
            throw;
        }
        VELLORA_CRASH_POINT("local-move-written");
        _cloudDatabase->together(
            [&] {
                // The row keeps its action on the way, so an edit that has not gone up yet is
                // still waiting after the move. Its time becomes the cloud's. Rows below a folder
                // follow it before the old row is removed, and a deletion that was in the way goes
                // to the freed path last.
                if (!_cloudDatabase->addCloudAction2(filePath, folder,
                                                     row ? row->action : StoreJournal::LOCAL_UPDATED, std::nullopt,
                                                     cloudTimestamp, cloudId, true))
                    log("cloudLocalRenameAndMoveItem(): addCloudAction2(): file: failed: " + journalPath);
                VELLORA_CRASH_POINT("local-move-row-added");
                if (folder && !_cloudDatabase->moveCloudFolderSubItemsAction2(journalPath, filePath, true))
                    log("cloudLocalRenameAndMoveItem(): moveCloudFolderSubItemsAction2(): failed: " + journalPath);
                if (folder) VELLORA_CRASH_POINT("local-move-rows-below");
                if (!_cloudDatabase->removeCloudAction2(journalPath, folder, true))
                    log("cloudLocalRenameAndMoveItem(): removeCloudAction2(): failed: " + journalPath);
                VELLORA_CRASH_POINT("local-move-old-row-removed");
                if (deleted) keepDeletionAt(journalPath, filePath, *deleted, "cloudLocalRenameAndMoveItem");
                dropPendingMove(pending);
            },
            true);
        VELLORA_CRASH_POINT("local-move-committed");
        // Only documents are stamped with the cloud's time, and only after the commit. A time that
        // cannot be set is logged and the move still stands.
        if (!folder && !_rfs->setTimestamp(filePath, localTime, cloudTimestamp))
            log("cloudLocalRenameAndMoveItem(): setTimeStamp(): failed: " + filePath);
        ItemMoves::announce({_cloudParentFolder, journalPath, filePath, folder});
        return true;
    } catch (const std::exception& e) {
        Error::addAlert("Error", "Could not locally rename/move item");
        log(std::string("cloudLocalRenameAndMoveItem(): An error occured: ") + e.what() + ": " + journalPath + "(" +
            localFilePath + ") --> " + filePath);
        return false;
    }
}

bool StandardFileSystem::stampAsCloudText(const std::string& itemPath, std::int64_t expectedNanos,
                                          std::int64_t cloudTimestamp) {
    std::lock_guard mutation(_mutationMutex);
    // With -1 there is no expected time to hold the file against, so nothing is stamped.
    if (expectedNanos == -1) return false;
    return _rfs->setTimestamp(itemPath, expectedNanos, cloudTimestamp);
}

void StandardFileSystem::preloadListCloudFolderBlocked(const std::optional<std::string>& itemPath) {
    const std::string path = itemPath.value_or("");
    // A throwaway root, just enough for the walk down to the folder: it carries the id of the
    // root's cloud folder and an empty path. An empty item path therefore ends at this root
    // itself.
    auto root = FileSystemItemData::create(FileSystemItemDataType::ROOT, "", "", true);
    root->timestamp = 0;
    root->cloudId = get_cloudParentFolderId();
    const auto folder = getItemDataByItemPath(root, path);
    if (!folder) {
        platform::trace("preloadListCloudFolderBlocked(): skip preload for not exists folder: " + path);
        return;
    }
    // The list handed back is not wanted, so the callback is empty; the call is made to have the
    // folder fetched ahead of its use.
    listCloudFolderBlocked(folder, [](const FileSystemItemDataPtr&, std::shared_ptr<FileSystemItemList>) {}, true);
}

bool StandardFileSystem::listCloudFolder(const FileSystemItemDataPtr& folderItem, ListCallback callback,
                                         bool withReadyMade) {
    // This and the cloud calls after it hand their arguments on to _rfs. They do not take the
    // mutation mutex here, so a slow request does not hold up saves and moves through them.
    return _rfs->listCloudFolder(folderItem, callback, withReadyMade);
}

bool StandardFileSystem::listCloudFolderBlocked(const FileSystemItemDataPtr& folderItem, ListCallback callback,
                                                bool withReadyMade) {
    return _rfs->listCloudFolderBlocked(folderItem, callback, withReadyMade);
}

bool StandardFileSystem::uploadToCloudBlocked(const std::string& path, bool isFolder, std::int64_t parentFolderId,
                                              std::int64_t cloudId, CanUpload canUpload, UploadComplete onComplete) {
    return _rfs->uploadToCloudBlocked(path, isFolder, parentFolderId, cloudId, canUpload, onComplete);
}

bool StandardFileSystem::removeFromCloudBlocked(const std::string& filePath, bool isFolder, std::int64_t cloudId,
                                                RemoveCallback callback) {
    return _rfs->removeFromCloudBlocked(filePath, isFolder, cloudId, callback);
}

std::optional<RemoteFileSystem::RemovalRefusal> StandardFileSystem::lastCloudRemovalRefusal() const {
    return _rfs ? _rfs->lastRemovalRefusal() : std::nullopt;
}

bool StandardFileSystem::getCloudDrillXMLBlocked(const FileSystemItemDataPtr& item, TextCallback callback) {
    // The variants that take an item only unpack its path and cloud id. Callers that have no tree
    // record can use the ones ending in 2 directly.
    return getCloudDrillXMLBlocked2(item->filePath, item->cloudId, std::move(callback));
}

bool StandardFileSystem::getCloudDrillXMLBlocked2(const std::string& filePath, std::int64_t cloudId,
                                                  TextCallback callback) {
    return _rfs->getCloudDrillXMLBlocked2(filePath, cloudId, callback);
}

bool StandardFileSystem::getCloudSessionXMLBlocked(const FileSystemItemDataPtr& item, TextCallback callback) {
    return getCloudSessionXMLBlocked2(item->filePath, item->cloudId, std::move(callback));
}

bool StandardFileSystem::getCloudSessionXMLBlocked2(const std::string& filePath, std::int64_t cloudId,
                                                    TextCallback callback) {
    return _rfs->getCloudSessionXMLBlocked2(filePath, cloudId, callback);
}

bool StandardFileSystem::renameCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath, bool temporary,
                                                  MoveCallback callback) {
    return _rfs->renameCloudFolderBlocked(cloudId, newPath, temporary, callback);
}

bool StandardFileSystem::moveCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath,
                                                std::int64_t newParentId, bool temporary, MoveCallback callback) {
    return _rfs->moveCloudFolderBlocked(cloudId, newPath, newParentId, temporary, callback);
}

bool StandardFileSystem::moveRenameCloudFolderBlocked(std::int64_t cloudId, const std::string& newPath,
                                                      std::int64_t newParentId, bool temporary,
                                                      MoveCallback callback) {
    return _rfs->moveRenameCloudFolderBlocked(cloudId, newPath, newParentId, temporary, callback);
}

bool StandardFileSystem::renameCloudDrillBlocked(std::int64_t cloudId, const std::string& newPath,
                                                 std::int64_t folderId, bool temporary,
                                                 const std::optional<std::string>& standsAt, MoveCallback callback) {
    return _rfs->renameCloudDrillBlocked(cloudId, newPath, folderId, temporary, standsAt, callback);
}

bool StandardFileSystem::moveCloudDrillBlocked(std::int64_t cloudId, const std::string& newPath,
                                               std::int64_t newParentId, bool temporary, MoveCallback callback) {
    return _rfs->moveCloudDrillBlocked(cloudId, newPath, newParentId, temporary, callback);
}

bool StandardFileSystem::renameCloudSessionBlocked(std::int64_t cloudId, const std::string& newPath,
                                                   std::int64_t folderId, bool temporary,
                                                   const std::optional<std::string>& standsAt, MoveCallback callback) {
    return _rfs->renameCloudSessionBlocked(cloudId, newPath, folderId, temporary, standsAt, callback);
}

bool StandardFileSystem::moveCloudSessionBlocked(std::int64_t cloudId, const std::string& newPath,
                                                 std::int64_t newParentId, bool temporary, MoveCallback callback) {
    return _rfs->moveCloudSessionBlocked(cloudId, newPath, newParentId, temporary, callback);
}

void StandardFileSystem::markOpened(const std::string& itemPath) {
    _rfs->markOpened(itemPath);
}

void StandardFileSystem::resetCache(bool all) {
    _rfs->resetCache(all);
}

void StandardFileSystem::resetAllCache() {
    _rfs->resetAllCache();
}

void StandardFileSystem::resetFolder(const std::string& itemPath) {
    _rfs->resetFolder(itemPath);
}

void StandardFileSystem::resetFolderHolding(std::int64_t cloudId, bool folder) {
    _rfs->resetFolderHolding(cloudId, folder);
}

void StandardFileSystem::flushCloudCache() { _rfs->flushCache(); }

void StandardFileSystem::resetAllCacheForFolder(const std::string& cloudParentFolder) {
    // Needs no open store: the root is named by its cloud folder, and a cache object made for this
    // one call does the work. The cached ids are kept apart from the listings, so they are removed
    // in a second step.
    RemoteFileSystemCache(cloudParentFolder).resetCache(std::nullopt, true);
    RemoteFileSystem::removeIdsCacheFromStore(cloudParentFolder);
}

void StandardFileSystem::readyMadeRequest(const api::APIEntity2& entity, const std::string& itemPath,
                                          std::function<void(const platform::Json& reply)> onSuccess,
                                          std::function<void()> onError) {
    ReadyMadeFileSystem::ItemKey key;
    {
        std::lock_guard mutation(_mutationMutex);
        // Expects a path that passed isVirtual(): the first character is dropped without a look,
        // and substr(1) throws on an empty path. The lock covers only the key look-up and is gone
        // before the request is made.
        key = ReadyMadeFileSystem::getReadyMadeItemDataFromPath(itemPath.substr(1));
    }
    // The handlers hold their own copies of the callbacks, since the answer may come after this
    // method has returned. On an error the user is told first, then the caller's handler runs.
    entity.get(std::nullopt, nullptr, platform::Json{{"fileKey", key.fileKey}, {"productId", key.productId}})
        ->success([onSuccess](const platform::Json& reply) { onSuccess(reply); })
        ->error([onError](const platform::Json& result) {
            Error::notifyCloudErrorMessage3(result, here("utils.StandardFileSystem", "readyMadeRequest"));
            onError();
        });
}

// The text of a reply: a text as it is, nothing for an empty body.
std::optional<std::string> StandardFileSystem::replyText(const platform::Json& reply) {
    if (reply.is_null()) return std::nullopt;
    // A text has to be taken out as it is, because dump() would give it back as JSON, in quotes
    // and with its own quotes and line breaks escaped. Other kinds of reply have no plain text
    // form and are written out as JSON.
    return reply.is_string() ? reply.get<std::string>() : reply.dump();
}

} // namespace utils
