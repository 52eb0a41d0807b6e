#include "components/editor/base/Language.h"

#include <atomic>

namespace components::editor::base {

std::function<std::string(const std::string&, const std::string&)> Language::t =
    [](const std::string& english, const std::string&) { return english; };
std::function<void(const std::string&, std::function<void()>)> Language::ll =
    [](const std::string&, std::function<void()> callback) { callback(); };
std::function<void(const std::string&)> Language::remove_ll = [](const std::string&) {};

std::string Language::instanceId(const std::string& prefix) {
    static std::atomic<unsigned long long> next{1};
    return prefix + "#" + std::to_string(next++);
}

} // namespace components::editor::base
