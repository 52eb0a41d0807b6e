#pragma once

#include "drill/ListNode.h"

namespace drill::nodes {

// The outfield players; one PlayerNode per child element, whatever its name.
class PlayersNode : public ListNode {
    DRILL_DESCRIBED
public:
    static std::shared_ptr<PlayersNode> create();
    std::shared_ptr<Node> nodeFactory() const override;

protected:
    PlayersNode();

public:
    // Whether the group's name labels are shown.
    bool showName = false;
};

} // namespace drill::nodes
