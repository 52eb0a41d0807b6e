/*
 * Reuses the child factory and showName of PlayersNode, replacing just the tag name once the base
 * constructor has set its own.
 */
#include "drill/nodes/GoalkeepersNode.h"

namespace drill::nodes {

const ClassDescription& GoalkeepersNode::rtti() {
    static const ClassDescription d("drill.nodes.GoalkeepersNode", typeid(GoalkeepersNode), {}, &PlayersNode::rtti());
    return d;
}

std::shared_ptr<GoalkeepersNode> GoalkeepersNode::create() {
    return made<GoalkeepersNode>();
}

GoalkeepersNode::GoalkeepersNode() { tagName = "goalkeepers"; }

} // namespace drill::nodes
