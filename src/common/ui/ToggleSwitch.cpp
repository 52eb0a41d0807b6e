/*
 * Stacks three sprites, the off-colour track, the on-colour track and the knob, and shows the
 * state by the knob's x and the alpha of the on-colour track. A click runs two tweens of equal
 * length, and the knob's tween alone flips the state and raises the event when it ends. Setting
 * the state from code stops both tweens and writes the end positions directly.
 */
#include "common/ui/ToggleSwitch.h"

#include "platform/MouseEvent.h"
#include "platform/Tween.h"

namespace common::ui {

namespace {

constexpr double kTrackX = 14.6;
constexpr double kTrackLength = 18.8;
// Knob centre at rest: off at 14.6 + 0.7 = 15.3, on at 14.6 + 18.8 - 0.7 = 32.7.
constexpr double kKnobOff = kTrackX + ToggleSwitch::SWITCH_OFFSET;
constexpr double kKnobOn = kTrackX + kTrackLength - ToggleSwitch::SWITCH_OFFSET;

} // namespace

std::shared_ptr<ToggleSwitch> ToggleSwitch::create(double width, double height) {
    std::shared_ptr<ToggleSwitch> toggle(new ToggleSwitch(width, height));
    toggle->setButtonMode(true);
    toggle->_toggleBgBorder = platform::Sprite::create();
    toggle->addChild(toggle->_toggleBgBorder);
    toggle->_toggleBgInner = platform::Sprite::create();
    toggle->addChild(toggle->_toggleBgInner);
    toggle->_toggleShape = platform::Sprite::create();
    toggle->addChild(toggle->_toggleShape);
    toggle->redraw();
    auto* self = toggle.get();
    toggle->addEventListener(platform::MouseEvent::CLICK, platform::listener(self, &ToggleSwitch::onMouseEvent));
    toggle->addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(self, &ToggleSwitch::dispose));
    return toggle;
}

void ToggleSwitch::redraw() {
    _toggleShape->setX(kKnobOff);
    _toggleShape->setY(_height);
    auto& knob = _toggleShape->graphics();
    knob.clear();
    knob.beginFill(SWITCH_COLOR, 1);
    knob.drawCircle(0, 0, SWITCH_SIZE / 2);
    knob.endFill();
    _toggleBgBorder->setX(kTrackX);
    _toggleBgBorder->setY(_height);
    drawToggleEllipse(_toggleBgBorder->graphics(), OFF_COLOR, kTrackLength, BG_SCALE);
    _toggleBgInner->setX(kTrackX);
    _toggleBgInner->setY(_height);
    _toggleBgInner->setAlpha(0);
    drawToggleEllipse(_toggleBgInner->graphics(), BG_COLOR, kTrackLength, BG_SCALE);
}

// Draws a pill from two end circles and a rectangle between their centres. The rectangle is length
// high, which equals the circles' diameter at ratio 0.5: length 18.8 gives r = 9.4 and a span from
// -9.4 to 9.4.
void ToggleSwitch::drawToggleEllipse(platform::Graphics& g, std::uint32_t color, double length, double ratio) {
    const double r = ratio * length;
    g.clear();
    g.beginFill(color, 1);
    g.drawCircle(0, 0, r);
    g.beginFill(color, 1);
    g.drawCircle(length, 0, r);
    g.beginFill(color, 1);
    g.drawRect(0, -r, length, length);
    g.endFill();
}

void ToggleSwitch::onMouseEvent() {
    // Blocks further clicks until the slide ends, so a second one cannot start from the state not
    // yet flipped.
    setMouseEnabled(false);
    // The tween can outlive the switch, so its callback holds a weak pointer and does nothing once
    // the switch is gone.
    std::weak_ptr<ToggleSwitch> weak = sharedAs<ToggleSwitch>();
    platform::Tween::to(_toggleShape, SWITCH_ANIMATION_TIME, {{"x", _selected ? kKnobOff : kKnobOn}})
        .onComplete([weak] {
            auto self = weak.lock();
            if (!self) return;
            self->setMouseEnabled(true);
            self->_selected = !self->_selected;
            self->dispatchEvent(platform::Event(TOGGLED));
        });
    platform::Tween::to(_toggleBgInner, SWITCH_ANIMATION_TIME, {{"alpha", _selected ? 0.0 : 1.0}})
        .autoVisible(false);
}

bool ToggleSwitch::set_selected(bool value) {
    _selected = value;
    platform::Tween::stop(_toggleShape);
    platform::Tween::stop(_toggleBgInner);
    // A stopped slide does not reach the callback that turns the mouse back on, so it is done
    // here.
    setMouseEnabled(true);
    _toggleShape->setX(value ? kKnobOn : kKnobOff);
    _toggleBgInner->setAlpha(value ? 1 : 0);
    return _selected;
}

void ToggleSwitch::dispose() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &ToggleSwitch::dispose));
    removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &ToggleSwitch::onMouseEvent));
}

} // namespace common::ui
