/*
 * Maps pointer positions along a ruler to whole numbers and back to a knob position. A drag
 * listens on the stage from press to release and changes the value at every move, while a press on
 * the ruler first slides the knob and sets the value when it arrives. Both ways go through
 * calculateValue and send the change event after the value is stored, so listeners can read it at
 * once.
 */
#include "components/editor/tools/helpers/ToolSlider.h"

#include "constants/Typography.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"

#include <cmath>

namespace components::editor::tools::helpers {

using platform::MouseEvent;

namespace {

std::shared_ptr<platform::Sprite> plainRuler() {
    auto r = platform::Sprite::create();
    r->graphics().lineStyle(1, 0x000000, 1);
    r->graphics().beginFill(0xAAAAAA, 1);
    r->graphics().drawRoundRect(0, 0, 58, 4, 4, 4);
    r->graphics().endFill();
    return r;
}

std::shared_ptr<platform::Sprite> plainButton() {
    auto b = platform::Sprite::create();
    auto& g = b->graphics();
    // The transparent circle gives the knob a press area of twice its visible radius.
    g.beginFill(0x000000, 0);
    g.drawCircle(0, 0, 10);
    g.endFill();
    g.lineStyle(1, 0x000000, 1);
    g.beginFill(0xFFFFFF, 1);
    g.drawCircle(0, 0, 5);
    g.endFill();
    return b;
}

} // namespace

std::shared_ptr<ToolSliderTooltip> ToolSliderTooltip::create() {
    std::shared_ptr<ToolSliderTooltip> t(new ToolSliderTooltip());
    auto& g = t->graphics();
    g.lineStyle(1, 0x000000, 1);
    g.beginFill(0x000000, 1);
    g.drawRect(-TOOLTIP_WIDTH * 0.5, -TOOLTIP_HEIGHT * 0.5, TOOLTIP_WIDTH, TOOLTIP_HEIGHT);
    g.endFill();
    t->label = platform::TextField::create();
    t->label->setSelectable(false);
    t->label->setDefaultTextFormat(constants::Typography::getToolPitchSelector());
    t->label->setAutoSize("center");
    t->label->setX(-15);
    t->label->setY(-7.5);
    t->label->setWidth(30);
    t->label->setHeight(15);
    t->addChild(t->label);
    // Without mouse input the tooltip cannot take presses meant for the knob or ruler beneath it.
    t->setMouseEnabled(false);
    t->setMouseChildren(false);
    return t;
}

std::shared_ptr<ToolSlider> ToolSlider::create() {
    std::shared_ptr<ToolSlider> s(new ToolSlider());
    s->init();
    return s;
}

void ToolSlider::init() {
    ruler = plainRuler();
    ruler->setY(-ruler->height() * 0.5);
    ruler->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &ToolSlider::onRulerDown));
    addChild(ruler);
    button = plainButton();
    button->setButtonMode(true);
    button->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &ToolSlider::onButtonDown));
    addChild(button);
    tooltip = ToolSliderTooltip::create();
    // Reads the ruler's width and moves the tooltip, so both must exist by now.
    placeTooltip();
    tooltip->setY(-tooltip->height());
    tooltip->setVisible(false);
    addChild(tooltip);
}

// The new knob stays at its own x until a setter or a ruler press moves it.
void ToolSlider::useParts(std::shared_ptr<platform::Sprite> newRuler, std::shared_ptr<platform::Sprite> newButton) {
    removeChild(ruler);
    removeChild(button);
    button->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &ToolSlider::onButtonDown));
    ruler = std::move(newRuler);
    ruler->setY(-ruler->height() * 0.5);
    ruler->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &ToolSlider::onRulerDown));
    addChild(ruler);
    button = std::move(newButton);
    button->setButtonMode(true);
    button->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &ToolSlider::onButtonDown));
    addChild(button);
}

// Moves the knob but leaves value_ as it is, so set the range before the value.
int ToolSlider::set_min(int v) {
    min_ = v;
    updateButtonPosition();
    return min_;
}

int ToolSlider::set_max(int v) {
    max_ = v;
    updateButtonPosition();
    return max_;
}

int ToolSlider::set_value(int v) {
    value_ = calculateValue(v);
    updateButtonPosition();
    return value_;
}

int ToolSlider::calculateValue(int v) const {
    if (v < min_) v = min_;
    if (v > max_) v = max_;
    // floor(x + 0.5) rounds halves up for negative numbers too: with a step of 10, 45 becomes 50
    // and -45 becomes -40. A step of 0 is skipped because it would divide by zero.
    if (isSnap && snapStep != 0) v = int(std::floor(double(v) / snapStep + 0.5)) * snapStep;
    return v;
}

void ToolSlider::updateButtonPosition() {
    // An empty range keeps the knob at the start.
    const int span = max_ - min_;
    // With a range of 10 to 60, a value of 35 and a ruler 60 wide, the knob goes to 60 * 25 / 50 =
    // 30.
    button->setX(span == 0 ? 0 : get_rulerWidth() * double(value_ - min_) / double(span));
}

void ToolSlider::placeTooltip() { tooltip->setX(max_ == 0 ? 0 : get_rulerWidth() * (double(value_) / max_)); }

void ToolSlider::onButtonDown(MouseEvent&) {
    auto* stage = this->stage();
    if (!stage) return;
    // Drops the listeners of a drag whose release never arrived before new ones are added.
    endDrag();
    // Remembered weakly, so endDrag can reach the same stage after the slider has left it, without
    // keeping that stage alive.
    dragStage_ = stage->weak_from_this();
    stage->addEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &ToolSlider::onButtonUp));
    stage->addEventListener(MouseEvent::MOUSE_MOVE, platform::listener(this, &ToolSlider::onButtonMove));
    tooltip->setVisible(true);
    placeTooltip();
    tooltip->set_text(std::to_string(value_));
}

void ToolSlider::onButtonMove(MouseEvent& e) {
    sliderPointGlobal = {e.stageX, e.stageY};
    sliderPointLocal = globalToLocal(sliderPointGlobal);
    const double w = get_rulerWidth();
    // Inverse of updateButtonPosition, rounded to the nearest whole number: on a ruler 60 wide
    // with a range of 0 to 100, a pointer at 15 gives 25.
    const double candidate = std::floor((sliderPointLocal.x - ruler->x()) / w * (max_ - min_) + min_ + 0.5);
    // Limited before the conversion, since a double outside the range of int has no defined
    // result.
    set_value(int(std::clamp(candidate, -1e9, 1e9)));
    placeTooltip();
    tooltip->set_text(std::to_string(value_));
    dispatchEvent(platform::Event(platform::Event::CHANGE));
}

void ToolSlider::onButtonUp(MouseEvent&) {
    endDrag();
    tooltip->setVisible(false);
}

void ToolSlider::endDrag() {
    // Does nothing when no drag is running or the stage is gone.
    if (auto stage = dragStage_.lock()) {
        stage->removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &ToolSlider::onButtonUp));
        stage->removeEventListener(MouseEvent::MOUSE_MOVE, platform::listener(this, &ToolSlider::onButtonMove));
    }
    dragStage_.reset();
}

void ToolSlider::onRulerDown(MouseEvent& e) {
    const auto local = ruler->globalToLocal({e.stageX, e.stageY});
    const int px = int(std::floor(local.x + 0.5));
    // Worked out at the press, but value_ keeps its old number until the tween completes.
    const int target = calculateValue(int(std::floor(px / get_rulerWidth() * (max_ - min_) + min_ + 0.5)));
    knobTween_.stop();
    // The callback holds only a weak pointer, so a running tween does not keep the slider alive,
    // and a slider already destroyed is skipped.
    std::weak_ptr<platform::EventDispatcher> weak = weak_from_this();
    knobTween_ = platform::Tween::to(button, 0.5, {{"x", double(px)}}).onComplete([weak, target] {
        if (auto self = std::dynamic_pointer_cast<ToolSlider>(weak.lock())) {
            // Also moves the knob from the pressed pixel to the exact place of the clamped and
            // snapped value.
            self->set_value(target);
            self->dispatchEvent(platform::Event(platform::Event::CHANGE));
        }
    });
}

// A ruler press still in progress is dropped here, so its value is not set.
void ToolSlider::dispose() {
    endDrag();
    knobTween_.stop();
    tooltip->setVisible(false);
}

} // namespace components::editor::tools::helpers
