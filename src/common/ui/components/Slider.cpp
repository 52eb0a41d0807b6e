/*
 * Lets the user pick a value by dragging a knob along a rail. The platform moves the knob within
 * railBounds, and each stage move turns its x into _value and reports it. A press creates the
 * read-out and starts stage listening; a release, or removal from the stage, undoes both. The
 * read-out shows m_normalizedValue, which is separate from _value and changes only through
 * setNormalizedValue, so an owner updates it in answer to the events.
 */
#include "common/ui/components/Slider.h"

#include "common/ui/events/SliderEvent.h"
#include "managers/ToolTipManager.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"

#include <algorithm>
#include <sstream>

namespace common::ui::components {

namespace {

// Does nothing while there is no tooltip.
void setTooltipVisible(bool visible) {
    if (auto tip = managers::ToolTipManager::getInstance()->get_tooltip()) tip->setVisible(visible);
}

} // namespace

std::shared_ptr<KnobShape> KnobShape::create() {
    std::shared_ptr<KnobShape> shape(new KnobShape());
    auto& g = shape->graphics();
    g.clear();
    g.beginFill(0x49C1FE, 1);
    // Centred on the origin, so the knob's x is the middle of the disc and at either end half of
    // it reaches past the rail.
    g.drawCircle(0, 0, KNOB_RADIUS);
    g.endFill();
    return shape;
}

std::shared_ptr<Slider> Slider::create(double width) {
    std::shared_ptr<Slider> slider(new Slider());
    slider->floatingContainer = platform::Sprite::create();
    slider->rail = platform::Shape::create();
    slider->addChild(slider->rail);
    slider->knobShape = KnobShape::create();
    slider->knob = platform::Sprite::create();
    slider->knob->addChild(slider->knobShape);
    slider->knob->setY(3);
    slider->knob->setButtonMode(true);
    slider->addChild(slider->knob);
    auto* self = slider.get();
    using platform::MouseEvent;
    slider->knob->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(self, &Slider::onKnobMouseDown));
    slider->knob->addEventListener(MouseEvent::MOUSE_UP, platform::listener(self, &Slider::onKnobMouseUp));
    slider->knob->addEventListener(MouseEvent::RELEASE_OUTSIDE, platform::listener(self, &Slider::onKnobMouseUp));
    slider->addEventListener(platform::Event::REMOVED_FROM_STAGE,
                             platform::listener(self, &Slider::onRemovedFromStage));
    // Set before any value is applied, as set_value multiplies by it and onKnobMouseMove divides
    // by it.
    slider->sliderWidth = width;
    slider->resize(width);
    // Added last so that the read-out is drawn above the rail and the knob.
    slider->addChild(slider->floatingContainer);
    return slider;
}

// Clamps to 0..1 and moves the knob without an event: at width 200, 0.25 puts it at x 50.
double Slider::set_value(double value) {
    _value = std::max(0.0, std::min(1.0, value));
    knob->setX(sliderWidth * _value);
    return _value;
}

bool Slider::set_disabled(bool value) {
    disabled = value;
    setAlpha(value ? 0.5 : 1);
    setMouseEnabled(!value);
    setMouseChildren(!value);
    return value;
}

void Slider::resize(double width) {
    auto& g = rail->graphics();
    g.clear();
    g.beginFill(0x000000, 1);
    g.drawRoundRect(0, 0, width, 7, 10, 10);
    g.endFill();
    // The zero height locks the drag to a horizontal line. Its y must match the 3 given to the
    // knob in create, or the knob would shift when pressed.
    railBounds = {0, 3, width, 0};
    knob->setX(width * _value);
}

void Slider::setNormalizedValue(double value) {
    if (m_floatingReadOut) {
        std::ostringstream text;
        text << value;
        m_floatingReadOut->getTextField()->setHtmlText(text.str());
    }
    m_normalizedValue = value;
}

// Centres the read-out over the knob, 20 above it: with the knob at x 100, a read-out 50 wide
// starts at 75.
void Slider::placeReadOut() {
    m_floatingReadOut->setX(knob->x() - m_floatingReadOut->width() * 0.5);
    m_floatingReadOut->setY(knob->y() - m_floatingReadOut->height() - 20);
}

void Slider::onKnobMouseDown() {
    knob->startDrag(false, &railBounds);
    dragging = true;
    m_floatingReadOut = FloatingReadOut::create(nullptr, 50, 21);
    setNormalizedValue(m_normalizedValue);
    floatingContainer->addChild(m_floatingReadOut);
    placeReadOut();
    setTooltipVisible(false);
    // The stage is heard only while the knob is held.
    if (auto* s = stage()) {
        listeningStage_ = s->sharedAs<platform::DisplayObject>();
        s->addEventListener(platform::MouseEvent::MOUSE_MOVE, platform::listener(this, &Slider::onKnobMouseMove));
    }
    // Sent once the read-out is in place, so a listener can already change its text.
    dispatchEvent(events::SliderEvent(events::SliderEvent::STARTED, _value));
}

void Slider::onKnobMouseMove() {
    if (!dragging) return;
    _value = knob->x() / sliderWidth;
    // Goes out before the read-out is placed, so text set by a listener counts when the width is
    // read.
    dispatchEvent(events::SliderEvent(events::SliderEvent::CHANGE, _value));
    placeReadOut();
}

void Slider::onKnobMouseUp() {
    // Two events lead here, a release on the knob and one outside it; the flag lets just one of
    // them end the drag.
    if (!dragging) return;
    knob->stopDrag();
    dragging = false;
    stopStageListening();
    floatingContainer->removeChild(m_floatingReadOut);
    setTooltipVisible(true);
    dispatchEvent(events::SliderEvent(events::SliderEvent::RELEASED, _value));
}

// Uses the stage remembered at the press, so it does not depend on the slider still being on it.
void Slider::stopStageListening() {
    if (auto s = listeningStage_.lock())
        s->removeEventListener(platform::MouseEvent::MOUSE_MOVE, platform::listener(this, &Slider::onKnobMouseMove));
    listeningStage_.reset();
}

// Ends a drag cut short by removal, with the same clean-up as a release but without the released
// event.
void Slider::onRemovedFromStage() {
    if (dragging) {
        knob->stopDrag();
        dragging = false;
        floatingContainer->removeChild(m_floatingReadOut);
        setTooltipVisible(true);
    }
    stopStageListening();
}

} // namespace common::ui::components
