#pragma once

#include "platform/TextFormat.h"

#include <cstdint>

namespace popups::help {

// The look shared by the help pages. Every format is new per call and takes the current language's regular font;
// attributes not listed stay unset so that the text field's own value applies.
class HelpStyle {
public:
    static constexpr std::uint32_t COLOR_GRAY = 0x979797;
    static constexpr std::uint32_t COLOR_DARK_GRAY = 0x717171;
    static constexpr double HEADER_HEIGHT = 28;
    static constexpr double MESSAGE_HEADER_HEIGHT = 25;
    static constexpr double MESSAGE_FOTTER_HEIGHT = 64;
    static constexpr double MESSAGE_POPUP_WIDTH = 518;
    static constexpr double MESSAGE_POPUP_HEIGHT = 553;
    static constexpr double MESSAGE_LABEL_HEIGHT = 19;
    static constexpr double MESSAGE_INPUT_WIDTH = 458;
    static constexpr double MESSAGE_INPUT_HEIGHT = 90;
    static constexpr double MESSAGE_BUTTON_WIDTH = 94;
    static constexpr double HELP_WIDTH = 855;
    static constexpr double FAQ_WIDTH = 555;
    static constexpr std::uint32_t MESSAGE_INFO_ERROR = 0x8D0000;

    static platform::TextFormat helpHeader();
    static platform::TextFormat subHeader();
    static platform::TextFormat mainFormat();
    static platform::TextFormat noteFormat();
    static platform::TextFormat messageHeader();
    static platform::TextFormat messageLabel();
    static platform::TextFormat messageInformation();
    static platform::TextFormat helpWhiteButton();
    static platform::TextFormat helpButton(std::uint32_t color = 0xFFFFFF);
};

} // namespace popups::help
