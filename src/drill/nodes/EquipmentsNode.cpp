/*
 * Makes the "equipments" list build its entries through EquipmentNode::create, and adds no fields
 * to those described by ListNode.
 */
#include "drill/nodes/EquipmentsNode.h"

#include "drill/nodes/EquipmentNode.h"

namespace drill::nodes {

const ClassDescription& EquipmentsNode::rtti() {
    static const ClassDescription d("drill.nodes.EquipmentsNode", typeid(EquipmentsNode), {}, &ListNode::rtti());
    return d;
}

std::shared_ptr<EquipmentsNode> EquipmentsNode::create() {
    return made<EquipmentsNode>();
}

std::shared_ptr<Node> EquipmentsNode::nodeFactory() const { return EquipmentNode::create(); }

} // namespace drill::nodes
