/*
 * Places a magnifier button and a percentage label in a row. Both the starting text and later ones
 * come from Zoom::percentText(), so they are cut to whole percents by the same rule.
 */
#include "editor/bottom/ZoomButton.h"

#include "constants/Typography.h"
#include "editor/bottom/Zoom.h"

namespace editor::bottom {

std::shared_ptr<ZoomButton> ZoomButton::create() {
    auto button = std::shared_ptr<ZoomButton>(new ZoomButton());
    button->init();
    return button;
}

void ZoomButton::init() {
    _label = common::ui::Label::create(Zoom::percentText(Zoom::MIN_FACTOR), constants::Typography::getFormatZoomText(),
                                       LABEL_WIDTH, LABEL_HEIGHT);
    Ordered::init(nullptr, {}, {}, 0, 1, 0, {}, {}, 0);
    if (_label->get_verticalAlignment() != "middle") _label->set_verticalAlignment("middle");
    _button = common::ui::components::MenuButton::create(ICON_WIDTH, ICON_HEIGHT, ID, "assets:icon_pitchzoom");
    // The order of adding sets the order in the row: magnifier first, then percentage.
    addItem(_button);
    addItem(_label);
}

// Changes the caption only: 1.5 becomes "150%".
void ZoomButton::setValue(double factor) { _label->set_caption(Zoom::percentText(factor)); }

} // namespace editor::bottom
