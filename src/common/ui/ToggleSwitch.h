#pragma once

#include "common/ui/components/Component.h"
#include "platform/Graphics.h"

#include <cstdint>
#include <memory>

namespace common::ui {

// An on/off switch: a click slides the knob for half a second, then inverts the state and raises TOGGLED;
// `set_selected` switches at once and raises nothing.
class ToggleSwitch : public components::Component {
    PLATFORM_CLASS(ToggleSwitch)

    static constexpr const char* TOGGLED = "ToggleSwitch.toggled";
    static constexpr std::uint32_t BG_COLOR = 0x4BA6EE;
    static constexpr double BG_SIZE = 16;
    static constexpr double BG_SCALE = 0.5;
    static constexpr std::uint32_t OFF_COLOR = 0xE5E4E4;
    static constexpr std::uint32_t SWITCH_COLOR = 0xFFFFFF;
    static constexpr double SWITCH_SIZE = 16;
    static constexpr double SWITCH_OFFSET = 0.7;
    static constexpr double SWITCH_ANIMATION_TIME = 0.5;

    static std::shared_ptr<ToggleSwitch> create(double width = 20, double height = 10);

    bool get_selected() const { return _selected; }
    // Also stops a running click animation without completing it, so the state set here stays.
    bool set_selected(bool value);
    void redraw();
    static void drawToggleEllipse(platform::Graphics& g, std::uint32_t color, double length, double ratio);
    void onMouseEvent();
    void dispose();

    std::shared_ptr<platform::Sprite> _toggleBgBorder;
    std::shared_ptr<platform::Sprite> _toggleBgInner;
    std::shared_ptr<platform::Sprite> _toggleShape;
    bool _selected = false;

protected:
    ToggleSwitch(double width, double height) : Component(width, height) {}
};

} // namespace common::ui
