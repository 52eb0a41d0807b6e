/*
 * Turns mouse events into a selected and a hovered flag and calls a hook after each write, where
 * subclasses change their look. A click can only select; deselecting takes a set_selected(false)
 * from outside, such as from the group that holds the button.
 */
#include "rightmenu/common/SelectableBaseButton.h"

#include "platform/Listener.h"
#include "platform/MouseEvent.h"

namespace rightmenu::common {

using platform::MouseEvent;

void SelectableBaseButton::init() {
    addEventListener(MouseEvent::MOUSE_OVER, platform::listener(this, &SelectableBaseButton::onMouseOver));
    addEventListener(MouseEvent::MOUSE_OUT, platform::listener(this, &SelectableBaseButton::onMouseOut));
    addEventListener(MouseEvent::CLICK, platform::listener(this, &SelectableBaseButton::onMouseClick));
}

bool SelectableBaseButton::set_selected(bool value) {
    _selected = value;
    // The new _selected is stored before either hook runs, so onHovered can already read it.
    // onSelected runs last and has the final say on the look.
    set_hovered(false);
    onSelected();
    return _selected;
}

bool SelectableBaseButton::set_hovered(bool value) {
    _hovered = value;
    onHovered();
    return _hovered;
}

void SelectableBaseButton::onMouseOver() {
    if (!_selected) set_hovered(true);
}

void SelectableBaseButton::onMouseOut() {
    if (!_selected) set_hovered(false);
}

// A click on a button that is already selected runs both hooks again.
void SelectableBaseButton::onMouseClick() { set_selected(true); }

void SelectableBaseButton::dispose() {
    removeEventListener(MouseEvent::MOUSE_OVER, platform::listener(this, &SelectableBaseButton::onMouseOver));
    removeEventListener(MouseEvent::MOUSE_OUT, platform::listener(this, &SelectableBaseButton::onMouseOut));
    removeEventListener(MouseEvent::CLICK, platform::listener(this, &SelectableBaseButton::onMouseClick));
}

} // namespace rightmenu::common
