#pragma once

#include "platform/Json.h"

#include <string>
#include <vector>

namespace popups::help {

// One question of the service's list, the loose JSON record of the reply, read by key.
using FaqRecord = platform::Json;
using FaqList = std::vector<FaqRecord>;

// The record's value under the key as text: texts as they are, other values in their JSON form, none when absent.
inline std::string faqText(const FaqRecord& record, const char* key) {
    if (!record.is_object()) return {};
    const auto it = record.find(key);
    if (it == record.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : platform::writeJson(*it);
}

} // namespace popups::help
