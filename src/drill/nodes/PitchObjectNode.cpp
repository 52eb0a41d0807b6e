/*
 * Moves the shared pitch attributes along three paths: into a data record for creating an object,
 * onto a bound object, and back from it. Optional values that are unset are skipped on the way
 * out, leaving the receiver's own value in place. Derived nodes call these methods first and then
 * add or correct their own fields.
 */
#include "drill/nodes/PitchObjectNode.h"

namespace drill::nodes {

const ClassDescription& PitchObjectNode::rtti() {
    using P = PitchObjectNode;
    // The two positions are registered with their setters, so generic writes go through set_xPos
    // and set_yPos; the others are written directly.
    static const ClassDescription d("drill.nodes.PitchObjectNode", typeid(P),
                                    FieldsOf<P>()
                                        .field("alpha", &P::alpha)
                                        .field("angle", &P::angle)
                                        .field("childIndex", &P::childIndex)
                                        .field("isLocked", &P::isLocked)
                                        .field("scale", &P::scale)
                                        .property("xPos", &P::xPos, &P::set_xPos)
                                        .property("yPos", &P::yPos, &P::set_yPos)
                                        .list(),
                                    &Node::rtti());
    return d;
}

PitchObjectNode::PitchObjectNode() {
    static const NameList names{"alpha", "angle", "childIndex", "isLocked", "scale", "xPos", "yPos"};
    attributes = names;
}

std::shared_ptr<PitchTarget> PitchObjectNode::get_targetPitchObject() const {
    // Null when nothing is bound or the bound target is of another kind, which the callers treat
    // as nothing to do.
    return std::dynamic_pointer_cast<PitchTarget>(get_targetObject());
}

std::shared_ptr<PitchTarget> PitchObjectNode::set_targetPitchObject(const std::shared_ptr<Target>& value) {
    set_targetObject(value);
    return get_targetPitchObject();
}

void PitchObjectNode::toObjectData(Fielded* record) {
    if (!record) return;
    copyIfSet(*record, "alpha", alpha);
    copyIfSet(*record, "angle", angle);
    copyIfSet(*record, "childIndex", childIndex);
    copyIfSet(*record, "scale", scale);
    // The stored flag travels with the record so that it survives a save; the lock shown is the object's own.
    copyIfSet(*record, "isLocked", isLocked);
    // A position counts only as a pair: with one coordinate missing, neither is written.
    if (xPos && yPos) {
        record->setField("xPos", *xPos);
        record->setField("yPos", *yPos);
    }
}

void PitchObjectNode::toTarget() {
    Node::toTarget();
    const auto object = get_targetPitchObject();
    if (!object) return;
    // Scale and angle are not applied here; derived classes that need them do so themselves.
    if (alpha) object->set_transparency(*alpha);
    if (xPos && yPos) object->setCurrPos(*xPos, *yPos);
}

void PitchObjectNode::fromTarget() {
    const auto object = get_targetPitchObject();
    if (!object) return;
    alpha = object->get_transparency();
    scale = object->get_scale();
    set_xPos(object->currPosX());
    set_yPos(object->currPosY());
    // An object without an index in its parent is stored as 0.
    childIndex = object->childIndexInParent().value_or(0);
    // These two come from the object's data record, and are overwritten even when the record
    // yields no value.
    auto& record = object->pitchObjectData();
    isLocked = toBool(record.getField("isLocked"));
    angle = toDouble(record.getField("angle"));
}

} // namespace drill::nodes
