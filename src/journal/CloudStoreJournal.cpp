#include "journal/CloudStoreJournal.h"

#include <stdexcept>

namespace utils {

void CloudStoreJournal::install() {
    StoreJournal::setProvider([](const std::string& root, const std::string&) -> std::shared_ptr<StoreJournal> {
        return std::make_shared<CloudStoreJournal>(CloudDatabase::getInstance(root));
    });
}

std::vector<StoreJournal::Row> CloudStoreJournal::getCloudActions2(const std::string& path, bool batched) {
    std::vector<Row> rows;
    for (const CloudActionRecord& r : journal_->getCloudActions2(path, batched)) {
        rows.push_back({r.filePath, r.folder, r.cloudId, cloudActionToString(r.action), r.timestamp.value_or(0),
                        r.filePathMovedFrom, r.filePathMovedFromOrigin});
    }
    return rows;
}

bool CloudStoreJournal::addCloudAction2(const std::string& path, bool folder, const std::string& action,
                                        const std::optional<std::string>& movedFrom, std::int64_t timestamp,
                                        std::int64_t cloudId, bool batched) {
    FileSystemCloudAction known;
    try {
        known = stringToCloudAction(action);
    } catch (const std::runtime_error& e) {
        journal_->log("CloudDatabase::addCloudAction2(): An error occurred: " + std::string(e.what()));
        return false;
    }
    return journal_->addCloudAction2(path, folder, known, movedFrom, timestamp, cloudId, batched);
}

std::vector<StoreJournal::PendingMove> CloudStoreJournal::getPendingMoves(bool batched) {
    std::vector<PendingMove> moves;
    for (const auto& m : journal_->getPendingMoves(batched)) moves.push_back({m.id, m.from, m.to, m.folder, m.cloud});
    return moves;
}

} // namespace utils
