#pragma once

#include "language/LanguageManager.h"

#include <vector>

namespace language {

// The built-in English language record, for when neither the web service nor the cache has one.
class FallbackLanguage2 {
public:
    static constexpr const char* FLAG_URL = "https://www.vellora.app/img/flags/24/gb.png";

    // A new list holding one new English record, its LastUpdatedOn the local time of the call. Reads nothing.
    static std::vector<LanguageRecord> getEN();
    // This record, also as a stand-in cached for a failed English download (recognised by its flag address).
    static bool isBuiltIn(const LanguageRecord& record);

    FallbackLanguage2() = delete;
};

} // namespace language
