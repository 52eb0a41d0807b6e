/*
 * Carries equipment between its stored form and the live object, adding the offset when reading
 * the object and subtracting it when writing out. A live (10, 10) is stored as (10.15, 9.8). Each
 * conversion relies on the base class for the shared fields.
 */
#include "drill/nodes/EquipmentNode.h"

namespace drill::nodes {

const ClassDescription& EquipmentNode::rtti() {
    static const ClassDescription d(
        "drill.nodes.EquipmentNode", typeid(EquipmentNode),
        FieldsOf<EquipmentNode>().field("type", &EquipmentNode::type).field("color", &EquipmentNode::color).list(),
        &PitchObjectNode::rtti());
    return d;
}

std::shared_ptr<EquipmentNode> EquipmentNode::create() {
    return made<EquipmentNode>();
}

EquipmentNode::EquipmentNode() {
    tagName = "equipment";
    // Built once, from the seven names the base constructor has just set.
    static const NameList names = attributes.with([](auto& list) {
        list.emplace_back("type");
        list.emplace_back("color");
    });
    attributes = names;
}

std::shared_ptr<EquipmentTarget> EquipmentNode::get_targetEquipment() const {
    return std::dynamic_pointer_cast<EquipmentTarget>(get_targetObject());
}

std::shared_ptr<EquipmentTarget> EquipmentNode::set_targetEquipment(const std::shared_ptr<Target>& value) {
    set_targetObject(value);
    return get_targetEquipment();
}

void EquipmentNode::toObjectData(Fielded* record) {
    PitchObjectNode::toObjectData(record);
    if (!record) return;
    if (type) record->setField("type", *type);
    if (color) record->setField("color", *color);
    // Must follow the base call, which writes the unshifted position into the record; the node
    // itself stays unchanged here.
    record->setField("xPos", toDouble(record->getField("xPos")).value_or(0) - OFFSET_X);
    record->setField("yPos", toDouble(record->getField("yPos")).value_or(0) - OFFSET_Y);
}

void EquipmentNode::toTarget() {
    // Changes the node before the base step passes the position on. Unset coordinates become set,
    // and a second call would shift again.
    set_xPos(xPos.value_or(0) - OFFSET_X);
    set_yPos(yPos.value_or(0) - OFFSET_Y);
    PitchObjectNode::toTarget();
    const auto object = get_targetPitchObject();
    if (!object) return;
    if (scale) object->set_scale(*scale);
    if (angle) object->set_angle(*angle);
}

void EquipmentNode::fromTarget() {
    PitchObjectNode::fromTarget();
    const auto object = get_targetPitchObject();
    if (!object) return;
    auto& record = object->pitchObjectData();
    type = toText(record.getField("type"));
    color = toInt(record.getField("color"));
    // The base step has just stored the live position, so the offset is added once.
    set_xPos(xPos.value_or(0) + OFFSET_X);
    set_yPos(yPos.value_or(0) + OFFSET_Y);
}

} // namespace drill::nodes
