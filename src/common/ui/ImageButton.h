#pragma once

#include "common/ui/Image.h"

namespace common::ui {

// An image box that is one mouse target with the hand cursor; owners add their own click listeners.
class ImageButton : public Image {
    PLATFORM_CLASS(ImageButton)

    static std::shared_ptr<ImageButton> create(const std::string& name, bool scaleImage = false, Size width = {},
                                               Size height = {}, std::uint32_t backgroundColor = 0,
                                               Word horizontalAlignment = "center",
                                               Word verticalAlignment = "middle");

protected:
    ImageButton() = default;
};

} // namespace common::ui
