/*
 * Builds one bullet line by handing IconLabel's set-up a coloured circle as the icon, together
 * with the caption and its text format.
 */
#include "common/ui/BulletPoint.h"

#include "constants/Colors.h"
#include "constants/Typography.h"

namespace common::ui {

// A format passed by the caller replaces the one from getTextFormat completely; the two are not
// merged, so letter spacing and the bullet flag then come from the caller.
std::shared_ptr<BulletPoint> BulletPoint::create(const std::string& caption, Label::Format format, int width,
                                                 int height, std::uint32_t backgroundColor, bool html) {
    auto dot = Image::create("shape:circle", false, 14, 4.5);
    dot->set_color(0x03A9F4);
    std::shared_ptr<BulletPoint> bullet(new BulletPoint());
    bullet->init(dot, 0, caption, format ? format : getTextFormat(), width, height, backgroundColor, 1, 0, html,
                 "left", "middle");
    return bullet;
}

platform::TextFormat BulletPoint::getTextFormat() {
    using constants::Typography;
    const auto font = Typography::getFontForLangFromMap(Typography::FONT_NAME, Typography::LANG).getName();
    platform::TextFormat format(font, 15, constants::Colors::DARK_GREY, std::nullopt, std::nullopt, std::nullopt,
                                std::nullopt, std::nullopt, "left");
    format.letterSpacing = 0.5;
    format.bullet = true;
    return format;
}

} // namespace common::ui
