/*
 * Draws a two-position switch and animates its knob between the ends. A click starts a tween in
 * onMouseEvent, and the tween's completion flips _selected, places the knob and dispatches
 * TOGGLED. set_selected takes a shorter path that stops the tween and places the knob directly.
 * Both paths end in placeKnob, so the knob's position and opacity follow _selected.
 */
#include "rightmenu/components/ToggleSwitch.h"

#include "platform/Listener.h"
#include "platform/MouseEvent.h"
#include "platform/Tween.h"

namespace rightmenu::components {

namespace {

constexpr double kOffAlpha = 0.5;

} // namespace

std::shared_ptr<ToggleSwitch> ToggleSwitch::create(double width, double height) {
    std::shared_ptr<ToggleSwitch> toggle(new ToggleSwitch(width, height));
    toggle->init();
    return toggle;
}

void ToggleSwitch::init() {
    _toggleBg = platform::Sprite::create();
    _toggleBg->setY(_height);
    addChild(_toggleBg);
    _toggleShape = platform::Sprite::create();
    _toggleShape->setY(_height);
    addChild(_toggleShape);
    redraw();
    addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &ToggleSwitch::onMouseEvent));
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &ToggleSwitch::dispose));
}

void ToggleSwitch::redraw() {
    const double r = SWITCH_SIZE / 2;
    auto& knob = _toggleShape->graphics();
    knob.clear();
    knob.lineStyle(1, BORDER_COLOR, 1);
    knob.beginFill(SWITCH_COLOR, 1);
    knob.drawCircle(0, 0, r);
    knob.endFill();
    _toggleShape->setAlpha(kOffAlpha);

    auto& track = _toggleBg->graphics();
    track.clear();
    // With SWITCH_SIZE 16 the radius is 8: circles at x 0 and 16 plus the rectangle between them
    // make a pill from x -8 to 24.
    for (const double x : {0.0, SWITCH_SIZE}) {
        track.lineStyle(1, BORDER_COLOR, 1);
        track.beginFill(BG_COLOR, 1);
        track.drawCircle(x, 0, r);
        track.endFill();
    }
    track.beginFill(BG_COLOR, 1);
    track.drawRect(0, -r, SWITCH_SIZE, SWITCH_SIZE);
    track.endFill();
    for (const double y : {-r, r}) {
        track.lineStyle(1, BORDER_COLOR, 1);
        track.moveTo(0, y);
        track.lineTo(SWITCH_SIZE, y);
    }
}

void ToggleSwitch::placeKnob(bool on) {
    _toggleShape->setX(on ? SWITCH_SIZE : 0);
    _toggleShape->setAlpha(on ? 1 : kOffAlpha);
}

void ToggleSwitch::onMouseEvent() {
    // No second click can start a competing tween while this one runs; completion or set_selected
    // turns the mouse back on.
    setMouseEnabled(false);
    // The callback holds a weak pointer, so a running tween does not keep the switch alive.
    std::weak_ptr<ToggleSwitch> weak = sharedAs<ToggleSwitch>();
    // _selected still has its old value here, so an off switch moves to x 16 and full opacity.
    platform::Tween::to(_toggleShape, SWITCH_ANIMATION_TIME,
                        {{"x", _selected ? 0 : SWITCH_SIZE}, {"alpha", _selected ? kOffAlpha : 1}})
        .autoVisible(false)
        .onComplete([weak] {
            const auto self = weak.lock();
            if (!self) return;
            self->setMouseEnabled(true);
            // The flip comes before the dispatch, so TOGGLED listeners read the new state.
            self->_selected = !self->_selected;
            self->placeKnob(self->_selected);
            self->dispatchEvent(platform::Event(TOGGLED));
        });
}

bool ToggleSwitch::set_selected(bool value) {
    _selected = value;
    platform::Tween::stop(_toggleShape);
    // The stopped tween does not reach its callback, which would otherwise have enabled the mouse
    // again.
    setMouseEnabled(true);
    placeKnob(value);
    return _selected;
}

void ToggleSwitch::dispose() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &ToggleSwitch::dispose));
    removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &ToggleSwitch::onMouseEvent));
}

} // namespace rightmenu::components
