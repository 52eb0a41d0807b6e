/*
 * Shows a goal through the frames of Goals3D and lets a slider turn it. A record is filled in from
 * the defaults if none is passed, and a stopped clip holding the goal goes to init. A slider
 * change is sent as an angle command and also applied at once through set_angle, which brings
 * record, goal view and slider to the same step. The slider and its container come from
 * drawControls, so that must have run before the angle or the selection is set.
 */
#include "components/editor/equipments/Goal3D.h"

#include "components/editor/equipments/EquipmentSettingDefaults.h"
#include "constants/PitchObjects.h"
#include "editor/commands/SetPitchObjectAngleCommand.h"
#include "editor/editor/data/EquipmentData.h"
#include "platform/Filters.h"
#include "platform/MouseEvent.h"

#include <cmath>

namespace components::editor::equipments {

using platform::MouseEvent;

std::shared_ptr<Goal3D> Goal3D::create(std::shared_ptr<ObjectData> data) {
    std::shared_ptr<Goal3D> o(new Goal3D());
    if (!data) {
        o->equipmentDefaults = &EquipmentSettingDefaults::getInstance();
        const auto defaults = o->equipmentDefaults->get_defaults();
        auto made = std::make_shared<::editor::editor::data::EquipmentData>();
        made->type = ::editor::editor::data::EquipmentData::TYPE_GOAL_3D;
        // A default that is missing or can't be converted becomes 0, the scale included.
        made->alpha = drill::toDouble(valueOf(*defaults, "defaultAlpha")).value_or(0);
        made->angle = drill::toDouble(valueOf(*defaults, "defaultAngle")).value_or(0);
        made->scale = drill::toDouble(valueOf(*defaults, "goalScale")).value_or(0);
        data = std::move(made);
    }
    auto figure = platform::MovieClip::create();
    figure->stop();
    // Made before init, because set_angle and dispose use goals without a null check.
    o->goals = vl3d::Goals3D::create();
    figure->addChild(o->goals);
    o->init(std::move(data), figure);
    return o;
}

void Goal3D::drawControls(bool lockOnly) {
    EquipmentBase::drawControls(lockOnly);
    // The slider replaces the step buttons of the base, so their listeners come off before the
    // buttons leave controlsHolder.
    btnPrevAction->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &PitchObject::prevAngle));
    btnNextAction->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &PitchObject::nextAngle));
    for (const auto& c : std::initializer_list<std::shared_ptr<platform::DisplayObject>>{btnPrevAction, btnNextAction,
                                                                                         textAction})
        controlsHolder->removeChild(c);
    // Sits beside controlsHolder, not inside it, which is why set_isSelected has to show and hide
    // both.
    uiContainer = platform::Sprite::create();
    addChild(uiContainer);
    uiContainer->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &Goal3D::onUIContainerDown));
    sizeSlider = tools::helpers::ToolSliderBlue::create();
    sizeSlider->setX(-50);
    sizeSlider->setY(50);
    sizeSlider->isSnap = true;
    sizeSlider->snapStep = 1;
    sizeSlider->set_min(0);
    sizeSlider->set_max(vl3d::Goals3D::FRAMES);
    sizeSlider->set_value(72);
    uiContainer->addChild(sizeSlider);
    data().angle = sizeSlider->get_value();
    sizeSlider->addEventListener(platform::Event::CHANGE, platform::listener(this, &Goal3D::onSizeSliderChange));
    sizeIcon = symbol("tools:PenWiggleAmplitudeIcon");
    sizeIcon->setX(sizeSlider->x() - 30);
    sizeIcon->setY(sizeSlider->y());
    uiContainer->addChild(sizeIcon);
}

void Goal3D::set_angle(double value) {
    // 150 becomes 6 and -1 becomes 143. A tiny negative such as -1e-20 rounds to 144 when the
    // frame count is added, so the last check sets it to 0.
    double v = std::isfinite(value) ? std::fmod(value, double(vl3d::Goals3D::FRAMES)) : 0;
    if (v < 0) v += vl3d::Goals3D::FRAMES;
    if (v >= vl3d::Goals3D::FRAMES) v = 0;
    data().angle = v;
    goals->set_angle(v);
    // The slider takes whole steps: at 6.7 it stands at 6 while record and goal keep 6.7.
    sizeSlider->set_value(int(v));
    angle = v;
}

void Goal3D::onSizeSliderChange() {
    const double value = sizeSlider->get_value();
    // The command carries the slider's raw value; at the right end that is 144, which set_angle
    // then wraps to 0.
    dispatchCommand(std::make_shared<::editor::commands::SetPitchObjectAngleCommand>(sharedAs<PitchObject>(), value));
    set_angle(value);
}

void Goal3D::prevAngle(platform::Event& e) {
    e.stopImmediatePropagation();
    // Not wrapped here: from step 0 this sends -1, which set_angle maps to 143.
    dispatchCommand(
        std::make_shared<::editor::commands::SetPitchObjectAngleCommand>(sharedAs<PitchObject>(), data().angle - 1));
}

void Goal3D::nextAngle(platform::Event& e) {
    e.stopImmediatePropagation();
    dispatchCommand(
        std::make_shared<::editor::commands::SetPitchObjectAngleCommand>(sharedAs<PitchObject>(), data().angle + 1));
}

void Goal3D::onUIContainerDown(MouseEvent& e) { e.stopImmediatePropagation(); }

void Goal3D::set_isSelected(bool value) {
    constexpr auto glow = constants::PitchObjects::SELECTED_ATTRIBUTES;
    pitchObject->setFilters({std::make_shared<platform::GlowFilter>(glow.color, value ? glow.alpha : 0.0, 4, 4, 1)});
    uiContainer->setVisible(value);
    controlsHolder->setVisible(value);
    isSelected_ = value;
}

void Goal3D::dispose() {
    PitchObject::dispose();
    goals->dispose();
    sizeSlider->removeEventListener(platform::Event::CHANGE, platform::listener(this, &Goal3D::onSizeSliderChange));
    sizeSlider->dispose();
    uiContainer->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &Goal3D::onUIContainerDown));
}

} // namespace components::editor::equipments
