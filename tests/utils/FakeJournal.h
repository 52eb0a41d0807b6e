/*
 * Keeps journal rows in a map sorted by path, so that store code can run against a journal held in
 * memory. Callers hold the batch lock across several calls, while a second mutex guards the map
 * inside each single call. Tests fill rows with put, read them directly, and set failWrites to
 * make the overridden write methods return false with the rows untouched.
 */
#pragma once

#include "documents/FileSystemNativeExtensions.h"
#include "journal/StoreJournal.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace store_test {

// The journal's row rules kept in memory: one row per path, move origins carried by a move-from path, folder
// removals taking their subtree, local updates stamped with the file's time.
class FakeJournal : public utils::StoreJournal {
public:
    using Row = utils::StoreJournal::Row;

    explicit FakeJournal(std::string baseFolder) : baseFolder_(std::move(baseFolder)) {}

    void batchLock() override { batch_.lock(); }
    void batchUnlock() override { batch_.unlock(); }
    // True when another thread could take the batch lock now.
    bool batchFree() {
        bool free = false;
        // The mutex is recursive, so try_lock on the thread that already holds it would succeed.
        // Asking from a new thread gives the true answer, and that same thread must also unlock
        // it.
        std::thread([&] {
            free = batch_.try_lock();
            if (free) batch_.unlock();
        }).join();
        return free;
    }

    std::vector<Row> getCloudActions2(const std::string& path, bool) override {
        std::lock_guard lock(mutex_);
        const auto it = rows.find(path);
        return it == rows.end() ? std::vector<Row>{} : std::vector<Row>{it->second};
    }
    bool addCloudAction2(const std::string& path, bool folder, const std::string& action,
                         const std::optional<std::string>& movedFrom, std::int64_t timestamp, std::int64_t cloudId,
                         bool) override {
        std::lock_guard lock(mutex_);
        if (failWrites) return false;
        std::optional<std::string> origin;
        // The origin is read before the old row is erased. If "a" has origin "x" and moves to "b",
        // the row for "b" gets "a" as its move-from path and "x" as its origin. Without a row for
        // "a", the origin stays empty.
        if (movedFrom) {
            if (const auto it = rows.find(*movedFrom); it != rows.end()) origin = it->second.filePathMovedFromOrigin;
            rows.erase(*movedFrom);
        }
        // For this action the file's own time replaces the timestamp passed in.
        if (action == LOCAL_UPDATED)
            timestamp = utils::FileSystemNativeExtensions::getTimestampQuiet(baseFolder_ + "/" + path);
        rows[path] = Row{path, folder, cloudId, action, timestamp, movedFrom, origin};
        return true;
    }
    bool moveCloudFolderSubItemsAction2(const std::string& oldPath, const std::string& newPath, bool) override {
        std::lock_guard lock(mutex_);
        if (failWrites) return false;
        // Moved rows are gathered aside, because a row inserted during the loop could be met
        // again: moving "a" to "a/b" yields "a/b/x", which also starts with "a/".
        std::map<std::string, Row> moved;
        for (auto it = rows.begin(); it != rows.end();) {
            // The added slash keeps siblings out: "docs" takes "docs/x" but neither "docs2/x" nor
            // the row of "docs" itself.
            if (it->first.starts_with(oldPath + "/")) {
                Row row = it->second;
                // With "a" moved to "b/c", the path "a/x.txt" becomes "b/c/x.txt".
                row.filePath = newPath + it->first.substr(oldPath.size());
                moved[row.filePath] = row;
                it = rows.erase(it);
            } else {
                ++it;
            }
        }
        // merge does not overwrite: where a path already has a row, that row stays and the moved
        // one is dropped.
        rows.merge(moved);
        return true;
    }
    bool removeCloudAction2(const std::string& path, bool folder, bool) override {
        std::lock_guard lock(mutex_);
        if (failWrites) return false;
        // Removing a path without a row still reports success, unlike
        // setCloudActionMovedFromOrigin2, which returns false for it.
        rows.erase(path);
        if (folder) std::erase_if(rows, [&](const auto& entry) { return entry.first.starts_with(path + "/"); });
        return true;
    }
    bool setCloudActionMovedFromOrigin2(const std::string& path, const std::optional<std::string>& movedFrom,
                                        const std::optional<std::string>& origin, bool) override {
        std::lock_guard lock(mutex_);
        const auto it = rows.find(path);
        if (failWrites || it == rows.end()) return false;
        it->second.filePathMovedFrom = movedFrom;
        it->second.filePathMovedFromOrigin = origin;
        return true;
    }
    bool holdsBelow(const std::string& path, bool) override {
        std::lock_guard lock(mutex_);
        return std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row.first.starts_with(path + "/"); });
    }
    std::optional<std::string> getFileByCloudId(bool folder, std::int64_t cloudId, bool) override {
        std::lock_guard lock(mutex_);
        // Files and folders are told apart, so both the kind and the id must match. If several
        // rows do, the first path in sort order wins.
        for (const auto& [path, row] : rows)
            if (row.folder == folder && row.cloudId == cloudId) return path;
        return std::nullopt;
    }

    // Ignores failWrites, so rows can be added at any point. The origin given here fills both the
    // move-from path and the origin.
    void put(const std::string& path, bool folder, std::int64_t cloudId, std::int64_t timestamp = 100,
             std::optional<std::string> origin = std::nullopt,
             const std::string& action = "cloud_updated_client_synced_uploaded") {
        std::lock_guard lock(mutex_);
        rows[path] = Row{path, folder, cloudId, action, timestamp, origin, origin};
    }

    // Direct access takes no lock, so read it only while no other thread uses the journal.
    std::map<std::string, Row> rows;
    bool failWrites = false;

private:
    std::string baseFolder_;
    // Recursive, so the holding thread may lock again, with one unlock for each lock.
    std::recursive_mutex batch_;
    std::recursive_mutex mutex_;
};

} // namespace store_test
