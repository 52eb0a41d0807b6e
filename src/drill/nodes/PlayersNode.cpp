/*
 * Supplies PlayerNode::create as the child factory for the "players" list and adds the showName
 * attribute. GoalkeepersNode inherits both, so a change here reaches the goalkeepers too.
 */
#include "drill/nodes/PlayersNode.h"

#include "drill/nodes/PlayerNode.h"

namespace drill::nodes {

const ClassDescription& PlayersNode::rtti() {
    static const ClassDescription d("drill.nodes.PlayersNode", typeid(PlayersNode),
                                    FieldsOf<PlayersNode>().field("showName", &PlayersNode::showName).list(),
                                    &ListNode::rtti());
    return d;
}

std::shared_ptr<PlayersNode> PlayersNode::create() { return made<PlayersNode>(); }

PlayersNode::PlayersNode() {
    tagName = "players";
    // The attribute name equals the field name, so no renaming map is needed.
    static const NameList names{"showName"};
    attributes = names;
}

std::shared_ptr<Node> PlayersNode::nodeFactory() const { return PlayerNode::create(); }

} // namespace drill::nodes
