#pragma once

// One fuzz input as text-field markup: read, checked for runs that cover the text in order, written back as
// markup and read again, which must give the same text. Shared by the libFuzzer target and the replay test.

#include "Check.h"
#include "platform/HtmlText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace html_fuzz {

inline void checkRuns(const platform::html::Parsed& parsed) {
    std::size_t at = 0;
    for (const auto& run : parsed.runs) {
        FUZZ_CHECK(run.begin == at && run.end > run.begin);
        at = run.end;
    }
    FUZZ_CHECK(at == parsed.text.size());
}

inline void readMarkup(const std::uint8_t* data, std::size_t size) {
    platform::TextFormat base;
    base.size = 12;
    base.color = 0x000000;
    const auto parsed = platform::html::parse(std::string_view(reinterpret_cast<const char*>(data), size), base);
    checkRuns(parsed);
    const auto again = platform::html::parse(platform::html::write(parsed.text, parsed.runs, base), base);
    checkRuns(again);
    // Line breaks are written as paragraph marks, so a carriage return comes back as a line feed.
    if (parsed.text.find('\r') == std::string::npos) FUZZ_CHECK(again.text == parsed.text);
}

} // namespace html_fuzz
