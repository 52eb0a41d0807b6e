#pragma once

#include "components/editor/equipments/EquipmentBase.h"

namespace components::editor::equipments {

// An agility ladder, one key frame per view.
class Ladder : public EquipmentBase {
    PLATFORM_CLASS(Ladder)

    static constexpr Kind KIND{"ladder", "ladderScale", "ladderColor", "assets:ladder"};

    // Without a record: one of this kind from the current equipment defaults.
    static std::shared_ptr<Ladder> create(std::shared_ptr<ObjectData> data = nullptr);
protected:
    Ladder() = default;
};

} // namespace components::editor::equipments
