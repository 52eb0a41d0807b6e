#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace popups::settings {

// One language offered on the language page: the catalogue record's "Code" and its own "Name", as given (a field
// the record lacks stays empty).
struct LanguageEntry {
    std::optional<std::string> code;
    std::optional<std::string> label;

    bool operator==(const LanguageEntry&) const = default;
};

// The list keeps its rows' data as JSON: {"code", "label"}, null for a missing field.
inline nlohmann::ordered_json toJson(const LanguageEntry& entry) {
    nlohmann::ordered_json json;
    json["code"] = entry.code ? nlohmann::ordered_json(*entry.code) : nlohmann::ordered_json();
    json["label"] = entry.label ? nlohmann::ordered_json(*entry.label) : nlohmann::ordered_json();
    return json;
}

inline LanguageEntry languageEntryFromJson(const nlohmann::ordered_json& json) {
    const auto text = [&json](const char* key) -> std::optional<std::string> {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    return {text("code"), text("label")};
}

inline nlohmann::ordered_json toJson(const std::vector<LanguageEntry>& entries) {
    auto array = nlohmann::ordered_json::array();
    for (const auto& entry : entries) array.push_back(toJson(entry));
    return array;
}

} // namespace popups::settings
