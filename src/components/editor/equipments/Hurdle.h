#pragma once

#include "components/editor/equipments/EquipmentBase.h"

namespace components::editor::equipments {

// A hurdle, one key frame per view.
class Hurdle : public EquipmentBase {
    PLATFORM_CLASS(Hurdle)

    static constexpr Kind KIND{"hurdle", "hurdleScale", "hurdleColor", "assets:hurdle"};

    // Without a record: one of this kind from the current equipment defaults.
    static std::shared_ptr<Hurdle> create(std::shared_ptr<ObjectData> data = nullptr);
protected:
    Hurdle() = default;
};

} // namespace components::editor::equipments
