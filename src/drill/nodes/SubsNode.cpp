/*
 * Supplies SubNode::create as the child factory for the "subs" list, with a showName attribute of
 * its own because it derives from ListNode directly, not from PlayersNode.
 */
#include "drill/nodes/SubsNode.h"

#include "drill/nodes/SubNode.h"

namespace drill::nodes {

const ClassDescription& SubsNode::rtti() {
    static const ClassDescription d("drill.nodes.SubsNode", typeid(SubsNode),
                                    FieldsOf<SubsNode>().field("showName", &SubsNode::showName).list(),
                                    &ListNode::rtti());
    return d;
}

std::shared_ptr<SubsNode> SubsNode::create() { return made<SubsNode>(); }

SubsNode::SubsNode() {
    tagName = "subs";
    static const NameList names{"showName"};
    attributes = names;
}

std::shared_ptr<Node> SubsNode::nodeFactory() const { return SubNode::create(); }

} // namespace drill::nodes
