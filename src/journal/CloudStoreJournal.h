#pragma once

#include "journal/CloudDatabase.h"
#include "journal/StoreJournal.h"

#include <algorithm>
#include <memory>

namespace utils {

// The document store's view of its root's change journal, over the real journal.
class CloudStoreJournal : public StoreJournal {
public:
    explicit CloudStoreJournal(std::shared_ptr<CloudDatabase> journal) : journal_(std::move(journal)) {}
    // Makes every store use the real journal of its root.
    static void install();

    void batchLock() override { journal_->batchLock(); }
    void batchUnlock() override { journal_->batchUnlock(); }
    std::vector<Row> getCloudActions2(const std::string& path, bool batched = false) override;
    // An action text that is not a stored one is refused (false).
    bool addCloudAction2(const std::string& path, bool folder, const std::string& action,
                         const std::optional<std::string>& movedFrom, std::int64_t timestamp, std::int64_t cloudId,
                         bool batched = false) override;
    bool moveCloudFolderSubItemsAction2(const std::string& oldPath, const std::string& newPath,
                                        bool batched = false) override {
        return journal_->moveCloudFolderSubItemsAction2(oldPath, newPath, batched);
    }
    bool removeCloudAction2(const std::string& path, bool folder, bool batched = false) override {
        return journal_->removeCloudAction2(path, folder, batched);
    }
    bool removeRemovedCloudFolderActions2(const std::string& path, bool batched = false) override {
        return journal_->removeRemovedCloudFolderActions2(path, batched);
    }
    bool setCloudActionMovedFromOrigin2(const std::string& path, const std::optional<std::string>& movedFrom,
                                        const std::optional<std::string>& origin, bool batched = false) override {
        return journal_->setCloudActionMovedFromOrigin2(path, movedFrom, origin, batched);
    }
    std::optional<std::string> getFileByCloudId(bool folder, std::int64_t cloudId, bool batched = false) override {
        return journal_->getFileByCloudId(folder, cloudId, batched);
    }
    bool holdsBelow(const std::string& path, bool batched = false) override {
        const auto paths = journal_->getFilesFromFilePath(path, batched);
        return std::any_of(paths.begin(), paths.end(), [&](const std::string& p) { return p != path; });
    }

    void flush() override { journal_->flush(); }

    std::optional<std::int64_t> addPendingMove(const std::string& from, const std::string& to, bool folder,
                                               bool batched = false, bool cloud = false) override {
        return journal_->addPendingMove(from, to, folder, batched, cloud);
    }
    bool removePendingMove(std::int64_t id, bool batched = false) override {
        return journal_->removePendingMove(id, batched);
    }
    std::vector<PendingMove> getPendingMoves(bool batched = false) override;
    bool together(const std::function<void()>& writes, bool batched = false) override {
        return journal_->together(writes, batched);
    }

private:
    std::shared_ptr<CloudDatabase> journal_;
};

} // namespace utils
