#pragma once

#include "platform/Json.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace macros {

// The class and method in whose source a translation call is written ("popups.Alert", "new").
struct CallSite {
    const char* className;
    const char* methodName;
};

// The form in which every call site writes a user-visible text: its English wording and the key fixed for that
// call site as decimal text, or no key for texts built at run time. Keys are constants at the call site:
//     macros::Lang::t("Cancel", "73", {"popups.Alert", "new"})
//     macros::Lang::t(errorText, {"api.API", "getErrorMessages"})
// Every such call names this file and line 205 as its position.
class Lang {
public:
    static constexpr const char* FILE_NAME = "src/macros/Lang.cpp";
    static constexpr int LINE_NUMBER = 205;

    static std::string t(const std::string& text, const char* key, CallSite site);
    static std::string t(const std::string& text, CallSite site) { return t(text, nullptr, site); }

    // Reads "language.json" from the working directory into the tables below; any failure is traced and ends
    // the process with status 1. A build-time reader: the running program never calls it.
    static void loadLang();

    static std::optional<platform::Json> languages;
    static std::map<std::string, std::vector<std::string>> strings;
    static std::map<std::string, std::string> keys;
    static std::vector<std::string> found;

    Lang() = delete;
};

} // namespace macros
