#include "popups/PopupVerticalTabButton.h"

#include "constants/Typography.h"

namespace popups {

std::shared_ptr<PopupVerticalTabButton> PopupVerticalTabButton::create(const std::string& id, const std::string& title,
                                                                       const std::optional<std::string>& icon,
                                                                       const std::shared_ptr<Popup>& popup) {
    std::shared_ptr<PopupVerticalTabButton> button(new PopupVerticalTabButton());
    button->init(id, title, icon, popup);
    return button;
}

void PopupVerticalTabButton::init(const std::string& id, const std::string& title,
                                  const std::optional<std::string>& icon, const std::shared_ptr<Popup>& popup) {
    const auto format = constants::Typography::getFormatTabSelectedButton();
    initTab(id, popup, PopupTabLabel::create(title, icon, format, {}, TAB_HEIGHT),
            PopupTabLabel::create(title, icon, format, {}, TAB_HEIGHT));
}

void PopupVerticalTabButton::drawTab(platform::Shape& shape) {
    shape.graphics().drawRoundRectComplex(0, 0, TAB_WIDTH, TAB_HEIGHT, RADIUS, 0, RADIUS, 0);
}

} // namespace popups
