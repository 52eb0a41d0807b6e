#pragma once

#include "components/editor/equipments/EquipmentBase.h"

namespace components::editor::equipments {

// A goal, one key frame per view; its selection keeps an invisible glow.
class Goal : public EquipmentBase {
    PLATFORM_CLASS(Goal)

    static constexpr Kind KIND{"goal", "goalScale", nullptr, "assets:goal"};

    // Without a record: one of this kind from the current equipment defaults.
    static std::shared_ptr<Goal> create(std::shared_ptr<ObjectData> data = nullptr);
    void set_isSelected(bool value) override;

protected:
    Goal() = default;
};

} // namespace components::editor::equipments
