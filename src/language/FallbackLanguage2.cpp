/*
 * Builds the English language record from the compiled-in `kEnglishRows`, in the same shape as a
 * record from the service, and recognises such a record later by its flag address.
 */
#include "language/FallbackLanguage2.h"

#include "language/EnglishCatalogue.h"

#include <ctime>

namespace language {
namespace {

std::string localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // A four-digit year gives 19 characters plus the terminator, so 32 bytes are enough.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace

std::vector<LanguageRecord> FallbackLanguage2::getEN() {
    platform::Json translations = platform::Json::array();
    for (const auto& row : generated::kEnglishRows) {
        translations.push_back({{"Value", row.value}, {"Key", row.key}, {"Description", row.description}});
    }
    LanguageRecord record = {{"Translations", std::move(translations)},
                             {"FlagURL", FLAG_URL},
                             {"IsDeleted", false},
                             {"LastUpdatedOn", localTimeNow()},
                             {"Id", "1"},
                             {"Code", "EN"},
                             {"Name", "English"},
                             {"IsDefault", true}};
    return {std::move(record)};
}

bool FallbackLanguage2::isBuiltIn(const LanguageRecord& record) {
    return platform::member(record, "FlagURL") == FLAG_URL;
}

} // namespace language
