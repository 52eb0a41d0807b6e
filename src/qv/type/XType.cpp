/*
 * Wraps platform and text utilities in one set of static helpers, makes objects by registered
 * class name and turns flat lists into dictionaries. A failed number parse comes back as a
 * fallback value, not as an error.
 */
#include "qv/type/XType.h"

#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "qv/task/XTask.h"
#include "utils/StringUtil.h"
#include "utils/TextScan.h"

#include <cmath>

namespace qv::type {
namespace {

// The classes that can be made by name.
const std::map<std::string, XType::Factory>& registry() {
    static const std::map<std::string, XType::Factory> classes = {
        {"qv.task.XTask", [] { return std::any(std::make_shared<task::XTask>()); }},
    };
    return classes;
}

} // namespace

std::any XType::createInstanceByName(const std::string& name) {
    const auto it = registry().find(name);
    // any_cast must name the exact shared_ptr type that the factory stored; a pointer to a base
    // class does not match.
    return it == registry().end() ? std::any() : it->second();
}

double XType::getNowDate() {
    return platform::Clock::nowMs();
}

int32_t XType::parseInt(std::string_view text) {
    return platform::parseInt(text).value_or(0);
}

double XType::parseFloat_(std::string_view text) {
    return platform::parseFloat(text).value_or(std::nan(""));
}

std::string XType::replace(std::string_view text, std::string_view search, std::string_view replacement) {
    // The utility takes the replacement before the search text, the reverse of this method's
    // order.
    return utils::StringUtil::findAndReplaceValue(text, replacement, search);
}

std::string XType::trim(std::string_view text) {
    return std::string(utils::text::trim(text));
}

std::map<std::string, nlohmann::ordered_json> XType::array2XDict(const std::vector<nlohmann::ordered_json>& array) {
    std::map<std::string, nlohmann::ordered_json> dict;
    for (size_t i = 0; i < array.size(); i += 2) {
        const auto& key = array[i];
        // Numbers go through double, so 1 and 1.0 share a key. The boolean true becomes the text
        // true and shares its key with that string.
        const std::string text = key.is_string() ? key.get<std::string>()
                                 : key.is_number() ? platform::formatNumber(key.get<double>())
                                                   : key.dump();
        dict[text] = i + 1 < array.size() ? array[i + 1] : nlohmann::ordered_json();
    }
    return dict;
}

} // namespace qv::type
