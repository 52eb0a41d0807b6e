#pragma once

#include "language/LanguageManager.h"

#include <map>
#include <memory>
#include <string>

namespace language {

// One load of the language list: the texts that are current in the cache are taken from it, the others fetched
// (all in flight together). Ends with exactly one LE_LANGUAGES_LOADED on the catalogue.
class LanguageListLoad : public std::enable_shared_from_this<LanguageListLoad> {
public:
    static void start(std::shared_ptr<LanguageManager> manager);

    // Ids: numbers by value and texts character by character; numeric texts go by value beside numbers.
    static void sortById(std::vector<LanguageRecord>& records);
    // A cached copy is current unless its LastUpdatedOn is earlier than the listed one; a missing value is current.
    static bool isCurrent(const LanguageRecord& cached, const LanguageRecord& listed);

    explicit LanguageListLoad(std::shared_ptr<LanguageManager> manager) : _manager(std::move(manager)) {}

private:
    void onList(const platform::Json& reply);
    void listFailed();
    void fetch(const LanguageRecord& listed);
    void fetchFailed(const LanguageRecord& listed);
    void ready(const LanguageRecord& record);
    void maybeComplete();

    std::shared_ptr<LanguageManager> _manager;
    std::map<std::string, LanguageRecord> _cached;
    std::size_t _total = 0;
    std::size_t _finished = 0;
    bool _changed = false;
    bool _completed = false;
};

} // namespace language
