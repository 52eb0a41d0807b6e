/*
 * Narrows a player to what the bench stores: names are removed from the attribute list, while the
 * inherited fields remain.
 */
#include "drill/nodes/SubNode.h"

#include <algorithm>

namespace drill::nodes {

const ClassDescription& SubNode::rtti() {
    static const ClassDescription d("drill.nodes.SubNode", typeid(SubNode), {}, &PlayerNode::rtti());
    return d;
}

std::shared_ptr<SubNode> SubNode::create() { return made<SubNode>(); }

SubNode::SubNode() {
    tagName = "sub";
    static const NameList names = attributes.with([](auto& list) {
        // These are attribute names, so "switch" and "action" stand here, not currentSwitch and
        // currentAction.
        for (const char* a : {"gender", "angle", "switch", "action"})
            if (const auto it = std::find(list.begin(), list.end(), a); it != list.end()) list.erase(it);
    });
    attributes = names;
}

const FieldTable& SubNode::getRttiFields() const {
    static const FieldTable table = ClassDescription::merge({&rtti(), &PitchObjectNode::rtti(), &PlayerNode::rtti()});
    return table;
}

void SubNode::toObjectData(Fielded* record) {
    PlayerNode::toObjectData(record);
    // A scale that is set has already been copied by the base call.
    if (record && !scale) record->setField("scale", BENCH_SCALE);
}

} // namespace drill::nodes
