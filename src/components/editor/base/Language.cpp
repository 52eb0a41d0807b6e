/*
 * Forwards translation calls from pitch objects to the language manager through replaceable
 * function objects, and hands out ids for label registrations.
 */
#include "components/editor/base/Language.h"

#include "language/LanguageManager.h"

namespace components::editor::base {

std::function<std::string(const std::string&, const std::string&)> Language::t =
    [](const std::string& english, const std::string& key) { return language::LanguageManager::t(english, key); };
std::function<void(const std::string&, std::function<void()>)> Language::ll =
    [](const std::string& id, std::function<void()> callback) {
        // The manager takes the callback first and the id last, the reverse of this seam.
        language::LanguageManager::ll(std::move(callback), true, id);
    };
std::function<void(const std::string&)> Language::remove_ll = [](const std::string& id) {
    language::LanguageManager::remove_ll(id);
};

std::string Language::instanceId(const std::string& prefix) {
    // One counter serves all prefixes, so ids stay distinct: "A#1" may be followed by "B#2".
    static unsigned long long next = 1;
    return prefix + "#" + std::to_string(next++);
}

} // namespace components::editor::base
