#pragma once

#include "drill/ListNode.h"

namespace drill::nodes {

// The equipment on the pitch; one EquipmentNode per child element, whatever its name.
class EquipmentsNode : public ListNode {
    DRILL_DESCRIBED
public:
    static std::shared_ptr<EquipmentsNode> create();
    std::shared_ptr<Node> nodeFactory() const override;

protected:
    EquipmentsNode() { tagName = "equipments"; }
};

} // namespace drill::nodes
