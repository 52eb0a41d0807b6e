#pragma once

#include "language/LanguageManager.h"
#include "store/Store.h"
#include "support/TempHome.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>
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

// The long German catalogue of the fixtures (a German text for every key the screens ask for), as key → text pairs:
// the screens are judged with it for texts that do not fit.
inline const std::vector<std::pair<std::string, std::string>>& germanCatalogue() {
    static const auto pairs = [] {
        std::ifstream in(std::string(VELLORA_FIXTURES_DIR) + "/lang/german.json");
        if (!in) throw std::runtime_error("tests/fixtures/lang/german.json is missing");
        std::vector<std::pair<std::string, std::string>> out;
        const auto texts = nlohmann::ordered_json::parse(in);
        for (auto it = texts.begin(); it != texts.end(); ++it) out.emplace_back(it.key(), it.value().get<std::string>());
        return out;
    }();
    return pairs;
}

} // namespace uitest
