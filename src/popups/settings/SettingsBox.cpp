/*
 * Gives the settings pages their common box and their text formats. Pages pass through init for
 * the box, then call the static format methods while building their labels.
 */
#include "popups/settings/SettingsBox.h"

#include "constants/Typography.h"

namespace popups::settings {

std::shared_ptr<SettingsBox> SettingsBox::create(std::shared_ptr<platform::DisplayObject> content, Size width,
                                                 Size height, std::uint32_t backgroundColor,
                                                 Word horizontalAlignment, Word verticalAlignment) {
    std::shared_ptr<SettingsBox> box(new SettingsBox());
    box->init(std::move(content), width, height, backgroundColor, std::move(horizontalAlignment),
              std::move(verticalAlignment));
    return box;
}

void SettingsBox::init(std::shared_ptr<platform::DisplayObject> content, Size width, Size height,
                       std::uint32_t backgroundColor, Word horizontalAlignment, Word verticalAlignment) {
    // The fixed 1, 0, 0 are the same for every settings box; callers can vary only the colour, the
    // size and the alignment.
    Box::init(std::move(content), width, height, backgroundColor, 1, 0, 0, std::move(horizontalAlignment),
              std::move(verticalAlignment));
}

platform::TextFormat SettingsBox::getHeadingTextFormat() { return getPageTextFormat(HEADING_SIZE, true); }

platform::TextFormat SettingsBox::getPageTextFormat(double size, std::optional<bool> bold) {
    using constants::Typography;
    platform::TextFormat format;
    // The font is looked up on each call, so a format made after a language switch gets the new
    // language's font, while one already handed out keeps its old one.
    format.font = Typography::getFontForLangFromMap(Typography::FONT_NAME, Typography::LANG).getName();
    format.size = size;
    format.color = 0x000000;
    // Left unset, bold stays nullopt, which is not the same as false: the format then says nothing
    // about weight.
    format.bold = bold;
    return format;
}

} // namespace popups::settings
