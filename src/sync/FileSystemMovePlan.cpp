/*
 * Turns lists of pending moves into steps that can run one after another, for the cloud side and
 * for the local side. Both planners walk their list in order and, when a later entry still stands
 * at the place the current one needs, first emit a step that parks that entry under a temporary
 * name. A MoveHash local to each planning run remembers the parked names, so the entry's own step
 * later starts from there. The local planner replaces the queue that moveLocalQueue() runs by
 * index, so it must finish before the first index is taken.
 */
#include "sync/FileSystem.h"

#include "platform/Clock.h"
#include "platform/Numbers.h"

#include <mbedtls/md5.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace utils {

namespace {

// NaN while no test has set the timer.
std::atomic<double> testTimerSeconds{std::numeric_limits<double>::quiet_NaN()};

// High nibble first, so byte 0x4f becomes "4f"; the result is 32 characters long, which lets
// createMoveHash() cut six off the end without a length check.
std::string md5Hex(const std::string& text) {
    unsigned char digest[16];
    mbedtls_md5_ret(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char b : digest) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

// The first entry after `index` that still stands where the entry at `index` must go.
template <class List, class Stands, class Goes>
typename List::value_type firstOccupier(const List& list, std::size_t index, Stands stands, Goes goes) {
    // Entries before `index` already have their steps in the plan and have left their places, so
    // only later ones can be in the way.
    for (std::size_t j = index + 1; j < list.size(); ++j)
        if (stands(*list[j]) == goes(*list[index])) return list[j];
    return nullptr;
}

} // namespace

// An empty value stores NaN again, which hands the timer back to the real clock.
void FileSystem::setMoveTimerForTests(std::optional<double> seconds) {
    testTimerSeconds = seconds.value_or(std::numeric_limits<double>::quiet_NaN());
}

double FileSystem::moveTimerSeconds() {
    const double set = testTimerSeconds.load();
    if (!std::isnan(set)) return set;
    const auto ms = platform::Clock::msSinceStart();
    return ms <= 0 ? 0.0 : double(ms) / 1000.0;
}

// Keeps the trailing slash: "a/b/c.ses" gives "a/b/". A name without a slash, or with its last
// slash at the very start, gives an empty prefix.
std::string FileSystem::pathPrefix(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash + 1);
}

// The temporary name is a sibling of `path`: its folder plus the last six hex digits of a digest
// over path and timer. It carries no extension, in the map too, so callers add one for documents
// here and again when they read the name back. A second call for the same path replaces the
// remembered name.
std::string FileSystem::createMoveHash(MoveHash& hash, const std::string& path) {
    const std::string digest = md5Hex(path + "_" + platform::formatNumber(moveTimerSeconds()));
    std::string temporary = pathPrefix(path) + digest.substr(digest.size() - 6);
    hash[path] = temporary;
    return temporary;
}

// Erasing the entry makes a parked name good for one step; a path that was never parked comes back
// unchanged, which is how callers tell the two apart.
std::string FileSystem::getAndClearMoveHash(MoveHash& hash, const std::string& path) {
    const auto found = hash.find(path);
    if (found == hash.end()) return path;
    std::string temporary = std::move(found->second);
    hash.erase(found);
    return temporary;
}

std::string FileSystem::getMoveHash(const MoveHash& hash, const std::string& path) {
    const auto found = hash.find(path);
    return found == hash.end() ? path : found->second;
}

bool FileSystem::moveAwaitsDownload(bool folder, FileSystemCloudAction action, const std::string& path) const {
    return !folder && action == FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED &&
           !_fileSystem->doesFileExist(path);
}

std::vector<CloudMoveActionPtr> FileSystem::getMovedFromCloudActions() {
    const std::string extension = _fileSystem->get_fileExtension();
    const auto records = database()->getMovedFromCloudActions();
    std::vector<CloudMoveActionPtr> rows;
    for (const auto& record : records) {
        if (moveAwaitsDownload(record.folder, record.action, record.filePath)) {
            _moves.moveMissing();
            continue;
        }
        // Where the cloud still holds the item; a row without an origin came straight from its moved-from path.
        const auto origin = record.filePathMovedFromOrigin ? record.filePathMovedFromOrigin : record.filePathMovedFrom;
        // Collected in full before planning, since the search for occupiers looks ahead through
        // the later rows.
        rows.push_back(std::make_shared<CloudMoveAction>(CloudMoveAction{
            record.timestamp, false, record.folder, record.action, origin, record.filePath, origin, record.cloudId}));
    }
    const auto origin = [](const CloudMoveAction& a) { return a.filePathMovedFromOrigin.value_or(""); };
    const auto destination = [](const CloudMoveAction& a) { return a.filePath; };

    MoveHash hash;
    std::vector<CloudMoveActionPtr> plan;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CloudMoveAction& row = *rows[i];
        // For a swap of A and B, the first row wants B while the second stands there. The plan
        // becomes B to temporary, A to B, temporary to A: three steps for two moves.
        if (const auto occupier = firstOccupier(rows, i, origin, destination)) {
            const std::string from = origin(*occupier);
            const std::string temporary = createMoveHash(hash, from) + (occupier->folder ? "" : extension);
            plan.push_back(std::make_shared<CloudMoveAction>(CloudMoveAction{
                occupier->timestamp, true, occupier->folder, occupier->action, from, temporary, from,
                occupier->cloudId}));
        }
        std::string from = getAndClearMoveHash(hash, origin(row));
        // The map holds the bare name, so a parked document needs the same extension its parking
        // step gave it, or this step would start from a path that does not exist.
        if (from != origin(row) && !row.folder) from += extension;
        plan.push_back(std::make_shared<CloudMoveAction>(CloudMoveAction{
            row.timestamp, false, row.folder, row.action, from, row.filePath, from, row.cloudId}));
    }
    return plan;
}

void FileSystem::finalizeMoveLocalQueue() {
    const std::string extension = _fileSystem->get_fileExtension();
    auto items = _moves.moveLocalItems();
    // Sorted before planning because the lookahead depends on the final order. A folder's path is
    // a prefix of those below it, so a move to "a" comes before one to "a/b".
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->filePath < b->filePath; });
    const auto standsAt = [](const LocalMoveCloudItem& m) { return m.localFilePath; };
    const auto goesTo = [](const LocalMoveCloudItem& m) { return m.filePath; };

    MoveHash hash;
    std::vector<LocalMoveCloudItemPtr> plan;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const LocalMoveCloudItem& item = *items[i];
        if (const auto occupier = firstOccupier(items, i, standsAt, goesTo)) {
            const std::string temporary =
                createMoveHash(hash, occupier->localFilePath) + (occupier->folder ? "" : extension);
            // The parking step carries the item's times, cloud id and keepsLocalEdit along, as
            // moveLocalQueue() reads them for this step just as for the final one.
            plan.push_back(std::make_shared<LocalMoveCloudItem>(LocalMoveCloudItem{
                occupier->cloudTimestamp, occupier->timestamp, occupier->localFilePath, occupier->folder, temporary,
                occupier->cloudId, occupier->keepsLocalEdit}));
        }
        std::string from = getAndClearMoveHash(hash, item.localFilePath);
        if (from != item.localFilePath && !item.folder) from += extension;
        plan.push_back(std::make_shared<LocalMoveCloudItem>(LocalMoveCloudItem{
            item.cloudTimestamp, item.timestamp, from, item.folder, item.filePath, item.cloudId, item.keepsLocalEdit}));
    }
    _moves.setMoveLocalItems(std::move(plan));
    for (const auto& item : _moves.moveLocalItems())
        logLocalMoveCloudItem("CV2: MOVE LOCAL QUEUE: ", item->filePath, true, item.get());
}

} // namespace utils
