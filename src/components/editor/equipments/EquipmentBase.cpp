/*
 * Turns, tints and sets up pitch equipment, with the type string in the record choosing the
 * behaviour. Creation ends in init, either with a given figure or through initKind, which can
 * first fill a record from the shared defaults. Step handlers only dispatch angle commands;
 * set_angle is where an angle is wrapped, recorded and shown, and it finishes by tinting the
 * figure again through set_color.
 */
#include "components/editor/equipments/EquipmentBase.h"

#include "components/editor/equipments/EquipmentSettingDefaults.h"
#include "editor/commands/SetPitchObjectAngleCommand.h"
#include "editor/editor/data/EquipmentData.h"
#include "platform/Assets.h"

#include <cmath>
#include <map>

namespace components::editor::equipments {

using ::editor::editor::data::EquipmentData;

namespace {

double controlsY(const std::string& type) {
    static const std::map<std::string, double> table{{"ball", -30}, {"cone", -25},   {"disc", -25},
                                                     {"goal", -15}, {"goal_3d", 0},  {"hurdle", -35},
                                                     {"pole", -15}, {"ring", -40},   {"wallman", -15}};
    const auto it = table.find(type);
    return it == table.end() ? 0 : it->second;
}

// The tinted part of each kind.
const char* tintedPart(const std::string& type) {
    static const std::map<std::string, const char*> table{
        {"ball", "holder/ballColor"}, {"cone", "holder/color"}, {"disc", "holder/color"}, {"ring", "holder/color"},
        {"hurdle", "holder"},         {"ladder", "holder"},     {"pole", "holder"},       {"wallman", "shape"}};
    const auto it = table.find(type);
    return it == table.end() ? nullptr : it->second;
}

// Brings an angle into [0, 360): 405 gives 45, and -45 gives 315. A tiny negative such as -1e-20
// rounds to exactly 360 when 360 is added, so the last test turns that into 0.
double wrapDegrees(double value) {
    if (!std::isfinite(value)) return 0;
    double v = std::fmod(value, 360.0);
    if (v < 0) v += 360;
    return v >= 360 ? 0 : v;
}

} // namespace

std::shared_ptr<EquipmentBase> EquipmentBase::create(std::shared_ptr<ObjectData> data,
                                                     std::shared_ptr<platform::MovieClip> figure) {
    std::shared_ptr<EquipmentBase> o(new EquipmentBase());
    o->init(std::move(data), std::move(figure));
    return o;
}

void EquipmentBase::init(std::shared_ptr<ObjectData> data, std::shared_ptr<platform::MovieClip> figure) {
    PitchObject::init(std::move(data), std::move(figure), true, false);
    set_isSelected(false);
}

void EquipmentBase::initKind(std::shared_ptr<ObjectData> data, const Kind& kind) {
    // The defaults are copied into the new record, so later changes to them don't reach this
    // piece. A missing or unreadable entry counts as 0, and a kind without a colour key keeps the
    // record's own initial colour.
    if (!data) {
        equipmentDefaults = &EquipmentSettingDefaults::getInstance();
        const auto defaults = equipmentDefaults->get_defaults();
        auto made = std::make_shared<EquipmentData>();
        made->type = kind.type;
        made->alpha = drill::toDouble(valueOf(*defaults, "defaultAlpha")).value_or(0);
        made->angle = drill::toDouble(valueOf(*defaults, "defaultAngle")).value_or(0);
        made->scale = drill::toDouble(valueOf(*defaults, kind.scaleKey)).value_or(0);
        if (kind.colorKey) made->color = drill::toInt(valueOf(*defaults, kind.colorKey)).value_or(0);
        data = std::move(made);
    }
    init(std::move(data), firstSprite(kind.symbolId));
}

bool EquipmentBase::hasKeyFrames() const {
    const auto& t = get_type();
    // Lists the kinds that rotate, so any other type, even an unknown one, is treated as having
    // key frames.
    return t != "ball" && t != "ring" && t != "cone" && t != "disc";
}

void EquipmentBase::drawControls(bool lockOnly) {
    PitchObject::drawControls(lockOnly);
    // Set after the base has built the panel. A ring's panel sits at -40, while a type without a
    // table entry, such as ladder, gets 0.
    controlsHolder->setY(controlsY(get_type()));
}

void EquipmentBase::set_angle(double value) {
    const double v = wrapDegrees(value);
    data().angle = v;
    if (hasKeyFrames()) {
        PitchObject::set_angle(v);
    } else if (auto holder = figurePart("holder")) {
        holder->setRotation(v);
    }
    // Tints after the turn, because the parts are looked up by path in the figure as it now
    // stands.
    updateEquipmentAttributes();
    angle = v;
}

void EquipmentBase::set_color(std::int32_t value) {
    platform::ColorTransform tint;
    // The mask keeps the low 24 bits, so -1 tints as 0xFFFFFF.
    tint.setColor(static_cast<std::uint32_t>(value) & 0xFFFFFF);
    if (get_type() == "wallman") {
        if (auto bg = figurePart("bg")) {
            bg->setColorTransform(tint);
            bg->setAlpha(0.7);
        }
    }
    // Types without an entry, such as goal, are not tinted here, but their colour still goes to
    // the base.
    if (const char* path = tintedPart(get_type()))
        if (auto target = figurePart(path)) target->setColorTransform(tint);
    PitchObject::set_color(value);
}

void EquipmentBase::prevAngle(platform::Event& e) {
    e.stopImmediatePropagation();
    if (hasKeyFrames()) return PitchObject::prevAngle(e);
    // The angle is passed unwrapped: from 0 this asks for -45, which set_angle turns into 315.
    dispatchCommand(
        std::make_shared<::editor::commands::SetPitchObjectAngleCommand>(sharedAs<PitchObject>(), data().angle - 45));
}

void EquipmentBase::nextAngle(platform::Event& e) {
    e.stopImmediatePropagation();
    if (hasKeyFrames()) return PitchObject::nextAngle(e);
    dispatchCommand(
        std::make_shared<::editor::commands::SetPitchObjectAngleCommand>(sharedAs<PitchObject>(), data().angle + 45));
}

} // namespace components::editor::equipments
