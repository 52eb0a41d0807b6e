/*
 * Draws a rounded button with a text field and turns a click into an event carrying the formation
 * assigned to it. init creates the field first and then calls resize, which paints the background
 * and centres the text, so later size changes use the same drawing code. Leaving the stage removes
 * both listeners.
 */
#include "rightmenu/formations/FormationButton.h"

#include "constants/Typography.h"
#include "events/RightPanelEvent.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"

namespace rightmenu::formations {

std::shared_ptr<FormationButton> FormationButton::create(double width, double height) {
    std::shared_ptr<FormationButton> button(new FormationButton(width, height));
    button->init();
    return button;
}

void FormationButton::init() {
    setUseHandCursor(true);
    setButtonMode(true);
    const auto format = constants::Typography::getFormatRightMenuFormationButton();
    _textField = platform::TextField::create();
    _textField->setDefaultTextFormat(format);
    _textField->setWidth(_width);
    _textField->setHeight(format.size.value_or(0) + 2);
    _textField->setMouseEnabled(false);
    _textField->setEmbedFonts(true);
    _textField->setSelectable(false);
    // In a button 30 high a field 16 high lands at y 7.
    _textField->setY(_height * 0.5 - _textField->height() * 0.5);
    addChild(_textField);
    addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &FormationButton::onClick));
    resize(_width, _height);
    addEventListener(platform::Event::REMOVED_FROM_STAGE,
                     platform::listener(this, &FormationButton::onRemovedFromStage));
}

std::string FormationButton::set_label(const std::string& value) {
    _textField->setText(value);
    // Returns the text as the field reports it, the same source get_label uses.
    return _textField->text();
}

void FormationButton::resize(Size width, Size height) {
    Component::resize(width, height);
    auto& g = graphics();
    // The old background is cleared first, otherwise a smaller one would be painted over the
    // larger one.
    g.clear();
    g.beginFill(BG_COLOR, 1);
    g.drawRoundRect(0, 0, _width, _height, CORNER, CORNER);
    g.endFill();
    _textField->setWidth(_width);
    _textField->setY(_height * 0.5 - _textField->height() * 0.5);
}

void FormationButton::onClick() {
    events::RightPanelEvent event(events::RightPanelEvent::DRAW_FORMATION);
    // Only the shared pointer is passed on, so receivers see the same read-only points, or a null
    // pointer when none were assigned.
    event.data = formationData;
    dispatchEvent(event);
}

void FormationButton::onRemovedFromStage() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        platform::listener(this, &FormationButton::onRemovedFromStage));
    removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &FormationButton::onClick));
}

} // namespace rightmenu::formations
