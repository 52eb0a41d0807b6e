/*
 * Builds one list row as a stack of full-size rectangles with a thin line and a radio mark on top,
 * then changes its look by visibility alone. The setters and resize() reach straight into children
 * that init() makes, so a row must come from create(), which runs init() right after construction.
 */
#include "rightmenu/session/SessionListItem.h"

#include "platform/Trace.h"

namespace rightmenu::session {

using ::common::ui::components::RectangleShape;

namespace {

constexpr double kMarkX = 10;
constexpr double kMarkHeight = 16;

} // namespace

std::shared_ptr<SessionListItem> SessionListItem::create(double width, double height) {
    std::shared_ptr<SessionListItem> row(new SessionListItem(width, height));
    row->init();
    return row;
}

void SessionListItem::init() {
    BaseListItem::init();
    _shape = RectangleShape::create(_width, _height, 0xFFFFFF, 0);
    addChild(_shape);
    _shapeHover = RectangleShape::create(_width, _height, HOVER_COLOR);
    addChild(_shapeHover);
    _shapeSelected = RectangleShape::create(_width, _height, SELECT_COLOR);
    addChild(_shapeSelected);
    _line = ::common::ui::components::Line::create(_width, 0, 1, LINE_COLOR);
    _line->setY(_height);
    addChild(_line);
    _languageRadioButton =
        ::common::ui::components::RadioButton::create(_width, kMarkHeight, std::nullopt, 0xFFFFFF, false, false);
    _languageRadioButton->setX(kMarkX);
    // Centres the mark in the row: a row 30 high with a mark 16 high puts it at 7.
    _languageRadioButton->setY((_shape->height() - _languageRadioButton->height()) / 2);
    addChild(_languageRadioButton);
    _shapeSelected->setVisible(false);
    _shapeHover->setVisible(false);
}

const nlohmann::ordered_json& SessionListItem::set_data(nlohmann::ordered_json record) {
    _data = std::move(record);
    // A record without "label" shows an empty text; value() throws if the record is not a JSON
    // object.
    _languageRadioButton->set_label(_data.value("label", ""));
    return _data;
}

bool SessionListItem::set_selected(bool value) {
    platform::trace(std::string(": SessionListItem: selected:,") + (value ? "true" : "false"));
    _shapeSelected->setVisible(value);
    _languageRadioButton->_checker->setVisible(value);
    // Either change of selection clears the hover tint, so it shows again only after the next
    // set_hovered(true).
    set_hovered(false);
    return BaseListItem::set_selected(value);
}

bool SessionListItem::set_hovered(bool value) {
    _shapeHover->setVisible(value);
    return BaseListItem::set_hovered(value);
}

void SessionListItem::resize(Size width, Size height) {
    BaseListItem::resize(width, height);
    // The stored size is read here, so the base class must have handled the new one first.
    for (const auto& shape : {_shape, _shapeHover, _shapeSelected}) shape->resize(_width, _height);
    _line->resize(_width, std::nullopt);
    _languageRadioButton->resize(_width, std::nullopt);
}

} // namespace rightmenu::session
