#pragma once

#include "common/ui/Box.h"
#include "platform/TextFormat.h"

#include <optional>

namespace popups::settings {

// The frame of every settings page: a box without a background of its own; each page's setup sets its own
// alignment and paddings once it stands in its tab.
class SettingsBox : public common::ui::Box {
    PLATFORM_CLASS(SettingsBox)

    static constexpr double HEADING_SIZE = 27;

    static std::shared_ptr<SettingsBox> create(std::shared_ptr<platform::DisplayObject> content, Size width,
                                               Size height, std::uint32_t backgroundColor = 0,
                                               Word horizontalAlignment = "center", Word verticalAlignment = "middle");

    // A new format on every call: the current language's regular font, 27 px, black, bold; nothing else set.
    static platform::TextFormat getHeadingTextFormat();
    // The current language's regular font at the size, black; bold only when given, nothing else set.
    static platform::TextFormat getPageTextFormat(double size, std::optional<bool> bold = std::nullopt);

protected:
    SettingsBox() = default;
    void init(std::shared_ptr<platform::DisplayObject> content, Size width, Size height,
              std::uint32_t backgroundColor = 0, Word horizontalAlignment = "center",
              Word verticalAlignment = "middle");
};

} // namespace popups::settings
