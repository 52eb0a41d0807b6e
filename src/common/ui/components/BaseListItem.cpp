/*
 * Turns mouse events into hover and selected flags and reports a choice as COMPLETE. The row marks
 * itself selected before it reports; clearing the previously selected row is left to the listener.
 */
#include "common/ui/components/BaseListItem.h"

#include "platform/MouseEvent.h"

namespace common::ui::components {

std::shared_ptr<BaseListItem> BaseListItem::create(double width, double height) {
    std::shared_ptr<BaseListItem> item(new BaseListItem(width, height));
    item->init();
    return item;
}

void BaseListItem::init() {
    addEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(this, &BaseListItem::onMouseOver));
    addEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(this, &BaseListItem::onMouseOut));
    addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &BaseListItem::onMouseClick));
}

bool BaseListItem::set_selected(bool value) {
    _selected = value;
    // Goes through the virtual setter after the new state is stored, so an override that repaints
    // there sees the right selected flag. Hover is dropped on deselecting too, even with the mouse
    // still over the row.
    set_hovered(false);
    return _selected;
}

bool BaseListItem::set_hovered(bool value) {
    _hovered = value;
    return _hovered;
}

void BaseListItem::onMouseOver() {
    if (!_selected) set_hovered(true);
}

void BaseListItem::onMouseOut() {
    if (!_selected) set_hovered(false);
}

void BaseListItem::onMouseClick() {
    set_selected(true);
    dispatchEvent(platform::Event(platform::Event::COMPLETE, true));
}

// For selection from code: listeners on the row itself still hear it, but its ancestors do not.
void BaseListItem::click() {
    set_selected(true);
    dispatchEvent(platform::Event(platform::Event::COMPLETE, false));
}

void BaseListItem::dispose() {
    removeEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(this, &BaseListItem::onMouseOver));
    removeEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(this, &BaseListItem::onMouseOut));
    removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &BaseListItem::onMouseClick));
}

} // namespace common::ui::components
