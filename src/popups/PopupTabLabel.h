#pragma once

#include "common/ui/IconLabel.h"

#include <optional>
#include <string>

namespace popups {

// A tab's caption: the title, then an optional small icon after it.
class PopupTabLabel : public common::ui::IconLabel {
    PLATFORM_CLASS(PopupTabLabel)

    static std::shared_ptr<PopupTabLabel> create(const std::string& title, const std::optional<std::string>& icon,
                                                 const platform::TextFormat& format, Size width, Size height,
                                                 std::uint32_t backgroundColor = 0, bool html = false);

protected:
    PopupTabLabel() = default;
};

} // namespace popups
