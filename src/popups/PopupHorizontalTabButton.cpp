/*
 * Builds a top tab's two captions, one in the selected format and one in the plain format, and
 * hands them to initTab, which draws the backgrounds through drawTab here. Both backgrounds take
 * their width from the active caption, so switching tabs doesn't change the tab's size.
 */
#include "popups/PopupHorizontalTabButton.h"

#include "constants/Typography.h"

#include <algorithm>

namespace popups {

std::shared_ptr<PopupHorizontalTabButton> PopupHorizontalTabButton::create(const std::string& id,
                                                                           const std::string& title,
                                                                           const std::optional<std::string>& icon,
                                                                           const std::shared_ptr<Popup>& popup) {
    std::shared_ptr<PopupHorizontalTabButton> button(new PopupHorizontalTabButton());
    button->init(id, title, icon, popup);
    return button;
}

void PopupHorizontalTabButton::init(const std::string& id, const std::string& title,
                                    const std::optional<std::string>& icon, const std::shared_ptr<Popup>& popup) {
    using constants::Typography;
    initTab(id, popup, PopupTabLabel::create(title, icon, Typography::getFormatTabSelectedButton(), {}, TAB_HEIGHT),
            PopupTabLabel::create(title, icon, Typography::getFormatTabButton(), {}, TAB_HEIGHT));
}

// Needs _activeLabel to be set. A caption 80 wide gives a tab of 105, while one of 140 would give
// 165 and is held at 150.
double PopupHorizontalTabButton::getTabWidth() const {
    return std::min(_activeLabel->width() + CAPTION_MARGIN, MAX_TAB_WIDTH);
}

// The caller has already begun the fill. Only the top corners are rounded, so the bottom edge
// stays flat.
void PopupHorizontalTabButton::drawTab(platform::Shape& shape) {
    shape.graphics().drawRoundRectComplex(0, 0, getTabWidth(), TAB_HEIGHT, RADIUS, RADIUS, 0, 0);
}

} // namespace popups
