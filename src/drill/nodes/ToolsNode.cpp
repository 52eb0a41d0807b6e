/*
 * Makes the list create a ToolNode for each entry through nodeFactory, and leaves the rest of the
 * work to ListNode.
 */
#include "drill/nodes/ToolsNode.h"

#include "drill/nodes/ToolNode.h"

namespace drill::nodes {

const ClassDescription& ToolsNode::rtti() {
    static const ClassDescription d("drill.nodes.ToolsNode", typeid(ToolsNode), {}, &ListNode::rtti());
    return d;
}

std::shared_ptr<ToolsNode> ToolsNode::create() { return made<ToolsNode>(); }

std::shared_ptr<Node> ToolsNode::nodeFactory() const { return ToolNode::create(); }

} // namespace drill::nodes
