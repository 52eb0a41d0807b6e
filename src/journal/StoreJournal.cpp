#include "journal/StoreJournal.h"

#include <mutex>

namespace utils {
namespace {

// Stands in while no journal is plugged in: it knows no rows and records nothing.
class NoJournal : public StoreJournal {
public:
    void batchLock() override { mutex_.lock(); }
    void batchUnlock() override { mutex_.unlock(); }
    std::vector<Row> getCloudActions2(const std::string&, bool) override { return {}; }
    bool addCloudAction2(const std::string&, bool, const std::string&, const std::optional<std::string>&,
                         std::int64_t, std::int64_t, bool) override {
        return false;
    }
    bool moveCloudFolderSubItemsAction2(const std::string&, const std::string&, bool) override { return false; }
    bool removeCloudAction2(const std::string&, bool, bool) override { return false; }
    bool setCloudActionMovedFromOrigin2(const std::string&, const std::optional<std::string>&,
                                        const std::optional<std::string>&, bool) override {
        return false;
    }
    std::optional<std::string> getFileByCloudId(bool, std::int64_t, bool) override { return std::nullopt; }
    bool holdsBelow(const std::string&, bool) override { return false; }

private:
    std::recursive_mutex mutex_;
};

std::mutex providerMutex;
StoreJournal::Provider& provider() {
    static StoreJournal::Provider current;
    return current;
}

} // namespace

std::optional<StoreJournal::Row> StoreJournal::lastRow(const std::string& path, bool batched) {
    auto rows = getCloudActions2(path, batched);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.back());
}

std::shared_ptr<StoreJournal> StoreJournal::forRoot(const std::string& root, const std::string& baseFolder) {
    Provider current;
    {
        std::lock_guard lock(providerMutex);
        current = provider();
    }
    auto journal = current ? current(root, baseFolder) : nullptr;
    return journal ? journal : std::make_shared<NoJournal>();
}

void StoreJournal::setProvider(Provider next) {
    std::lock_guard lock(providerMutex);
    provider() = std::move(next);
}

} // namespace utils
