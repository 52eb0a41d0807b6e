#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rightmenu::tools {

// Horizontal alignment of the text tools; no value means left.
enum class TextAlign { LEFT, CENTER, RIGHT };

// "LEFT", "CENTER", "RIGHT".
inline std::string textAlignName(TextAlign align) {
    switch (align) {
    case TextAlign::CENTER: return "CENTER";
    case TextAlign::RIGHT: return "RIGHT";
    default: return "LEFT";
    }
}

// The value named, or none for any other text.
inline std::optional<TextAlign> textAlignNamed(std::string_view name) {
    if (name == "LEFT") return TextAlign::LEFT;
    if (name == "CENTER") return TextAlign::CENTER;
    if (name == "RIGHT") return TextAlign::RIGHT;
    return std::nullopt;
}

} // namespace rightmenu::tools
