/*
 * Compares journal rows with one another, with the items on disk and with the cloud's document
 * paths, and returns each mismatch as text without repairing anything. The four single checks work
 * on a plain list of rows. The two entry points, whenIdle and betweenSessions, read the journal
 * once and pass that same list to every check they run, so their results describe one state of the
 * journal.
 */
#include "sync/Invariants.h"

#include "documents/FileSystemNativeExtensions.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

namespace utils::invariants {

namespace {

using Action = FileSystemCloudAction;

// Links are not followed: a link counts as an item itself, even when its target is gone, and never
// as a directory. The error code overload returns a status for a missing path instead of throwing.
std::filesystem::file_status statusOf(const std::string& folder, const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(std::filesystem::path(folder) / path, error);
}

// Pads on the left, so that the fraction reads correctly after the point: 5000000 has seven digits
// and becomes "005000000". The min keeps the unsigned subtraction from wrapping round for longer
// numbers.
std::string nineDigits(std::int64_t nanos) {
    std::string digits = std::to_string(nanos);
    return std::string(9 - std::min<std::size_t>(9, digits.size()), '0') + digits;
}

// A row as a breach names it: its path, then its kind, cloud id and state.
std::string named(const CloudFileRecord& row) {
    return row.filePath + " (" + (row.folder ? "folder" : "document") + ", cloud id " + std::to_string(row.cloudId) +
           ", " + cloudActionToString(row.action) + ")";
}

} // namespace

std::vector<std::string> oneRowPerCloudId(const std::vector<CloudFileRecord>& rows, bool deletionsBeside) {
    std::vector<std::string> breaches;
    std::set<std::string> deletedFolders;
    for (const auto& row : rows)
        if (row.folder && row.action == Action::CLOUD_ACTION_LOCAL_DELETED) deletedFolders.insert(row.filePath);
    // A deletion made here, or a row below a folder deleted here, which that deletion takes.
    const auto inADeletion = [&](const CloudFileRecord& row) {
        if (row.action == Action::CLOUD_ACTION_LOCAL_DELETED) return true;
        // Tries each parent folder, the nearest first: for "a/b/c" it looks up "a/b", then "a".
        // Stopping at slash 0 keeps slash - 1 from wrapping round.
        for (auto slash = row.filePath.rfind('/'); slash != std::string::npos && slash > 0;
             slash = row.filePath.rfind('/', slash - 1))
            if (deletedFolders.contains(row.filePath.substr(0, slash))) return true;
        return false;
    };
    // Kind and id form the key together, so a folder 7 and a document 7 do not clash. The pointers
    // stay valid because rows is not changed here.
    std::map<std::pair<bool, std::int64_t>, const CloudFileRecord*> seen;
    for (const auto& row : rows) {
        // Any number of rows may have no cloud id (-1). A row skipped for a deletion is not
        // remembered either, so it cannot clash with the live row of the same id, while two live
        // rows still do.
        if (row.cloudId == -1 || (deletionsBeside && inADeletion(row))) continue;
        // emplace keeps the entry already there, so with three rows of one id the second and the
        // third are each reported against the first.
        const auto [first, added] = seen.emplace(std::pair(row.folder, row.cloudId), &row);
        if (!added)
            breaches.push_back("two rows with cloud id " + std::to_string(row.cloudId) + ": " + named(*first->second) +
                               ", " + named(row));
    }
    return breaches;
}

std::vector<std::string> rowsNameItemsHere(const std::vector<CloudFileRecord>& rows, const std::string& folder,
                                           bool removalsWaiting) {
    std::vector<std::string> breaches;
    for (const auto& row : rows) {
        const auto status = statusOf(folder, row.filePath);
        if (!std::filesystem::exists(status)) {
            // A row marked as deleted here is excused from both tests: its path may be empty, or
            // already taken by an item of the other kind.
            if (row.action != Action::CLOUD_ACTION_LOCAL_DELETED &&
                row.action != Action::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED &&
                !(removalsWaiting && row.action == Action::CLOUD_ACTION_CLOUD_DELETED))
                breaches.push_back("a row for nothing here: " + named(row));
        } else if (std::filesystem::is_directory(status) != row.folder &&
                   row.action != Action::CLOUD_ACTION_LOCAL_DELETED) {
            breaches.push_back("a row of the other kind than its item here: " + named(row));
        }
    }
    return breaches;
}

std::vector<std::string> noSyncedRowOverANewerText(const std::vector<CloudFileRecord>& rows,
                                                   const std::string& folder) {
    std::vector<std::string> breaches;
    for (const auto& row : rows) {
        if (row.folder || !isSyncedAction(row.action)) continue;
        const std::int64_t nanos =
            FileSystemNativeExtensions::getModificationNanosQuiet((std::filesystem::path(folder) / row.filePath).string());
        // Without a file time there is nothing to compare. Whether the item exists is for
        // rowsNameItemsHere to tell.
        if (nanos == -1) continue;
        // The file time must be a whole second and equal to the row's: with a row time of 100, a
        // file at 100.5 s is a breach although its seconds match. A row without a time counts as
        // -1.
        if (!FileSystemNativeExtensions::isWholeSecond(nanos) ||
            FileSystemNativeExtensions::secondsOf(nanos) != row.cloudTimestamp.value_or(-1))
            breaches.push_back("a synced row over another text: " + named(row) + ", row time " +
                               std::to_string(row.cloudTimestamp.value_or(-1)) + ", file time " +
                               std::to_string(nanos / 1000000000) + "." + nineDigits(nanos % 1000000000));
    }
    return breaches;
}

std::vector<std::string> noDocumentHereOnlyAndInTheCloud(const std::vector<CloudFileRecord>& rows,
                                                         const std::set<std::string>& cloudDocuments) {
    std::vector<std::string> breaches;
    for (const auto& row : rows) {
        if (!row.folder && row.cloudId == -1 && cloudDocuments.contains(row.filePath))
            breaches.push_back("a document only here that the cloud holds: " + named(row));
    }
    return breaches;
}

std::vector<std::string> whenIdle(CloudDatabase& journal, const std::string& folder) {
    const auto rows = journal.getFiles();
    auto breaches = oneRowPerCloudId(rows);
    for (auto& breach : rowsNameItemsHere(rows, folder)) breaches.push_back(std::move(breach));
    return breaches;
}

std::vector<std::string> betweenSessions(CloudDatabase& journal, const std::string& folder, const AfterSession& now) {
    const auto rows = journal.getFiles();
    auto breaches = oneRowPerCloudId(rows, true);
    auto add = [&](std::vector<std::string> more) {
        for (auto& breach : more) breaches.push_back(std::move(breach));
    };
    // Rows of items removed behind the store's back would each be reported as naming nothing, so
    // the whole check is left out then.
    if (!now.removedBehind) add(rowsNameItemsHere(rows, folder, true));
    // A null pointer leaves out both checks, while an empty set still runs them; the second then
    // finds no match.
    if (now.cloudDocuments) {
        add(noSyncedRowOverANewerText(rows, folder));
        add(noDocumentHereOnlyAndInTheCloud(rows, *now.cloudDocuments));
    }
    return breaches;
}

} // namespace utils::invariants
