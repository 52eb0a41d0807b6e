#pragma once

#include "common/ui/Label.h"

namespace common::ui {

// A label that is one mouse target with the hand cursor.
class LabelButton : public Label {
    PLATFORM_CLASS(LabelButton)

    static std::shared_ptr<LabelButton> create(const std::string& caption, Format format = {}, Size width = {},
                                               Size height = {}, std::uint32_t backgroundColor = 0,
                                               bool html = false, Word horizontalAlignment = "left",
                                               Word verticalAlignment = "middle");

protected:
    LabelButton() = default;
};

} // namespace common::ui
