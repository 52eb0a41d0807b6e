#pragma once

#include "components/editor/equipments/EquipmentBase.h"

namespace components::editor::equipments {

// A pole, one key frame per view.
class Pole : public EquipmentBase {
    PLATFORM_CLASS(Pole)

    static constexpr Kind KIND{"pole", "poleScale", "poleColor", "assets:pole"};

    // Without a record: one of this kind from the current equipment defaults.
    static std::shared_ptr<Pole> create(std::shared_ptr<ObjectData> data = nullptr);
protected:
    Pole() = default;
};

} // namespace components::editor::equipments
