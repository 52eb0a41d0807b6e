#pragma once

#include "drill/ListNode.h"

namespace drill::nodes {

// The drawings on the pitch; one ToolNode per child element.
class ToolsNode : public ListNode {
    DRILL_DESCRIBED
public:
    static std::shared_ptr<ToolsNode> create();
    std::shared_ptr<Node> nodeFactory() const override;

protected:
    ToolsNode() { tagName = "tools"; }
};

} // namespace drill::nodes
