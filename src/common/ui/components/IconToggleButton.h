#pragma once

#include "common/ui/Box.h"
#include "common/ui/IconToggleLabel.h"

#include <optional>
#include <string>

namespace common::ui::components {

// An icon with a caption that flips between two texts on each click and reports it with a bubbling
// "toggle_icon_button_click" carrying the button's id. A disabled button drops clicks.
class IconToggleButton : public Box {
    PLATFORM_CLASS(IconToggleButton)

    // The fourth argument is kept for callers and not used.
    static std::shared_ptr<IconToggleButton> create(const std::string& assetId, const std::string& caption,
                                                    const std::string& toggledCaption, bool unused = false,
                                                    std::optional<std::string> buttonId = {}, bool enabled = true);

    bool set_disabled(bool value);
    bool set_toggle(bool value);
    void onIconButtonClick();

    std::string caption;
    std::string toggledCaption;
    std::shared_ptr<IconToggleLabel> label;
    std::string buttonId;
    bool disabled = false;
    bool toggle = false;

protected:
    IconToggleButton() = default;
};

} // namespace common::ui::components
