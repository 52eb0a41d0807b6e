/*
 * Makes the text formats of the help pages from two helpers: one sets font, size, colour and
 * optionally bold, the other builds on it for centred text with its styles switched off.
 */
#include "popups/help/HelpStyle.h"

#include "constants/Typography.h"

#include <optional>

namespace popups::help {

namespace {

platform::TextFormat format(double size, std::uint32_t color, std::optional<bool> bold = std::nullopt) {
    platform::TextFormat f(constants::Typography::get_fontName(), size, color);
    // Without an argument bold stays unset, which differs from false: the text field's own weight
    // then shows.
    f.bold = bold;
    return f;
}

platform::TextFormat plainCentred(double size, std::uint32_t color) {
    // Explicit false values override whatever the text field has, where unset ones would let it
    // through.
    platform::TextFormat f = format(size, color, false);
    f.italic = false;
    f.underline = false;
    f.align = "center";
    return f;
}

} // namespace

platform::TextFormat HelpStyle::helpHeader() { return format(24, 0x000000, true); }
platform::TextFormat HelpStyle::subHeader() { return format(15, 0x000000, true); }
platform::TextFormat HelpStyle::mainFormat() { return format(15, COLOR_DARK_GRAY); }
platform::TextFormat HelpStyle::noteFormat() { return format(15, 0x000000); }
platform::TextFormat HelpStyle::messageHeader() { return format(21, 0x000000, true); }
platform::TextFormat HelpStyle::messageLabel() { return format(10, COLOR_DARK_GRAY); }
platform::TextFormat HelpStyle::messageInformation() { return plainCentred(15, COLOR_DARK_GRAY); }
// White is not the text colour here: the text is black, whereas helpButton() without an argument
// gives white text.
platform::TextFormat HelpStyle::helpWhiteButton() { return helpButton(0x000000); }
platform::TextFormat HelpStyle::helpButton(std::uint32_t color) { return plainCentred(13, color); }

} // namespace popups::help
