#pragma once

#include "components/editor/equipments/EquipmentBase.h"

namespace components::editor::equipments {

// The ball, turned in 45° steps.
class Football : public EquipmentBase {
    PLATFORM_CLASS(Football)

    static constexpr Kind KIND{"ball", "footballScale", "footballColor", "assets:football_color"};

    // Without a record: one of this kind from the current equipment defaults.
    static std::shared_ptr<Football> create(std::shared_ptr<ObjectData> data = nullptr);
protected:
    Football() = default;
};

} // namespace components::editor::equipments
