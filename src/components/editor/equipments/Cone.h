#pragma once

#include "components/editor/equipments/EquipmentBase.h"

namespace components::editor::equipments {

// A cone, turned in 45° steps.
class Cone : public EquipmentBase {
    PLATFORM_CLASS(Cone)

    static constexpr Kind KIND{"cone", "coneScale", "coneColor", "assets:cone"};

    // Without a record: one of this kind from the current equipment defaults.
    static std::shared_ptr<Cone> create(std::shared_ptr<ObjectData> data = nullptr);
protected:
    Cone() = default;
};

} // namespace components::editor::equipments
