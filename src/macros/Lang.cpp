/*
 * Passes the program's translation calls on to the language manager and, separately, reads the
 * English texts of a catalogue file into lookup tables. `t` only adds the fixed position and the
 * call site. `loadLang` parses the file, finds the "EN" record and indexes its entries by text and
 * by key; the helpers throw on bad input, and `loadLang` alone turns that into a trace and an
 * exit.
 */
#include "macros/Lang.h"

#include "language/LanguageManager.h"
#include "utils/Trace.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace macros {
namespace {

using platform::Json;

std::string catalogPath() {
    std::string dir = std::filesystem::current_path().string();
    // Avoids a doubled separator: "/work" gives "/work/language.json" and "/" gives
    // "/language.json".
    if (!dir.ends_with('/') && !dir.ends_with('\\')) dir += '/';
    return dir + "language.json";
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("Cannot read " + path);
    return text.str();
}

// Numbers in their decimal form, as the catalogue's keys and values may come.
std::string textForm(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    return platform::asString(value).value_or("null");
}

const Json* englishRecord(const Json& records) {
    if (!records.is_array()) throw std::runtime_error("The catalogue is not a list of languages");
    for (const Json& record : records) {
        // Only records up to the first "EN" one are examined, so a null after it goes unnoticed.
        if (record.is_null()) throw std::runtime_error("A language record is null");
        if (platform::member(record, "Code") == "EN") return &record;
    }
    return nullptr;
}

void index(const Json& translations) {
    if (!translations.is_array()) throw std::runtime_error("The English record has no Translations list");
    for (const Json& entry : translations) {
        if (entry.is_null()) throw std::runtime_error("A translation entry is null");
        const std::string value = textForm(platform::member(entry, "Value"));
        const std::string key = textForm(platform::member(entry, "Key"));
        // One text may have several keys, while a key has one text. "Cancel" under 73 and 80 gives
        // `strings["Cancel"]` both keys; a repeated key keeps its last text in `keys`. Nothing is
        // cleared first, so a second load appends to the lists again.
        Lang::strings[value].push_back(key);
        Lang::keys[key] = value;
    }
}

} // namespace

std::optional<Json> Lang::languages;
std::map<std::string, std::vector<std::string>> Lang::strings;
std::map<std::string, std::string> Lang::keys;
std::vector<std::string> Lang::found;

std::string Lang::t(const std::string& text, const char* key, CallSite site) {
    // A null key becomes an empty optional, for which the manager returns the text without a
    // lookup.
    return language::LanguageManager::t(
        text, key ? std::optional<std::string_view>(key) : std::nullopt, std::nullopt,
        utils::PositionRecord{FILE_NAME, LINE_NUMBER, site.className, site.methodName});
}

void Lang::loadLang() {
    try {
        const Json parsed = platform::parseJson(readWhole(catalogPath()));
        languages = parsed.is_array() ? std::optional<Json>(parsed) : std::nullopt;
        const Json* english = englishRecord(parsed);
        // A list without an English record is not an error: `languages` is set and the tables stay
        // untouched.
        if (!english) return;
        // `english` points into `parsed`, which must therefore live until the indexing is done.
        index(platform::member(*english, "Translations"));
    } catch (const std::exception& error) {
        utils::trace({FILE_NAME, 100, "macros.Lang", "loadLang"}, error.what());
        std::exit(1);
    }
}

} // namespace macros
