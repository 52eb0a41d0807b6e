/*
 * Draws a row as three stacked rounded rectangles with a text field on top, and changes its look
 * by showing or hiding the upper two and swapping the text format. create() calls init() on the
 * finished object because the colour getters are virtual and a constructor would not reach a
 * subclass's overrides. The colours are read once there, so a getter that later returns another
 * value has no effect on a built row.
 */
#include "common/ui/components/DropDownListItem.h"

#include "utils/TextUtil.h"

namespace common::ui::components {

namespace {

platform::TextFormat tinted(platform::TextFormat format, std::uint32_t color) {
    format.color = color;
    return format;
}

} // namespace

std::shared_ptr<DropDownListItem> DropDownListItem::create(double width, double height,
                                                           const platform::TextFormat& format) {
    std::shared_ptr<DropDownListItem> item(new DropDownListItem(width, height));
    item->init(format);
    return item;
}

void DropDownListItem::init(const platform::TextFormat& format) {
    BaseListItem::init();
    const auto line = getLineColor();
    _bg = RoundedRectangle::create(_width, _height, 4, line, true, getBGColor());
    addChild(_bg);
    _bgSelected = RoundedRectangle::create(_width, _height, 4, getBGSelectedColor(), true, getBGSelectedColor());
    addChild(_bgSelected);
    // Added after the selected background, so a row both selected and hovered shows the hover
    // fill.
    _bgHover = RoundedRectangle::create(_width, _height, 4, getHoverBGColor(), true, getHoverBGColor());
    addChild(_bgHover);
    _textFormat = format;
    _blackTextFormat = tinted(format, getBlackTextColor());
    _whiteTextFormat = tinted(format, getWhiteTextColor());
    _selectedTextFormat = tinted(format, getTextSelectedColor());
    _hoverTextFormat = tinted(format, getHoverTextColor());
    createTextField(_blackTextFormat);
    _bgSelected->setVisible(false);
    _bgHover->setVisible(false);
}

void DropDownListItem::createTextField(const platform::TextFormat& format) {
    _text = platform::TextField::create();
    // Sample letters with full height and a descender give the height of a text line; the sample
    // is cleared once the field is sized and placed.
    _text->setText("Wj");
    _text->setDefaultTextFormat(format);
    _text->setWidth(_width - 10);
    _text->setHeight(utils::TextUtil::calculateHeight(*_text));
    _text->setX(5);
    _text->setY((_height - _text->height()) * 0.5);
    _text->setText("");
    _text->setSelectable(false);
    _text->setMouseEnabled(false);
    addChild(_text);
}

std::string DropDownListItem::textOf(const nlohmann::ordered_json& record) {
    if (!record.is_object() || !record.contains("text")) return "";
    // A number 5 shows as 5 and a null as the word null.
    const auto& text = record["text"];
    return text.is_string() ? text.get<std::string>() : text.dump();
}

const nlohmann::ordered_json& DropDownListItem::set_data(nlohmann::ordered_json data) {
    _data = std::move(data);
    _text->setText(textOf(_data));
    return _data;
}

void DropDownListItem::showFormat(const platform::TextFormat& format) {
    _text->setDefaultTextFormat(format);
}

bool DropDownListItem::set_selected(bool value) {
    _bgSelected->setVisible(value);
    showFormat(value ? _selectedTextFormat : _blackTextFormat);
    return BaseListItem::set_selected(value);
}

bool DropDownListItem::set_hovered(bool value) {
    _bgHover->setVisible(value);
    // The selected background's visibility serves as the selection state: a selected row keeps its
    // selected text colour as the pointer comes and goes.
    if (!_bgSelected->visible()) showFormat(value ? _hoverTextFormat : _blackTextFormat);
    return BaseListItem::set_hovered(value);
}

void DropDownListItem::resize(Size width, Size height) {
    Component::resize(width, height);
    _text->setWidth(_width - 10);
}

} // namespace common::ui::components
