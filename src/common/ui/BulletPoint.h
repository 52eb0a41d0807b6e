#pragma once

#include "common/ui/IconLabel.h"

namespace common::ui {

// One line of a bulleted list: a small blue dot left of the text.
class BulletPoint : public IconLabel {
    PLATFORM_CLASS(BulletPoint)

    static std::shared_ptr<BulletPoint> create(const std::string& caption, Label::Format format, int width,
                                               int height, std::uint32_t backgroundColor = 0, bool html = false);
    // The language's font, 15 px dark grey, letter spacing 0.5, bullet flag on; throws "Default font not set in
    // map" when the font table has neither the language nor the default entry.
    static platform::TextFormat getTextFormat();

protected:
    BulletPoint() = default;
};

} // namespace common::ui
