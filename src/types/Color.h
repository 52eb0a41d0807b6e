#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace types {

// An RGB colour 0xRRGGBB as drill files hold it.
struct Color {
    // The integer reading: decimal or "0x" hexadecimal; a text without a number is black.
    static Color fromString(std::string_view text);
    // "0x" and at least six lower-case hex digits of the colour taken as unsigned.
    static std::string toString(Color color);

    bool operator==(const Color&) const = default;

    std::int32_t value = 0;
};

} // namespace types
