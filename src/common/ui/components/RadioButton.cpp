/*
 * Builds a radio button from three drawn shapes and a text field. create makes the children,
 * measures the label's height, calls redraw and then connects the listeners. redraw does all
 * drawing and placing, and set_label and resize both end in it. The selected state has no field of
 * its own: it is the visibility of _checker.
 */
#include "common/ui/components/RadioButton.h"

#include "constants/Typography.h"
#include "platform/MouseEvent.h"
#include "utils/TextUtil.h"

namespace common::ui::components {

namespace {

void disc(platform::Graphics& g, std::uint32_t color, double alpha) {
    g.clear();
    g.beginFill(color, alpha);
    g.drawEllipse(0, 0, 10, 10);
    g.endFill();
}

} // namespace

std::shared_ptr<RadioButton> RadioButton::create(double width, double height,
                                                 std::optional<platform::TextFormat> format, std::uint32_t color,
                                                 bool selected, bool listen) {
    std::shared_ptr<RadioButton> button(new RadioButton(width, height));
    button->_hover = platform::Shape::create();
    button->_border = platform::Shape::create();
    button->_checker = platform::Shape::create();
    button->_text = platform::TextField::create();
    button->_color = color;
    button->setMouseChildren(false);
    button->setUseHandCursor(true);
    button->setButtonMode(true);
    button->_hover->setVisible(false);
    button->addChild(button->_hover);
    button->addChild(button->_border);
    button->_checker->setVisible(selected);
    button->addChild(button->_checker);
    // A local copy, because updateTextFormat writes the button's colour into whatever format it is
    // given.
    auto textFormat = format.value_or(constants::Typography::getFormatRadioButton());
    button->updateTextFormat(textFormat);
    auto& text = *button->_text;
    text.setWidth(width);
    // The label is still empty here, so a sample with a tall letter and a descender gives the
    // height of a full line. The format must be set before this, or the wrong font would be
    // measured.
    text.setText("Wj");
    text.setHeight(utils::TextUtil::calculateHeight(text));
    text.setText("");
    text.setSelectable(false);
    button->addChild(button->_text);
    button->redraw(width, height);
    if (listen) button->addListeners();
    button->addEventListener(platform::Event::REMOVED_FROM_STAGE,
                             platform::listener(button.get(), &RadioButton::dispose));
    return button;
}

std::string RadioButton::set_label(const std::string& label) {
    _text->setText(label);
    redraw(width(), height());
    return label;
}

bool RadioButton::set_selected(bool value) {
    _checker->setVisible(value);
    return value;
}

void RadioButton::redraw(double w, double h) {
    auto& area = graphics();
    area.clear();
    // Alpha 0 keeps this rectangle unseen, while it gives the whole w by h area a surface for the
    // mouse, not just the circle and the letters.
    area.beginFill(0xFFFFFF, 0);
    area.drawRect(0, 0, w, h);
    area.endFill();
    auto& border = _border->graphics();
    border.clear();
    border.beginFill(0xFFFFFF, 0);
    border.lineStyle(1, _color);
    border.drawEllipse(0, 0, 16, 16);
    border.endFill();
    // The circle is 16 high and centred: with h = 30 it starts at y = 7.
    _border->setY((h - 16) * 0.5);
    disc(_checker->graphics(), _color, 1);
    // The dot must be drawn before this, as its measured size sets its place. A dot 10 wide sits
    // at x = 3 inside the circle, and with h = 30 at y = 10.
    _checker->setX((16 - _checker->width()) * 0.5);
    _checker->setY((h - _checker->height()) * 0.5);
    disc(_hover->graphics(), _color, 0.15);
    // The hover dot has the same size as the checker, so it can share its position.
    _hover->setX(_checker->x());
    _hover->setY(_checker->y());
    _text->setX(_border->x() + _border->width() + PADDING);
    _text->setY((h - _text->height() + 1) * 0.5);
}

void RadioButton::resize(Size width, Size height) {
    // The base class goes first, since redraw then reads _width and _height.
    Component::resize(width, height);
    redraw(_width, _height);
}

void RadioButton::updateTextFormat(platform::TextFormat& format) {
    format.color = _color;
    _text->setDefaultTextFormat(format);
}

void RadioButton::addListeners() {
    addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &RadioButton::clickHandler));
    addEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(this, &RadioButton::overHandler));
    addEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(this, &RadioButton::outHandler));
}

void RadioButton::removeListeners() {
    removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &RadioButton::clickHandler));
    removeEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(this, &RadioButton::overHandler));
    removeEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(this, &RadioButton::outHandler));
}

// Ends the button's reaction to the mouse: once it has left the stage, it takes no clicks until
// addListeners is called again.
void RadioButton::dispose() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &RadioButton::dispose));
    removeListeners();
}

void RadioButton::clickHandler() {
    // Set before the event goes out, so a listener already sees the button as selected. A click on
    // a selected button raises the event too.
    _checker->setVisible(true);
    dispatchEvent(platform::Event(platform::Event::CHANGE));
}

} // namespace common::ui::components
