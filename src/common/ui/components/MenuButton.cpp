/*
 * Puts a library movie clip into a box and turns mouse events into MenuButtonEvents. create fills
 * the box first, then sets the id and the toggle flag, and ends with set_disabled, which registers
 * the mouse handlers. Each handler goes through report, and a click settles the toggled state
 * before it is reported.
 */
#include "common/ui/components/MenuButton.h"

#include "common/ui/events/MenuButtonEvent.h"
#include "constants/AssetLibrary.h"
#include "constants/PitchObjects.h"
#include "platform/Filters.h"
#include "platform/MouseEvent.h"
#include "platform/MovieClip.h"

namespace common::ui::components {

using events::MenuButtonEvent;

std::shared_ptr<MenuButton> MenuButton::create(double width, double height, const std::string& id,
                                               const std::string& assetId, bool disabled, bool toggleAble) {
    std::shared_ptr<MenuButton> button(new MenuButton());
    button->init(constants::AssetLibrary::getMovieClip(assetId), width, height, 0, 1, 0, 0, {}, {});
    button->_id = id;
    button->_toggleAble = toggleAble;
    button->set_disabled(disabled);
    return button;
}

bool MenuButton::set_toggled(bool value) {
    const auto& glow = constants::PitchObjects::SELECTED_ATTRIBUTES;
    // The filter stays in place when toggled off; only its alpha drops from 1 to 0, which hides
    // the glow.
    setFilters({std::make_shared<platform::GlowFilter>(glow.color, value ? 1 : 0, glow.blur, glow.blur, glow.glow)});
    toggled_ = value;
    return value;
}

bool MenuButton::set_disabled(bool value) {
    if (get_content()) get_content()->setAlpha(value ? 0.5 : 1);
    // Button mode is also the stored state: get_disabled reads it back, so changing it elsewhere
    // changes what the button reports as disabled.
    setButtonMode(!value);
    using platform::MouseEvent;
    // The same list serves both directions, so an event added here is also removed on disabling.
    const std::pair<const char*, platform::Listener> handlers[] = {
        {MouseEvent::CLICK, platform::listener(this, &MenuButton::onClick)},
        {MouseEvent::MOUSE_DOWN, platform::listener(this, &MenuButton::onDown)},
        {MouseEvent::MOUSE_UP, platform::listener(this, &MenuButton::onUp)},
        {MouseEvent::MOUSE_OUT, platform::listener(this, &MenuButton::onOut)},
        {MouseEvent::RELEASE_OUTSIDE, platform::listener(this, &MenuButton::onReleaseOutside)},
        {MouseEvent::ROLL_OUT, platform::listener(this, &MenuButton::onRollOut)},
    };
    for (const auto& [type, handler] : handlers) {
        if (value) removeEventListener(type, handler);
        else addEventListener(type, handler);
    }
    return value;
}

void MenuButton::report(const char* type, bool toggled) {
    dispatchEvent(MenuButtonEvent(type, _id, toggled));
}

void MenuButton::onClick() {
    // The flip comes first, so the event carries the new state: a click on an untoggled button
    // reports true.
    if (_toggleAble) set_toggled(!toggled_);
    report(MenuButtonEvent::CLICK, toggled_);
}

void MenuButton::onDown() { report(MenuButtonEvent::MOUSE_DOWN); }
void MenuButton::onUp() { report(MenuButtonEvent::MOUSE_UP); }
void MenuButton::onOut() { report(MenuButtonEvent::MOUSE_OUT); }
void MenuButton::onReleaseOutside() { report(MenuButtonEvent::RELEASE_OUTSIDE); }
void MenuButton::onRollOut() { report(MenuButtonEvent::ROLL_OUT); }

} // namespace common::ui::components
