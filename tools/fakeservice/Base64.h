#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fake {

std::string base64Encode(std::string_view bytes);
// Strict: only the standard alphabet, length a multiple of four, padding only at the end.
std::optional<std::string> base64DecodeStrict(std::string_view text);

} // namespace fake
