#include "popups/PopupTabButton.h"

#include "platform/MouseEvent.h"
#include "popups/Popup.h"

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
    _activeBg->graphics().beginFill(getActiveColor(), 1);
    _inActiveBg->graphics().beginFill(getInactiveColor(), 1);
    for (const auto& shape : {_activeBg, _inActiveBg}) {
        drawTab(*shape);
        shape->graphics().endFill();
        content->addChild(shape);
    }
    const double x = (_activeBg->width() - _activeLabel->width()) * 0.5;
    _activeLabel->setX(x);
    _inActiveLabel->setX(x);
    content->addChild(_activeLabel);
    content->addChild(_inActiveLabel);
    Box::init(content, _activeBg->width() + TAB_GAP, _activeBg->height(), 0, 1, 0, 0, "right", "bottom");
    setButtonMode(true);
    addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &PopupTabButton::clickHandler));
}

std::string PopupTabButton::set_title(const std::string& title) {
    _activeLabel->set_caption(title);
    _inActiveLabel->set_caption(title);
    return title;
}

bool PopupTabButton::set_active(bool active) {
    _activeBg->setVisible(active);
    _activeLabel->setVisible(active);
    _inActiveBg->setVisible(!active);
    _inActiveLabel->setVisible(!active);
    return active;
}

bool PopupTabButton::set_disabled(bool disabled) {
    setMouseEnabled(!disabled);
    setMouseChildren(!disabled);
    setAlpha(disabled ? DISABLED_ALPHA : 1);
    return disabled;
}

void PopupTabButton::clickHandler() {
    if (auto popup = _popup.lock()) popup->set_activeTab(_id);
}

} // namespace popups
