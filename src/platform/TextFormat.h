#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Paragraph alignment by number, as style tables give it; TextFormat::align holds its name.
enum class TextFormatAlign { CENTER = 0, END = 1, JUSTIFY = 2, LEFT = 3, RIGHT = 4, START = 5 };

constexpr const char* alignName(TextFormatAlign align) {
    constexpr const char* names[] = {"center", "end", "justify", "left", "right", "start"};
    return names[static_cast<int>(align)];
}

// Character and paragraph attributes; every one is optional (unset is not 0). Sizes and spacing in pixels.
struct TextFormat {
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::string> url;
    std::optional<std::string> target;
    // "left", "center", "right", "justify", "start" (= left), "end" (= right).
    std::optional<std::string> align;
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    std::optional<double> indent;
    std::optional<double> leading; // may be negative
    std::optional<double> letterSpacing;
    std::optional<bool> bullet;    // stored, not drawn

    TextFormat() = default;
    TextFormat(std::optional<std::string> font, std::optional<double> size = {}, std::optional<uint32_t> color = {},
               std::optional<bool> bold = {}, std::optional<bool> italic = {}, std::optional<bool> underline = {},
               std::optional<std::string> url = {}, std::optional<std::string> target = {},
               std::optional<std::string> align = {}, std::optional<double> leftMargin = {},
               std::optional<double> rightMargin = {}, std::optional<double> indent = {},
               std::optional<double> leading = {})
        : font(std::move(font)), size(size), color(color), bold(bold), italic(italic), underline(underline),
          url(std::move(url)), target(std::move(target)), align(std::move(align)), leftMargin(leftMargin),
          rightMargin(rightMargin), indent(indent), leading(leading) {}

    // Takes every attribute `other` sets.
    void merge(const TextFormat& other);
    // Keeps only the attributes set to the same value in both.
    void intersect(const TextFormat& other);

    bool operator==(const TextFormat&) const = default;
};

} // namespace platform
