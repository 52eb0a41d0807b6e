/*
 * Draws a pill-shaped button with a caption and an optional icon, and turns certain key presses
 * into clicks. create picks colours by the semantic word, draws the shapes and then places the
 * caption. draw rebuilds the children and set_label positions the caption and icon, so each redraw
 * is followed by set_label. Mouse handlers merely swap the two background shapes, while a key
 * press waits for the next frame before it becomes a click. destroy takes the listeners off again.
 */
#include "common/ui/components/RoundedButton.h"

#include "constants/Colors.h"
#include "constants/Typography.h"
#include "platform/MouseEvent.h"
#include "utils/TextUtil.h"

#include <algorithm>

namespace common::ui::components {

namespace {

using constants::Colors;
using constants::Typography;

constexpr std::uint32_t kDisabledFill = Colors::LIGHT_GREY;
constexpr std::uint32_t kWhite = Colors::WHITE;

} // namespace

std::shared_ptr<RoundedButton> RoundedButton::create(const std::string& label, double width, double height,
                                                     const std::string& semanticType, Format normalFormat,
                                                     Format hoverFormat, bool destroyOnRemove) {
    std::shared_ptr<RoundedButton> button(new RoundedButton());
    button->_focusManager = std::make_unique<keyboard::XFocusManager>(keyboard::XFocusManager::CLICK_FOCUS,
                                                                      "rounded-button");
    button->_textField = platform::TextField::create();
    button->_bgHover = platform::Shape::create();
    button->_bg = platform::Shape::create();
    button->_semanticType = semanticType.empty() ? PRIMARY : semanticType;
    button->_btnWidth = width;
    button->_btnHeight = height;
    button->_normalFormat = normalFormat.value_or(Typography::getPopupLoginButtonText());
    button->_hoverFormat = hoverFormat.value_or(Typography::getPopupLoginButtonText());
    button->applyStyle(normalFormat.has_value());
    // Width 0 means "fit the caption", so the text must be in the field before draw measures it.
    if (button->_btnWidth == 0) button->_textField->setText(label);
    // The width is stored and is fixed from here on: a caption field 94 wide gives 100, and a
    // longer label set later does not widen the button.
    button->_btnWidth = button->draw(button->_bgColor, button->_lineColor, button->_normalFormat);
    button->set_label(label);
    button->setButtonMode(true);
    button->setMouseChildren(false);
    button->setUseHandCursor(true);
    auto* self = button.get();
    // The callback holds a plain pointer, because the button owns the focus manager; a shared
    // pointer here would keep the button alive through its own member.
    button->_focusManager->addKeyDownListener([self](int key, keyboard::XFocusManager::Focus) {
        self->keyDownHandler(key);
    });
    button->addEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(self, &RoundedButton::onMouseOver));
    button->addEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(self, &RoundedButton::onMouseOut));
    // Without this flag the button keeps working after it leaves the stage, and calling destroy is
    // up to its user.
    if (destroyOnRemove)
        button->addEventListener(platform::Event::REMOVED_FROM_STAGE,
                                 platform::listener(self, &RoundedButton::onRemovedFromStage));
    return button;
}

// Looks up the semantic word in the table and copies its colours. A word found in no row leaves
// the colour fields as they were.
void RoundedButton::applyStyle(bool formatGiven) {
    struct Style {
        const char* word;
        std::uint32_t bg, bgHover, line, lineHover;
        std::optional<platform::TextFormat> caption;
    };
    const Style styles[] = {
        {PRIMARY, Colors::BUTTON_BACKGROUND_PRIMARY, 0x50B3FF, Colors::BUTTON_BACKGROUND_PRIMARY, 0x50B3FF, {}},
        {OUTLINE, kWhite, kWhite, kWhite, kWhite, {}},
        {WHITE_ON_GREY, kWhite, kWhite, kWhite, kWhite, {}},
        {GREY_OUTLINE, Colors::WARM_GREY, Colors::WARM_GREY, Colors::WARM_GREY, Colors::VERY_LIGHT_GREY,
         Typography::getPopupLoginButtonText(Colors::WARM_GREY)},
        {BLACK_ON_WHITE, kWhite, kWhite, kWhite, kWhite, Typography::getPopupLoginButtonText(Colors::BLACK)},
        {BLACK_OUTLINE, kWhite, kWhite, Colors::LIGHT_GREY, Colors::LIGHT_GREY,
         Typography::getLightRoundedButtonText(Colors::BLACK)},
        {GOLDEN, Colors::BUTTON_BACKGROUND_GOLDEN, Colors::BUTTON_BACKGROUND_GOLDEN, Colors::BUTTON_BACKGROUND_GOLDEN,
         Colors::BUTTON_BACKGROUND_GOLDEN, {}},
    };
    for (const auto& style : styles) {
        if (_semanticType != style.word) continue;
        _bgColor = style.bg;
        _bgHoverColor = style.bgHover;
        _lineColor = style.line;
        _lineHoverColor = style.lineHover;
        // A format passed to create wins over the one in the table; a row without a caption format
        // leaves the current one.
        if (!formatGiven && style.caption) _normalFormat = *style.caption;
    }
}

double RoundedButton::draw(std::uint32_t fillColor, std::uint32_t lineColor, const platform::TextFormat& format) {
    // Adding the children afresh on each call fixes their order: backgrounds at the bottom, then
    // the icon, then the caption. It also lets an icon set later slip in below the caption.
    removeChildren();
    addChild(_bg);
    addChild(_bgHover);
    _bg->setVisible(true);
    // A redraw returns to the normal look, even with the pointer over the button, until the next
    // mouse-over.
    _bgHover->setVisible(false);
    if (_icon) {
        _icon->setY((_btnHeight - _icon->get_image()->height()) * 0.5);
        addChild(_icon);
    }
    _textField->setSelectable(false);
    _textField->setAutoSize("left");
    _textField->setDefaultTextFormat(format);
    addChild(_textField);
    const double width = _btnWidth != 0 ? _btnWidth : _textField->width() + 6;
    _bg->graphics().clear();
    _bgHover->graphics().clear();
    _bg->graphics().lineStyle(1, lineColor, 1);
    // Opens a fill on both shapes; the endFill calls below close them, so this must come before
    // either outline is drawn.
    fillShapes(fillColor);
    // The half-unit inset keeps the line, 1 thick, inside the button: at width 100 the path runs
    // from 0.5 to 99.5 and the stroke covers 0 to 100. Corners as large as the height make the
    // ends half circles.
    _bg->graphics().drawRoundRect(0.5, 0.5, width - 1, _btnHeight - 1, _btnHeight, _btnHeight);
    _bg->graphics().endFill();
    _bgHover->graphics().lineStyle(1, _lineHoverColor, 1);
    _bgHover->graphics().drawRoundRect(0.5, 0.5, width - 1, _btnHeight - 1, _btnHeight, _btnHeight);
    _bgHover->graphics().endFill();
    return width;
}

// Chooses how solid the fills are, by semantic word; the outline is left to draw.
void RoundedButton::fillShapes(std::uint32_t fillColor) {
    auto& bg = _bg->graphics();
    auto& hover = _bgHover->graphics();
    const std::string& s = _semanticType;
    if (s == PRIMARY || s == GOLDEN) {
        bg.beginFill(fillColor, 1);
        hover.beginFill(_bgHoverColor, 1);
    } else if (s == BLACK_ON_WHITE || s == BLACK_OUTLINE) {
        bg.beginFill(fillColor, 1);
        hover.beginFill(0xCCCCCC, 1);
    } else if (s == WHITE_ON_GREY || s == OUTLINE) {
        // The fill is invisible at rest and shows at a tenth of its strength under the pointer.
        bg.beginFill(fillColor, 0);
        hover.beginFill(fillColor, 0.1);
    } else {
        // Also taken by words named in no branch above. Both fills are invisible, so only the line
        // colour can show the hover.
        bg.beginFill(fillColor, 0);
        hover.beginFill(_bgHoverColor, 0);
    }
}

std::string RoundedButton::set_label(const std::string& label) {
    // The text goes in first, because the field sizes itself to it and the centring below uses
    // that size.
    _textField->setText(label);
    _textField->setX((width() - _textField->width()) * 0.5);
    _textField->setHeight(utils::TextUtil::calculateHeight(*_textField));
    _textField->setY((_btnHeight + 1 - _textField->height()) * 0.5);
    if (_icon) {
        const double w = _icon->get_image()->width();
        // Shifts the caption right by half the icon and puts the icon directly before it, so the
        // pair is centred. With width 100, a caption 40 wide and an icon 20 wide, the caption
        // moves from 30 to 40 and the icon starts at 20, so together they cover 20 to 80.
        _textField->setX(_textField->x() + w * 0.5);
        _icon->setX(_textField->x() - w);
    }
    return label;
}

bool RoundedButton::set_disabled(bool value) {
    _disabled = value;
    setButtonMode(!value);
    setUseHandCursor(!value);
    if (value) {
        // Works on a copy, so that enabling the button again finds the normal format unchanged.
        auto white = _normalFormat;
        white.color = kWhite;
        draw(kDisabledFill, kWhite, white);
    } else {
        draw(_bgColor, _lineColor, _normalFormat);
    }
    // Setting the same text again lets it take the format draw has just chosen, and centres it
    // anew.
    set_label(get_label());
    return value;
}

void RoundedButton::setIcon(const std::string& iconId, double paddingTop) {
    _icon = Image::create(iconId);
    _icon->set_paddingTop(paddingTop);
    // The icon must be stored before this, as draw is what adds it to the button.
    draw(_bgColor, _lineColor, _normalFormat);
    set_label(get_label());
}

void RoundedButton::addFocusReceiver(const keyboard::XFocusManager::Focus& receiver,
                                     const std::shared_ptr<platform::InteractiveObject>& focusTarget, int priority) {
    _focusManager->addFocusReceiver(receiver, focusTarget, priority);
}

void RoundedButton::onMouseOver() {
    // Only entering is blocked; onMouseOut still runs while disabled and simply restores the
    // normal background.
    if (_disabled) return;
    _bg->setVisible(false);
    _bgHover->setVisible(true);
}

void RoundedButton::onMouseOut() {
    _bg->setVisible(true);
    _bgHover->setVisible(false);
}

void RoundedButton::onRemovedFromStage() {
    destroy();
}

void RoundedButton::keyDownHandler(int keyCode) {
    if (std::find(_actionKeys.begin(), _actionKeys.end(), keyCode) == _actionKeys.end()) return;
    // One registration per listener: several presses before the frame make one click.
    addEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &RoundedButton::nextFrameClickHandler));
}

void RoundedButton::nextFrameClickHandler() {
    // Removing itself first makes this run once per request, not on every frame.
    removeEventListener(platform::Event::ENTER_FRAME,
                        platform::listener(this, &RoundedButton::nextFrameClickHandler));
    // Sent as an ordinary mouse click, so listeners need no separate path for the keyboard.
    dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
}

void RoundedButton::destroy() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        platform::listener(this, &RoundedButton::onRemovedFromStage));
    removeEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(this, &RoundedButton::onMouseOver));
    removeEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(this, &RoundedButton::onMouseOut));
    // Drops a key press still waiting for its frame, so no click follows after destruction.
    removeEventListener(platform::Event::ENTER_FRAME,
                        platform::listener(this, &RoundedButton::nextFrameClickHandler));
    // With no action keys left, keyDownHandler returns early for any key that still arrives.
    _actionKeys.clear();
    _focusManager->cleanup();
}

} // namespace common::ui::components
