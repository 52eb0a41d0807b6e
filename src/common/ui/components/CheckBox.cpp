/*
 * Draws a bordered square with a hover mark, a tick mark and an optional label. The checked state
 * has no field of its own here: it is the visibility of the tick shape, which set_value writes and
 * reads back. A click toggles it and then raises CHANGE, while setting the value from code raises
 * nothing here. An invisible background stretches the mouse area over the label, and its width is
 * either given or taken from the text.
 */
#include "common/ui/components/CheckBox.h"

#include "constants/Typography.h"
#include "platform/MouseEvent.h"
#include "utils/TextUtil.h"

#include <algorithm>

namespace common::ui::components {

namespace {

constexpr double kMark = 11;

void roundedSquare(platform::Shape& shape, std::uint32_t color, double alpha) {
    auto& g = shape.graphics();
    g.clear();
    g.beginFill(color, alpha);
    g.drawRoundRect(0, 0, kMark, kMark, 4, 4);
    g.endFill();
}

} // namespace

std::shared_ptr<CheckBox> CheckBox::create(std::optional<std::string> label, double width, double height,
                                           bool checked, int type, std::optional<platform::TextFormat> textFormat,
                                           bool autoDispose) {
    std::shared_ptr<CheckBox> box(new CheckBox());
    box->init(std::move(label), width, height, checked, type, std::move(textFormat), autoDispose);
    return box;
}

void CheckBox::init(std::optional<std::string> label, double width, double height, bool checked, int type,
                    std::optional<platform::TextFormat> textFormat, bool autoDispose) {
    _checkerHoverShape = platform::Shape::create();
    _checkerShape = platform::Shape::create();
    _border = platform::Shape::create();
    FormControl::init(autoDispose);
    // Stored before draw, which replaces a height of 0 with the measured one.
    _height = height;
    _checkerHoverShape->setVisible(false);
    // With a label but no positive width, the background can be sized only once the text is known,
    // so set_label does it.
    labelSizesItself_ = label && width <= 0;
    draw(width, height, label.has_value(), type, std::move(textFormat));
    if (label) set_label(*label);
    set_value(checked);
    addEventListeners();
    // The text then takes no mouse events of its own, and the whole check box acts as one target.
    setMouseChildren(false);
    setButtonMode(true);
}

platform::TextFormat CheckBox::getTextFormat() const {
    return constants::Typography::getCheckBox();
}

void CheckBox::draw(double width, double height, bool hasLabel, int type,
                    std::optional<platform::TextFormat> textFormat) {
    // Every type other than TYPE_BLACK gets the light-on-dark colours.
    const bool black = type == TYPE_BLACK;
    const std::uint32_t fill = black ? 0xFFFFFF : 0x403F3F, outline = black ? 0x979797 : 0xFFFFFF;
    const std::uint32_t mark = black ? 0x000000 : 0xFFFFFF;
    const double bw = getCheckBoxWidth(), bh = getCheckBoxHeight();
    auto& g = _border->graphics();
    g.clear();
    g.beginFill(fill, 1);
    g.lineStyle(1, outline);
    g.drawRoundRect(0, 0, bw, bh, 4, 4);
    g.endFill();
    _border->setY((height - bh) / 2);
    addChild(_border);
    // The hover mark goes in first, so the tick lies over it. Both are centred in the square: a
    // 15-wide one puts the 11-wide mark at x = 2.
    for (const auto& [shape, alpha] : {std::pair{_checkerHoverShape, 0.15}, std::pair{_checkerShape, 1.0}}) {
        roundedSquare(*shape, mark, alpha);
        shape->setX((bw - kMark) / 2);
        shape->setY(_border->y() + (bh - kMark) / 2);
        addChild(shape);
    }
    if (!hasLabel) return;
    _text = platform::TextField::create();
    auto format = textFormat.value_or(getTextFormat());
    // The colour follows the type, even when the caller passes a format with its own.
    format.color = mark;
    _text->setDefaultTextFormat(format);
    _text->setX(bw + PADDING);
    if (width > 0) _text->setWidth(width - _text->x() - PADDING);
    else _text->setAutoSize("left");
    // Sample text with a tall letter and a descender, measured so that the field's height does not
    // depend on the label. It is cleared again below.
    _text->setText("Wj");
    const double h = utils::TextUtil::calculateHeight(*_text);
    _text->setHeight(h);
    _text->setY((height - h) / 2);
    // Happens after the shapes are placed with the height passed in. With height 0 and a text 18
    // high, the text sits at y = -9, which is why the background starts at the lower of 0 and the
    // text's y.
    if (_height == 0) _height = std::max(bh, h);
    _text->setText("");
    _text->setSelectable(false);
    addChild(_text);
    if (width > 0) drawBg(std::min(0.0, _text->y()), width);
}

// The fill has alpha 0, so it is not seen but still catches the mouse in the gaps between square
// and text. It reaches PADDING beyond the area on each side.
void CheckBox::drawBg(double y, double width) {
    auto& g = graphics();
    g.clear();
    g.beginFill(0x000000, 0);
    g.drawRect(-PADDING, y - PADDING, width + 2 * PADDING, _height + 2 * PADDING);
    g.endFill();
}

std::string CheckBox::set_label(const std::string& label) {
    // Made without a label, the check box has no text field, and a later label is returned but not
    // shown.
    if (!_text) return label;
    _text->setText(label);
    if (labelSizesItself_) drawBg(std::min(0.0, _text->y()), _text->x() + _text->width());
    return label;
}

CheckBox::Value CheckBox::set_value(const Value& value) {
    // Null and 0 untick and other numbers tick. A string differs in type from 0, so it ticks
    // whatever it holds. While disabled the value is ignored, and the return value is the state
    // still shown.
    if (enabled) _checkerShape->setVisible(value.is_boolean() ? value.get<bool>() : !value.is_null() && value != 0);
    return _checkerShape->visible();
}

bool CheckBox::set_enabled(bool value) {
    enabled = value;
    setAlpha(value ? 1 : 0.33);
    return value;
}

void CheckBox::addEventListeners() {
    addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &CheckBox::clickHandler));
    addEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(this, &CheckBox::overHandler));
    addEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(this, &CheckBox::outHandler));
}

void CheckBox::dispose() {
    removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &CheckBox::clickHandler));
    removeEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(this, &CheckBox::overHandler));
    removeEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(this, &CheckBox::outHandler));
}

void CheckBox::clickHandler() {
    if (!enabled) return;
    // Toggles before raising CHANGE, so listeners read the new value.
    toggle();
    dispatchEvent(platform::Event(platform::Event::CHANGE));
}

void CheckBox::overHandler() {
    _checkerHoverShape->setVisible(true);
    // Dims the tick without touching its visibility, which holds the checked state.
    _checkerShape->setAlpha(0.6);
}

void CheckBox::outHandler() {
    _checkerHoverShape->setVisible(false);
    _checkerShape->setAlpha(1);
}

} // namespace common::ui::components
