#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class BitmapData;
}

namespace utils {

// Base64 with the standard alphabet and "=" padding, on one line.
class Base64 {
public:
    static std::string encodeByteArray(std::span<const uint8_t> bytes);
    // White space trimmed, then one leading double quote and the white space after it dropped.
    static std::string_view prepareString(std::string_view text);
    // Decoding stops quietly at the first character outside the alphabet (padding is optional); an absent text, or
    // one that decodes to fewer than 5 bytes, gives nothing.
    static std::optional<std::vector<uint8_t>> decodeToByteArray(std::optional<std::string_view> text);
    // The decoded bytes as a bitmap when they are a PNG or JPEG image within the limits for outside data
    // (4096 x 4096, 2^24 pixels); null otherwise.
    static std::shared_ptr<platform::BitmapData> decodeToBitmapData(std::optional<std::string_view> text);
};

} // namespace utils
