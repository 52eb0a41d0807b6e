/*
 * Stacks an active and an inactive look, each a background and a label, in one content sprite and
 * shows one of them at a time. A click doesn't change the look here: it passes the tab's id to the
 * popup. Titles and shapes are updated for both looks together, so they stay in step.
 */
#include "popups/PopupTabButton.h"

#include "platform/MouseEvent.h"
#include "common/ui/Ordered.h"
#include "popups/Popup.h"

#include <utility>

namespace popups {

void PopupTabButton::initTab(const std::string& id, const std::shared_ptr<Popup>& popup,
                             std::shared_ptr<PopupTabLabel> activeLabel, std::shared_ptr<PopupTabLabel> inActiveLabel) {
    _activeBg = platform::Shape::create();
    _inActiveBg = platform::Shape::create();
    _popup = popup;
    _id = id;
    _activeLabel = std::move(activeLabel);
    _inActiveLabel = std::move(inActiveLabel);
    auto content = platform::Sprite::create();
    // Must follow the labels' assignment and precede Box::init, which takes its size from the
    // drawn active background.
    drawShapes();
    content->addChild(_activeBg);
    content->addChild(_inActiveBg);
    content->addChild(_activeLabel);
    content->addChild(_inActiveLabel);
    Box::init(content, _activeBg->width() + TAB_GAP, _activeBg->height(), 0, 1, 0, 0, "right", "bottom");
    setButtonMode(true);
    addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &PopupTabButton::clickHandler));
}

// Comparing with the active label is enough, since both labels are given the same caption.
std::string PopupTabButton::set_title(const std::string& title) {
    if (title == _activeLabel->get_caption()) return title;
    _activeLabel->set_caption(title);
    _inActiveLabel->set_caption(title);
    // A title written later (a language change) gets a tab of its own width: kept at the old width it was cut,
    // or ran into the next tab.
    for (const auto& label : {_activeLabel, _inActiveLabel}) {
        const auto& caption = label->_label;
        caption->resize(caption->textField->textWidth() + 4, caption->boxHeight);
        label->reorder();
    }
    // The order matters: the shapes take the new caption's width, the box takes the shapes' width,
    // and the strip then places the tabs by their new boxes.
    drawShapes();
    resize(_activeBg->width() + TAB_GAP, _activeBg->height());
    // The strip holds its tabs in a container of its own.
    for (auto* up = parent(); up; up = up->parent())
        if (auto* strip = dynamic_cast<common::ui::Ordered*>(up)) {
            // Only the nearest Ordered ancestor is laid out again; without one the tab just keeps
            // its new size.
            strip->reorder();
            break;
        }
    return title;
}

void PopupTabButton::drawShapes() {
    const std::pair<platform::Shape*, std::uint32_t> shapes[] = {{_activeBg.get(), getActiveColor()},
                                                                 {_inActiveBg.get(), getInactiveColor()}};
    for (const auto& [shape, color] : shapes) {
        // Without clearing, a shorter title would leave the old, wider shape behind.
        shape->graphics().clear();
        shape->graphics().beginFill(color, 1);
        drawTab(*shape);
        shape->graphics().endFill();
    }
    // A background of 105 and a label of 80 give 12.5. The inactive label takes the same x, so the
    // caption's left edge doesn't move when the state changes.
    const double x = (_activeBg->width() - _activeLabel->width()) * 0.5;
    _activeLabel->setX(x);
    _inActiveLabel->setX(x);
}

// Until the first call neither look has been hidden here, and the inactive one, added later, lies
// on top.
bool PopupTabButton::set_active(bool active) {
    _activeBg->setVisible(active);
    _activeLabel->setVisible(active);
    _inActiveBg->setVisible(!active);
    _inActiveLabel->setVisible(!active);
    return active;
}

// Mouse input is switched off for the tab and its children, so clicks don't reach clickHandler.
bool PopupTabButton::set_disabled(bool disabled) {
    setMouseEnabled(!disabled);
    setMouseChildren(!disabled);
    setAlpha(disabled ? DISABLED_ALPHA : 1);
    return disabled;
}

// The popup is held weakly, so a click after it is gone does nothing.
void PopupTabButton::clickHandler() {
    if (auto popup = _popup.lock()) popup->set_activeTab(_id);
}

} // namespace popups
