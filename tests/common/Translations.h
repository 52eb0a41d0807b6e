#pragma once

#include "language/LanguageManager.h"
#include "store/Store.h"
#include "support/TempHome.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace uitest {

// Makes a language with the given key → text pairs current for the scope, in a temporary library folder.
class Translations {
public:
    Translations(const std::string& code, const std::vector<std::pair<std::string, std::string>>& texts) {
        language::LanguageManager::resetForTests();
        auto entries = nlohmann::ordered_json::array();
        for (const auto& [key, value] : texts) entries.push_back({{"Key", key}, {"Value", value}});
        store::Store::get_instance()->put(language::LanguageManager::LANGUAGES_KEY,
                                          nlohmann::ordered_json::array({{{"Id", 1}, {"Code", code}, {"Translations", entries}}}));
        auto manager = language::LanguageManager::getInstance();
        manager->loadFallback();
        manager->loadMessages(code);
    }
    ~Translations() {
        store::Store::get_instance()->remove(language::LanguageManager::LANGUAGES_KEY);
        language::LanguageManager::resetForTests();
    }
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

private:
    testsupport::TempHome home_;
};

} // namespace uitest
