#include "sync/FileSystem.h"
#include "utils/CrashPoint.h"
#include "documents/DrillValidator.h"
#include "documents/FileSystemNativeExtensions.h"
#include "utils/SafePath.h"
#include "cloudclient/RemoteFileSystem.h"

#include <mbedtls/sha256.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <utility>

// The transfer phase: uploads, downloads and cloud removals, one queued entry per step, with their completions.
namespace utils {

namespace {

using CloudAction = FileSystemCloudAction;

FileSystem::Entry entryAt(const FileSystem::EntryList& list, int index) {
    return index >= 0 && std::size_t(index) < list.size() ? list[std::size_t(index)] : nullptr;
}

bool endsWithCaseless(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i]) return false;
    }
    return true;
}

} // namespace

// ---- uploads

void FileSystem::uploadQueue(int index) {
    _transfer.waitForPreparedUpload();
    const Entry entry = entryAt(_queues.uploads(), index);
    if (!entry) return;
    if (entry->filePath.empty()) {
        _transfer.uploadFailed();
        return;
    }
    // Looked up before anything is locked: it may list the parent folder in the cloud.
    const auto parent = getParentCloudItem(entry->filePath);
    if (!parent || parent->cloudId == -1) {
        _transfer.uploadFailed();
        return;
    }
    // The cloud may hold two folders of the parent's name (the other device made one while this one's went up).
    const std::int64_t parentId = folderInStep(getPathToItem(entry->filePath), parent->cloudId);
    // An item that vanished, moved or was deleted since the scan is skipped quietly; a later session sees it anew.
    if (!uploadCheck(entry, entry->filePath, entry->folder)) return;
    _transfer.uploadStarted();
    prepareNextUpload(index);
    // The store calls both handlers before it returns. Its first check comes under its lock just before it reads
    // the text it sends: read there too, that is the text the cloud holds once the upload is answered.
    std::optional<std::string> sent;
    bool read = false;
    _fileSystem->uploadToCloudBlocked(
        entry->filePath, entry->folder, parentId, entry->cloudId,
        [this, entry, &sent, &read](const std::string& path, bool folder) {
            const bool wanted = uploadCheck(entry, path, folder);
            if (wanted && !folder && !std::exchange(read, true))
                if (const auto text = readText(path)) sent = textDigest(*text);
            return wanted;
        },
        [this, entry, &sent](bool success, std::int64_t cloudId) { uploadDone(entry, success, cloudId, sent); });
}

std::int64_t FileSystem::folderInStep(const std::string& folder, std::int64_t listed) {
    if (const auto row = database()->getLastCloudAction(folder);
        row && row->folder && row->cloudId != -1 && isSyncedAction(row->action) && !row->filePathMovedFromOrigin)
        return row->cloudId;
    return listed;
}

bool FileSystem::uploadCheck(const Entry&, const std::string& path, bool folder) {
    const bool wanted = _fileSystem->doesItemExist(path) &&
                        (!isMoved(path, folder) || (folder && newFolderWhereAFolderMovedIntoItStood(path))) &&
                        database()->getLastCloudActionAction2(path) != CloudAction::CLOUD_ACTION_LOCAL_DELETED;
    if (!wanted) _transfer.uploadCheckSaidNo();
    return wanted;
}

void FileSystem::uploadDone(const Entry& entry, bool success, std::int64_t cloudId,
                            const std::optional<std::string>& sent) {
    const bool created = entry->cloudId == -1;
    if (cloudId != -1) entry->cloudId = cloudId;
    logCloudItem("UPLOAD", entry->filePath, success, entry.get());
    if (!success) {
        // A check that said no is a skip of an item that went away meanwhile, not a failed upload.
        if (!_transfer.uploadCheckRefused()) {
            _transfer.uploadFailed();
            if (created) {
                // What went up, not what the file holds now: an edit here may have come before the failure did.
                if (!entry->folder) _decided.uploadUnanswered(entry->filePath, sent);
                adoptUnansweredUpload(entry, sent);
            } else if (!entry->folder && sent) {
                _decided.sentWithoutAnswer(entry->cloudId, *sent);
            }
        }
        return;
    }
    // The cloud holds this device's own text, also when the document moved or changed here before the answer and
    // its row no longer takes the upload.
    if (!entry->folder && entry->cloudId != -1) _decided.syncedText(entry->cloudId, sent);
    if (!uploadRecorded(entry, created)) return;
    _decided.editUploaded(entry->cloudId);
    const auto parent = getParentCloudItem(entry->filePath);
    database()->dispatchUpload(entry->filePath, entry->cloudId);
    _queues.lastUploadFolder().moveTo(parent, [this](const auto& left) { dispatchParentsUpload(left); });
}

// A new item's upload that got no usable answer may still have been made. When the cloud folder now holds an item
// of its name that no row knows, the row takes that id: a rename or move here before the next session then moves
// that item instead of leaving it behind as a second copy. The next session compares the two as for any linked item;
// the text the upload sent is this device's own, which an edit here since was made over: no copy of it is kept.
void FileSystem::adoptUnansweredUpload(const Entry& entry, const std::optional<std::string>& sent) {
    const auto listed = listCloudFolderNow(getPathToItem(entry->filePath));
    if (!listed) return;
    for (const auto& item : *listed) {
        if (item->filePath != entry->filePath || item->folder != entry->folder || item->cloudId == -1) continue;
        StoreBatch batch(*_fileSystem);
        const auto rows = database()->getCloudActions2(entry->filePath, true);
        if (rows.empty() || rows.back().cloudId != -1 || rows.back().folder != entry->folder ||
            rows.back().action != CloudAction::CLOUD_ACTION_LOCAL_UPDATED ||
            database()->getFileByCloudId(item->folder, item->cloudId, true))
            return;
        database()->setFileCloudId(entry->filePath, entry->folder, item->cloudId, true);
        if (!entry->folder && sent) _decided.sentWithoutAnswer(item->cloudId, *sent);
        logCloudItem("UPLOAD WITHOUT ANSWER FOUND IN THE CLOUD", entry->filePath, true, item.get());
        return;
    }
}

// Whether the journal holds the uploaded item under its cloud id. The store journals an accepted upload only while
// the item is still wanted; a copy the cloud created for an item deleted or moved away meanwhile is journalled here
// as a local deletion, so the next session removes it instead of bringing it back.
bool FileSystem::uploadRecorded(const Entry& entry, bool created) {
    StoreBatch batch(*_fileSystem);
    const auto rows = database()->getCloudActions2(entry->filePath, true);
    const CloudActionRecord* row = rows.empty() ? nullptr : &rows.back();
    if (row && row->cloudId == entry->cloudId) return row->action != CloudAction::CLOUD_ACTION_LOCAL_DELETED;
    if (!created) return false;
    // Renamed or moved here after the store journalled the upload: the row took the id along, and the cloud copy is
    // that item's. A removal of it, or a second row with its id, would leave the rename failing in every session.
    if (database()->getFileByCloudId(entry->folder, entry->cloudId, true)) return false;
    if (!row) {
        // Moved here, itself or with a folder, before the store could journal the upload: the cloud copy is the moved
        // item's. A removal of it and a second upload would leave two copies once a failed folder move is undone.
        if (const auto moved = movedAwayDuringUpload(entry->filePath)) {
            const auto there = database()->getCloudActions2(*moved, true);
            if (!there.empty() && there.back().cloudId == -1 && there.back().folder == entry->folder &&
                there.back().action == CloudAction::CLOUD_ACTION_LOCAL_UPDATED) {
                database()->setFileCloudId(*moved, entry->folder, entry->cloudId, true);
                logCloudItem("UPLOAD OF AN ITEM MOVED MEANWHILE", *moved, true, entry.get());
                return false;
            }
        }
        database()->addCloudAction2(entry->filePath, entry->folder, CloudAction::CLOUD_ACTION_LOCAL_DELETED, std::nullopt,
                                    -1, entry->cloudId, true);
    } else if (row->cloudId == -1 && row->folder == entry->folder &&
               row->action != CloudAction::CLOUD_ACTION_LOCAL_DELETED) {
        // A new item took the path meanwhile: it replaces the cloud copy at its next upload instead of adding one.
        database()->setFileCloudId(entry->filePath, entry->folder, entry->cloudId, true);
    } else if (!entry->folder && row->cloudId != -1 && row->action == CloudAction::CLOUD_ACTION_LOCAL_DELETED) {
        // Renamed here onto the place of a deletion that waits to go up, which kept its row at the name left: the
        // answer has no row to take it, as if it were lost. The next listing finds the cloud copy by its text.
        _decided.uploadUnanswered();
    }
    return false;
}

// Where the journal row of an item at `path` stands after a move here: the item's own move, or a move of a folder
// above it, leaves its origin on the moved row.
std::optional<std::string> FileSystem::movedAwayDuringUpload(const std::string& path) {
    std::string above = path, below;
    while (!above.empty()) {
        if (const auto moved = database()->getFileByMovedFromOrigin(above, true)) return *moved + below;
        const auto slash = above.rfind('/');
        if (slash == std::string::npos) break;
        below = above.substr(slash) + below;
        above.resize(slash);
    }
    return std::nullopt;
}

// Only CPU work on a file read, nothing written: a turn that finds other bytes (a save since) reads them itself.
void FileSystem::prepareNextUpload(int index) {
    const Entry next = entryAt(_queues.uploads(), index + 1);
    if (!next || next->folder || next->filePath.empty() ||
        !(endsWithCaseless(next->filePath, ".drl") || endsWithCaseless(next->filePath, ".ses")))
        return;
    const auto full = SafePath::join(_fileSystem->get_baseFolder(), next->filePath);
    if (!full) return;
    _transfer.prepareUpload([full = *full] { RemoteFileSystem::prepareUpload(full); });
}

void FileSystem::uploadQueueEnd() {
    _transfer.waitForPreparedUpload();
    _fileSystem->flushCloudCache();
    _queues.lastUploadFolder().end([this](const auto& left) { dispatchParentsUpload(left); });
    notice("Cloud: Finished uploading");
}

// ---- downloads

void FileSystem::downloadQueue(int index) {
    _transfer.downloadTurn(index);
    const Entry entry = entryAt(_queues.downloads(), index);
    if (!entry) return;
    if (isMoved(entry->filePath, entry->folder, entry->cloudId)) {
        _moves.downloadHeldBack();
        return;
    }
    if (entry->folder) return downloadFolder(entry);
    // Fetched already to compare with a document here without a row.
    if (auto held = _joins.takeText(entry->cloudId)) return drillDownloaded(entry, std::move(*held));
    if (auto fetched = _transfer.takeFetched(index, entry->cloudId)) {
        // Its temporary file, kept until the turn's write took it or not (then removed).
        const auto file = fetched->file.valid() ? fetched->file.get() : nullptr;
        return drillDownloaded(entry, fetched->text);
    }
    if (endsWithCaseless(entry->filePath, ".drl")) {
        _fileSystem->getCloudDrillXMLBlocked2(entry->filePath, entry->cloudId,
                                              [this, entry](const auto& text) { drillDownloaded(entry, text); });
    } else if (endsWithCaseless(entry->filePath, ".ses")) {
        _fileSystem->getCloudSessionXMLBlocked2(entry->filePath, entry->cloudId,
                                                [this, entry](const auto& text) { sessionDownloaded(entry, text); });
    }
}

void FileSystem::downloadFolder(const Entry& entry) {
    StoreBatch batch(*_fileSystem);
    if (isMoved(entry->filePath, true)) {
        batch.release();
        _moves.downloadHeldBack();
        return;
    }
    // A folder deleted here that stands again where its row was kept, away from the place the cloud holds it at
    // (another took its name here): it keeps its move marks, so its new place goes up.
    const auto deleted = database()->getLastCloudAction(entry->filePath, {}, true);
    const bool keepsMarks = deleted && deleted->folder && deleted->action == CloudAction::CLOUD_ACTION_LOCAL_DELETED &&
                            deleted->cloudId == entry->cloudId && deleted->filePathMovedFromOrigin &&
                            *deleted->filePathMovedFromOrigin != entry->filePath;
    if (!_fileSystem->createFolderItem(entry->filePath, entry->cloudId, entry->cloudTimestamp)) {
        batch.release();
        logCloudItem("DOWNLOAD", entry->filePath, false, entry.get());
        endSession(false);
        return;
    }
    logCloudItem("DOWNLOAD", entry->filePath, true, entry.get());
    database()->addCloudAction3(entry->filePath, true, CloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED,
                                entry->cloudTimestamp, entry->cloudId, true);
    if (keepsMarks && !database()->setCloudActionMovedFromOrigin2(entry->filePath, deleted->filePathMovedFromOrigin,
                                                                  deleted->filePathMovedFromOrigin, true))
        _log("downloadFolder(): setCloudActionMovedFromOrigin2(): failed: ", entry->filePath, false, "");
    batch.release();
    downloaded(entry);
}

void FileSystem::drillDownloaded(const Entry& entry, const std::optional<std::string>& text) {
    if (!text) _transfer.downloadFailed();
    if (text) prefetchNextDownloads();
    const bool written = text && writeDownload(entry, *text);
    logCloudItem("DOWNLOAD", entry->filePath, written, entry.get());
    if (written) {
        removeJoinedCopy(entry, *text);
        downloaded(entry);
    }
}

// A session arrives exactly as a drill does.
void FileSystem::sessionDownloaded(const Entry& entry, const std::optional<std::string>& text) {
    drillDownloaded(entry, text);
}

std::optional<std::string> FileSystem::readText(const std::string& path) const {
    const auto full = SafePath::join(_fileSystem->get_baseFolder(), path);
    return full ? readFile(*full) : std::nullopt;
}

std::optional<std::string> FileSystem::readFile(const std::string& full) {
    std::ifstream in(full, std::ios::binary);
    std::string held{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.is_open() || in.bad()) return std::nullopt;
    return held;
}

// A text caught half written (another program saving the file in place) reads as no document: kept, it could never
// go up, and its upload would fail in every session.
bool FileSystem::readsAsDocument(const std::string& path, const std::string& text) {
    try {
        if (endsWithCaseless(path, ".drl")) DrillValidator::validateDrill(text);
        else if (endsWithCaseless(path, ".ses")) DrillValidator::validateSession(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FileSystem::sameContent(const std::string& path, const std::string& text) const {
    const auto held = readText(path);
    return held && *held == text;
}

std::string FileSystem::textDigest(const std::string& text) {
    // A session's rename writes its new name into the document: that is no edit of its text.
    std::string content = text;
    std::size_t root = content.find('<');
    while (root != std::string::npos && content.compare(root, 2, "<?") == 0) root = content.find('<', root + 1);
    if (root != std::string::npos && content.compare(root, 9, "<session ") == 0) {
        const std::size_t end = content.find('>', root);
        const std::size_t name = content.find(" name=\"", root);
        const std::size_t close = name == std::string::npos ? name : content.find('"', name + 7);
        if (end != std::string::npos && name < end && close != std::string::npos && close < end)
            content.erase(name, close + 1 - name);
    }
    unsigned char digest[32];
    mbedtls_sha256_ret(reinterpret_cast<const unsigned char*>(content.data()), content.size(), digest, 0);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char b : digest) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

void FileSystem::keepDownloadDigest(const std::string& path, std::int64_t cloudId, bool batch) {
    if (const auto held = readText(path); held && cloudId != -1)
        database()->setTextDigest(cloudId, textDigest(*held), batch);
}

bool FileSystem::savedSinceDownloadDecided(const std::string& path, std::int64_t cloudId, bool batch) const {
    const auto kept = database()->getTextDigest(cloudId, batch);
    if (!kept || !_fileSystem->doesFileExist(path)) return false;
    const auto held = readText(path);
    return held && textDigest(*held) != *kept;
}

// Writes a downloaded document and its journal row in one batch, so no local save slips in between; false, with the
// counter that holds back the stored server time, when nothing was written.
bool FileSystem::writeDownload(const Entry& entry, const std::string& text) {
    StoreBatch batch(*_fileSystem);
    if (isMoved(entry->filePath, entry->folder, entry->cloudId)) {
        _moves.downloadHeldBack();
        return false;
    }
    // Without an expected time the item was new from the cloud: a file that has appeared at its path since the scan
    // is the user's and is kept; the next session decides the path afresh.
    const bool appeared = entry->timestamp == -1 && _fileSystem->doesItemExist(entry->filePath);
    // The document as the decision to download saw it, to the nanosecond: a save since, even in the same second, is
    // the user's and is kept.
    const std::int64_t now = quietNanos(entry->filePath);
    // Nor may it replace other bytes than the decision saw: a file system of whole seconds, or a save on the second,
    // leaves a time that tells nothing.
    const bool savedSince = (entry->modifiedNanos != -1 && now != entry->modifiedNanos) ||
                            (entry->timestamp != -1 && savedSinceDownloadDecided(entry->filePath, entry->cloudId, true));
    // Fetched again only to compare (a change within the second of the last sync): the same text changes nothing.
    const bool same = !appeared && !savedSince && now != -1 && now == entry->cloudTimestamp * 1000000000 &&
                      sameContent(entry->filePath, text);
    // A row that came here by a move not yet sent keeps its move marks, which the save's own row would drop: the
    // move goes in the next session, with the text then here.
    std::optional<CloudActionRecord> movedRow;
    if (const auto rows = database()->getCloudActions2(entry->filePath, true);
        !rows.empty() && rows.back().cloudId == entry->cloudId && rows.back().filePathMovedFromOrigin)
        movedRow = rows.back();
    if (!same && (appeared || savedSince ||
        !_fileSystem->saveXML(entry->filePath, text, entry->cloudId,
                              entry->timestamp == -1 ? FileSystemInterface::NO_FILE_EXPECTED : entry->timestamp,
                              entry->cloudTimestamp))) {
        // Changed here since the scan: a local edit now, whose time is the local clock's. Left as a pending download,
        // the next session would take that time for a cloud time and weigh it wrongly against a skewed service.
        if (!appeared && savedSince) dropCopiesKeptForTheDownload(entry->cloudId);
        if (!appeared && entry->timestamp != -1 && now != -1 &&
            (savedSince || FileSystemNativeExtensions::secondsOf(now) != entry->timestamp)) {
            database()->addCloudAction3(entry->filePath, false, CloudAction::CLOUD_ACTION_LOCAL_UPDATED, -1,
                                        entry->cloudId, true);
        }
        _transfer.downloadFailed();
        return false;
    }
    VELLORA_CRASH_POINT("download-written");
    database()->addCloudAction3(entry->filePath, false, CloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED,
                                entry->cloudTimestamp, entry->cloudId, true);
    _decided.syncedText(entry->cloudId, textDigest(text));
    if (movedRow)
        database()->setCloudActionMovedFromOrigin2(
            entry->filePath, movedRow->filePathMovedFrom ? movedRow->filePathMovedFrom : movedRow->filePathMovedFromOrigin,
            movedRow->filePathMovedFromOrigin, true);
    return true;
}

// The next downloads' requests go out while this one is written, its fsyncs and its journal row made: the phase
// still sends one request at a time, and a reply is handled (checked, logged, written) only in that download's
// turn, after its own tests. A text its turn does not take (the item moved meanwhile) is dropped unused, with those
// fetched after it.
void FileSystem::prefetchNextDownloads() {
    while (const auto index = _transfer.nextToFetch()) {
        const Entry entry = entryAt(_queues.downloads(), *index);
        if (!entry || entry->folder || entry->cloudId == -1 || _joins.holdsText(entry->cloudId)) return;
        const bool drill = endsWithCaseless(entry->filePath, ".drl");
        if (!drill && !endsWithCaseless(entry->filePath, ".ses")) return;
        // The file as the store writes it: at the cloud's time, beside the document (a folder not made yet gives none).
        std::optional<std::string> full;
        if (entry->cloudTimestamp != -1) full = SafePath::join(_fileSystem->get_baseFolder(), entry->filePath);
        _transfer.fetchAhead(*index, entry->cloudId,
                             [store = _fileSystem, path = entry->filePath, cloudId = entry->cloudId, drill, full,
                              time = entry->cloudTimestamp](transfer::Run::FileAhead& prepare) {
            transfer::Fetched fetched;
            const auto keep = [&fetched](const std::optional<std::string>& received) { fetched.text = received; };
            if (drill) store->getCloudDrillXMLBlocked2(path, cloudId, keep);
            else store->getCloudSessionXMLBlocked2(path, cloudId, keep);
            // A text the document already holds is no download (its turn only compares): nothing is written
            // beside it, which would touch its folder's time.
            const auto held = [&] {
                std::ifstream in(*full, std::ios::binary);
                return in ? std::optional<std::string>(std::string(std::istreambuf_iterator<char>(in), {})) : std::nullopt;
            };
            if (fetched.text && full && held() != fetched.text) {
                fetched.file = prepare.run([full = *full, text = *fetched.text, time] {
                    return platform::prepareFileAtomic(full, text, {.mtime = std::chrono::system_clock::from_time_t(std::time_t(time))});
                });
            }
            return fetched;
        });
    }
}

// The events of a finished download, raised with no lock held.
void FileSystem::downloaded(const Entry& entry) {
    database()->dispatchDownload(entry->filePath);
    const auto parent = getParentFilePath(entry->filePath);
    _queues.lastDownloadFolder().moveTo(parent, [this](const auto& left) { dispatchParentsDownload(left); });
}

void FileSystem::downloadQueueEnd() {
    _transfer.dropFetches();
    removeJoinedFolders();
    _queues.lastDownloadFolder().end([this](const auto& left) { dispatchParentsDownload(left); });
    notice("Cloud: Finished downloading");
}

// ---- cloud removals

void FileSystem::removeCloudQueue(int index) {
    const Entry entry = entryAt(_queues.cloudRemovals(), index);
    if (!entry) return;
    std::optional<std::string> journalPath;
    {
        StoreBatch batch(*_fileSystem);
        journalPath = database()->getFileByCloudId(entry->folder, entry->cloudId, true);
        // An item that stands again since the decision (a deleted folder a download restored) is not removed.
        if (journalPath &&
            database()->getLastCloudActionAction2(*journalPath, true) != CloudAction::CLOUD_ACTION_LOCAL_DELETED)
            journalPath.reset();
    }
    if (!journalPath) return;
    _fileSystem->removeFromCloudBlocked(entry->filePath, entry->folder, entry->cloudId,
                                        [this, entry, journalPath](const std::optional<std::string>& path, bool success) {
                                            cloudRemoved(entry, *journalPath, path.value_or(""), success);
                                        });
}

void FileSystem::cloudRemoved(const Entry& entry, const std::string& journalPath, const std::string& path,
                              bool success) {
    logCloudItem("REMOVE", journalPath, success, entry.get());
    if (!success) {
        if (const auto refusal = _fileSystem->lastCloudRemovalRefusal()) {
            // A folder refused for what it holds stands again to bring that down. A document refused on its own
            // keeps its deletion for the next session: standing again, it would bring back the cloud's older text
            // of a drill deleted here. That retry is no refused step left standing, however often the service
            // says no to it.
            if (entry->folder) {
                refused("REMOVE " + journalPath);
                standAgainAfterARefusedRemoval(entry, journalPath, *refusal);
            } else {
                _log("REMOVAL REFUSED: kept deleted here, tried again in the next session:", journalPath, false, "");
            }
        }
        endSession(false);
        return;
    }
    // The journal row is gone on the service's word alone: the next change list must show the deletion, or the
    // fetch after it checks the whole cloud against the journal.
    _fetch.removalAnswered(entry->folder, entry->cloudId);
    const auto parent = getParentCloudItem(path);
    _queues.lastRemovalFolder().moveTo(parent, [this](const auto& left) { dispatchParentsUpload(left); });
}

// A removal the cloud refused (the service said no, or the cloud folder holds items this device never saw or lost
// track of) would be refused again in every session. The item stands again here as the cloud's, where the cloud
// holds it when nothing here took that place, and so do the folders in it that hold what this device does not know:
// the next session brings them down, its fetch compares the whole cloud and finds what they hold, and what was
// deleted in them here goes up item by item, as for a folder changed there and deleted here. The rows change in one
// commit.
void FileSystem::standAgainAfterARefusedRemoval(const Entry& entry, const std::string& journalPath,
                                                const RemoteFileSystem::RemovalRefusal& refusal) {
    using enum CloudAction;
    const bool folder = entry->folder;
    const std::string& cloudPath = entry->filePath;
    std::string path = journalPath;
    bool stands = false;
    {
        StoreBatch batch(*_fileSystem);
        auto& db = *database();
        CloudDatabase::Run run(db);
        const auto rows = db.getCloudActions2(journalPath, true);
        if (rows.empty() || rows.back().action != CLOUD_ACTION_LOCAL_DELETED || rows.back().cloudId != entry->cloudId)
            return;
        const std::int64_t time = rows.back().timestamp.value_or(-1);
        // The rows below move along only while nothing stands here at the deleted path: a folder that came back
        // there (a download into it) keeps the rows that name what it holds. A folder at the cloud's place with no
        // row of its own is where the downloads from the cloud's folder landed: it is that folder.
        const bool free = cloudPath != journalPath && !db.hasFile(cloudPath, folder, true) &&
                          !db.hasFile(cloudPath, !folder, true) &&
                          (folder || !_fileSystem->doesItemExist(cloudPath)) &&
                          !_fileSystem->doesItemExist(journalPath);
        if (free) {
            stands = (!folder || db.moveCloudFolderSubItemsAction2(journalPath, cloudPath, true)) &&
                     db.removeCloudAction2(journalPath, folder, true) &&
                     db.addCloudAction2(cloudPath, folder, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, std::nullopt,
                                        time, entry->cloudId, true);
            if (stands) path = cloudPath;
        } else {
            // At the row's own path, with the move marks that name the cloud's place.
            stands = db.addCloudAction3(journalPath, folder, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, time,
                                        entry->cloudId, true);
        }
        for (const std::int64_t id : refusal.unknownIn) {
            const auto inside = db.getFileByCloudId(true, id, true);
            if (!inside || *inside == path || db.getLastCloudActionAction2(*inside, true) != CLOUD_ACTION_LOCAL_DELETED)
                continue;
            db.addCloudAction3(*inside, true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED,
                               db.getLastCloudActionTimestamp2(*inside, true), id, true);
        }
    }
    _fetch.planFullComparison();
    _log("REMOVAL REFUSED: stands again here as the cloud's:", path, stands, ", from " + journalPath);
}

void FileSystem::removeCloudQueueEnd() {
    _queues.lastRemovalFolder().end([this](const auto& left) { dispatchParentsUpload(left); });
    notice("Cloud: Finished removing");
}

} // namespace utils
