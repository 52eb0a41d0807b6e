#pragma once

#include "drill/nodes/PlayersNode.h"

namespace drill::nodes {

// The goalkeepers: the players list under another element name.
class GoalkeepersNode : public PlayersNode {
    DRILL_DESCRIBED
public:
    static std::shared_ptr<GoalkeepersNode> create();

protected:
    GoalkeepersNode();
};

} // namespace drill::nodes
