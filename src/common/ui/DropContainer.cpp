#include "common/ui/DropContainer.h"

#include "constants/Colors.h"

namespace common::ui {

std::shared_ptr<DropContainer> DropContainer::create() {
    return std::shared_ptr<DropContainer>(new DropContainer());
}

std::shared_ptr<Ordered> DropContainer::set_content(const std::shared_ptr<Ordered>& box) {
    if (content) removeChild(content);
    box->setX(padding);
    box->setY(padding);
    const double w = box->boxWidth ? *box->boxWidth : box->width();
    const double h = box->boxHeight ? *box->boxHeight : box->height();
    auto& g = graphics();
    g.clear();
    g.beginFill(constants::Colors::TOP_PANEL_GREY, 1);
    g.drawRoundRect(0, 0, 2 * padding + w, 2 * padding + h, 10, 10);
    g.endFill();
    addChild(box);
    content = box;
    return box;
}

void DropContainer::focus() {
    if (_focusManager) return;
    _focusManager = std::make_unique<keyboard::XFocusManager>(keyboard::XFocusManager::CLICK_FOCUS, "drop-container");
    _focusManager->pushCurrentInputFocus();
    auto self = std::static_pointer_cast<platform::InteractiveObject>(sharedAs<DropContainer>());
    keyboard::XFocusManager::setCurrentInputFocus(self, self);
    _focusManager->addFocusReceiver(self);
    keyboard::XFocusManager::lockFocus();
}

void DropContainer::unfocus() {
    if (!_focusManager) return;
    _focusManager->cleanup();
    _focusManager.reset();
    keyboard::XFocusManager::unlockFocus();
}

} // namespace common::ui
