#pragma once

#include "components/editor/equipments/EquipmentBase.h"

namespace components::editor::equipments {

// A ring, turned in 45° steps.
class Ring : public EquipmentBase {
    PLATFORM_CLASS(Ring)

    static constexpr Kind KIND{"ring", "ringScale", "ringColor", "assets:ring"};

    // Without a record: one of this kind from the current equipment defaults.
    static std::shared_ptr<Ring> create(std::shared_ptr<ObjectData> data = nullptr);
protected:
    Ring() = default;
};

} // namespace components::editor::equipments
