#pragma once

#include "drill/ListNode.h"

namespace drill::nodes {

// The substitutes; one SubNode per child element.
class SubsNode : public ListNode {
    DRILL_DESCRIBED
public:
    static std::shared_ptr<SubsNode> create();
    std::shared_ptr<Node> nodeFactory() const override;

protected:
    SubsNode();

public:
    bool showName = false;
};

} // namespace drill::nodes
