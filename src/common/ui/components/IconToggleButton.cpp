/*
 * Sets an icon and its caption side by side in a Box and routes clicks to onIconButtonClick(),
 * which switches the state through set_toggle() and then announces it. create() is what supplies
 * the label and the captions that set_toggle() relies on.
 */
#include "common/ui/components/IconToggleButton.h"

#include "common/ui/events/ToggleIconButtonEvent.h"
#include "constants/AssetLibrary.h"
#include "constants/Typography.h"
#include "platform/MouseEvent.h"
#include "platform/MovieClip.h"

namespace common::ui::components {

std::shared_ptr<IconToggleButton> IconToggleButton::create(const std::string& assetId, const std::string& caption,
                                                           const std::string& toggledCaption, bool,
                                                           std::optional<std::string> buttonId, bool enabled) {
    std::shared_ptr<IconToggleButton> button(new IconToggleButton());
    button->init(nullptr, {}, {}, 0, 1, 0, 0, {}, {});
    button->set_disabled(!enabled);
    button->buttonId = buttonId.value_or("no_id_provided");
    auto icon = constants::AssetLibrary::getMovieClip(assetId);
    button->label = IconToggleLabel::create(caption, constants::Typography::iconButtonLabel());
    // The caption starts 10 pixels after the icon: a 24-pixel icon puts it at 34.
    button->label->setX(icon->width() + 10);
    button->label->setY(8);
    button->caption = caption;
    button->toggledCaption = toggledCaption;
    button->addChild(icon);
    button->addChild(button->label);
    button->addEventListener(platform::MouseEvent::CLICK,
                             platform::listener(button.get(), &IconToggleButton::onIconButtonClick));
    return button;
}

bool IconToggleButton::set_disabled(bool value) {
    setAlpha(value ? 0.5 : 1);
    setButtonMode(!value);
    setUseHandCursor(!value);
    disabled = value;
    return value;
}

// Dispatches no event itself, so code can set the state without it passing for a click.
bool IconToggleButton::set_toggle(bool value) {
    label->set_caption(value ? toggledCaption : caption);
    toggle = value;
    return value;
}

void IconToggleButton::onIconButtonClick() {
    if (disabled) return;
    // Switched before the dispatch, so a listener that reads toggle or the caption finds the new
    // state.
    set_toggle(!toggle);
    dispatchEvent(events::ToggleIconButtonEvent(events::ToggleIconButtonEvent::CLICK, buttonId));
}

} // namespace common::ui::components
