#pragma once

#include "common/ui/components/Component.h"

#include <cstdint>
#include <memory>

namespace rightmenu::components {

// A dark pill with a grey knob that slides right when on. A click animates the knob for half a second, then
// flips `selected` and raises TOGGLED; assigning `selected` places the knob at once and raises nothing. Leaving
// the stage ends click handling for good.
class ToggleSwitch : public ::common::ui::components::Component {
    PLATFORM_CLASS(ToggleSwitch)

    static constexpr const char* TOGGLED = "ToggleSwitch.toggled";
    static constexpr std::uint32_t BG_COLOR = 0x424345;
    static constexpr std::uint32_t BORDER_COLOR = 0x9E9D9D;
    static constexpr std::uint32_t SWITCH_COLOR = 0xD8D8D8;
    static constexpr double SWITCH_SIZE = 16;
    static constexpr double SWITCH_ANIMATION_TIME = 0.5;

    static std::shared_ptr<ToggleSwitch> create(double width = 20, double height = 10);

    bool get_selected() const { return _selected; }
    // Also stops a running click animation without completing it, so the state assigned stands.
    bool set_selected(bool value);
    void redraw();
    void dispose();

protected:
    ToggleSwitch(double width, double height) : Component(width, height) {}
    void init();

private:
    void onMouseEvent();
    void placeKnob(bool on);

    std::shared_ptr<platform::Sprite> _toggleBg;
    std::shared_ptr<platform::Sprite> _toggleShape;
    bool _selected = false;
};

} // namespace rightmenu::components
