/*
 * Draws a list row as stacked layers: a base shape, a hover shape, a selection shape and the
 * label. Hovering and selecting only switch the visibility of layers that init has already
 * created, so init must run before any setter. New data changes the caption alone.
 */
#include "popups/sessionPlanner/alerts/MissingDrillsListItem.h"

#include "constants/Typography.h"

namespace popups::sessionPlanner::alerts {

using ::common::ui::components::RectangleShape;

std::shared_ptr<MissingDrillsListItem> MissingDrillsListItem::create(double width, double height) {
    std::shared_ptr<MissingDrillsListItem> row(new MissingDrillsListItem(width, height));
    row->init();
    return row;
}

void MissingDrillsListItem::init() {
    BaseListItem::init();
    // The order of the addChild calls sets the stacking: the selection shape covers the hover
    // shape, and the label comes last so that neither highlight hides the text.
    _shape = RectangleShape::create(_width, _height, 0x808080, 0);
    addChild(_shape);
    _shapeHover = RectangleShape::create(_width, _height, HOVER_COLOR);
    addChild(_shapeHover);
    _shapeSelected = RectangleShape::create(_width, _height, SELECT_COLOR);
    addChild(_shapeSelected);
    _languageRadioButton = ::common::ui::Label::create("-", getListTextFormat(), _width, _height);
    _languageRadioButton->setX(TEXT_X);
    _languageRadioButton->setY((_shape->height() - _languageRadioButton->height()) / 2);
    addChild(_languageRadioButton);
    _shapeSelected->setVisible(false);
    _shapeHover->setVisible(false);
}

platform::TextFormat MissingDrillsListItem::getListTextFormat(std::optional<bool> bold) {
    platform::TextFormat format(constants::Typography::get_fontName(), TEXT_SIZE, 0x000000, bold.value_or(false));
    format.align = "left";
    return format;
}

const nlohmann::ordered_json& MissingDrillsListItem::set_data(nlohmann::ordered_json record) {
    _data = std::move(record);
    // A record without "label" gives an empty caption. A record that is not an object, or a label
    // that is not a string, makes value() throw, and by then _data already holds the new record.
    _languageRadioButton->set_caption(_data.value("label", ""));
    return _data;
}

// Clears the hover state on selecting as well as on deselecting, so a deselected row does not fall
// back to the hover colour until it is hovered again.
bool MissingDrillsListItem::set_selected(bool value) {
    _shapeSelected->setVisible(value);
    set_hovered(false);
    return BaseListItem::set_selected(value);
}

bool MissingDrillsListItem::set_hovered(bool value) {
    _shapeHover->setVisible(value);
    return BaseListItem::set_hovered(value);
}

void MissingDrillsListItem::resize(Size width, Size height) {
    BaseListItem::resize(width, height);
    // Reads _width and _height after the base call, so the layers follow the size the base has
    // settled on. The label gets a new width only, and its vertical position stays as init set it.
    for (const auto& shape : {_shape, _shapeHover, _shapeSelected}) shape->resize(_width, _height);
    _languageRadioButton->resize(_width, std::nullopt);
}

} // namespace popups::sessionPlanner::alerts
