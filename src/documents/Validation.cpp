// Checks e-mail addresses against one precompiled PCRE2 pattern and turns typed text into usable
// file names or single lines. Text is handled as UTF-8 by whole characters, while name length is
// counted in UTF-16 units. The code unit width must be defined before pcre2.h is included, as it
// selects the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "documents/Validation.h"

#include "utils/StringUtil.h"
#include "utils/TextScan.h"

#include <pcre2.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace utils {
namespace {

constexpr std::string_view emailPattern =
    R"RE((?:[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*|"(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21\x23-\x5b\x5d-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])*")@(?:(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?|\[(?:(?:(2(5[0-5]|[0-4][0-9])|1[0-9][0-9]|[1-9]?[0-9]))\.){3}(?:(2(5[0-5]|[0-4][0-9])|1[0-9][0-9]|[1-9]?[0-9])|[a-z0-9-]*[a-z0-9]:(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21-\x5a\x53-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])+)\]))RE";

using Code = std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)>;

Code compileEmailRegEx() {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(emailPattern.data()), emailPattern.size(),
                                     PCRE2_UTF | PCRE2_CASELESS, &error, &offset, nullptr);
    // Thrown during static initialisation, where nothing can catch it, so a broken pattern ends
    // the program at start-up.
    if (!code) throw std::logic_error("email pattern does not compile");
    return Code(code, &pcre2_code_free);
}

// Compiled once at start-up; the code is shared read-only by every thread.
const Code emailRegEx = compileEmailRegEx();

bool isDenied(std::string_view ch) {
    return Validation::denyFileSymbols.find(ch) != std::string_view::npos;
}

} // namespace

std::string Validation::get_fileNameRestrict() {
    return std::string(denyFileSymbols) + "\\";
}

std::string Validation::get_fileNameRestrictList() {
    std::string out;
    text::forEachChar(denyFileSymbols, [&](std::string_view ch) {
        if (!out.empty()) out += ' ';
        out += ch;
    });
    return out;
}

bool Validation::validateEmail(std::string_view text) {
    const std::string_view subject = text::trim(text);
    // The match data is written to by the match, so each call makes its own and only the compiled
    // pattern is shared.
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
        pcre2_match_data_create_from_pattern(emailRegEx.get(), nullptr), &pcre2_match_data_free);
    // Both anchors make the pattern cover the whole subject. Negative results include errors such
    // as malformed UTF-8, which therefore count as no address.
    return pcre2_match(emailRegEx.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
                       PCRE2_ANCHORED | PCRE2_ENDANCHORED, match.get(), nullptr) >= 0;
}

std::string Validation::getValidFileName(std::string_view name) {
    std::string replaced;
    text::forEachChar(name, [&](std::string_view ch) { replaced += isDenied(ch) ? std::string_view("-") : ch; });
    const std::string_view trimmed = text::trim(replaced);
    size_t cut = 0;
    int units = 0;
    while (cut < trimmed.size()) {
        // Stops before a character that would pass the limit: after 115 units, one that takes two
        // would make 117, so the name ends at 115.
        const int u = text::utf16Units(trimmed, cut);
        if (units + u > fileNameMaxLength) break;
        units += u;
        cut += text::utf8Length(static_cast<unsigned char>(trimmed[cut]));
    }
    if (units < fileNameMaxLength && cut >= trimmed.size()) return std::string(trimmed);
    return std::string(text::trimEnd(trimmed.substr(0, cut)));
}

std::string Validation::oneLine(std::string_view text) {
    // The pair has to go first: replacing "\n" first would turn "a\r\nb" into "a\r b" and leave
    // the "\r" behind.
    return StringUtil::findAndReplaceValue(StringUtil::findAndReplaceValue(text, " ", "\r\n"), " ", "\n");
}

} // namespace utils
