#pragma once

#include "common/ui/Box.h"

#include <functional>
#include <optional>
#include <string>

namespace common::ui::components {

// A bitmap as a button: calls its handler, or without one raises the bubbling "image_button_click" with its id.
// A disabled one is dimmed and ignores clicks.
class ImageButton : public Box {
    PLATFORM_CLASS(ImageButton)

    static std::shared_ptr<ImageButton> create(const std::string& imageSrc, std::function<void()> clickHandler = {},
                                               std::optional<std::string> imageButtonId = {}, bool enabled = true);

    bool set_disabled(bool value);
    void onImageButtonClick();

    std::string imageButtonId;
    bool disabled = false;

protected:
    ImageButton() = default;

private:
    std::function<void()> clickHandler_;
};

} // namespace common::ui::components
