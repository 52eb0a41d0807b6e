#pragma once

#include "common/ui/Label.h"

namespace common::ui {

// A caption whose text can change without refitting the field's height; top-aligned by default.
class IconToggleLabel : public Label {
    PLATFORM_CLASS(IconToggleLabel)

    static std::shared_ptr<IconToggleLabel> create(const std::string& caption = {}, Format format = {},
                                                   Size width = {}, Size height = {},
                                                   std::uint32_t backgroundColor = 0, bool html = false,
                                                   Word horizontalAlignment = "left", Word verticalAlignment = "top");
    std::string set_caption(const std::string& caption) override;

protected:
    IconToggleLabel() = default;
};

} // namespace common::ui
