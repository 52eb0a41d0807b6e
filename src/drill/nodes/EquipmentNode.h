#pragma once

#include "drill/nodes/PitchObjectNode.h"

#include <string>

namespace drill::nodes {

// A piece of equipment ("equipment"): its kind and colour; its position is stored shifted by (0.15, -0.2).
class EquipmentNode : public PitchObjectNode {
    DRILL_DESCRIBED
public:
    static constexpr double OFFSET_X = 0.15;
    static constexpr double OFFSET_Y = -0.2;

    static std::shared_ptr<EquipmentNode> create();

    std::shared_ptr<EquipmentTarget> get_targetEquipment() const;
    std::shared_ptr<EquipmentTarget> set_targetEquipment(const std::shared_ptr<Target>& value);

    void toObjectData(Fielded* record) override;
    // Shifts the node's own position back to the live one (also unbound), then applies scale and angle.
    void toTarget() override;
    void fromTarget() override;

protected:
    EquipmentNode();

public:
    std::optional<std::string> type;
    std::optional<std::int32_t> color;
};

} // namespace drill::nodes
