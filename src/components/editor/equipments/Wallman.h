#pragma once

#include "components/editor/equipments/EquipmentBase.h"

namespace components::editor::equipments {

// A mannequin wall, one key frame per view.
class Wallman : public EquipmentBase {
    PLATFORM_CLASS(Wallman)

    static constexpr Kind KIND{"wallman", "wallmanScale", "wallmanColor", "assets:wallman"};

    // Without a record: one of this kind from the current equipment defaults.
    static std::shared_ptr<Wallman> create(std::shared_ptr<ObjectData> data = nullptr);
protected:
    Wallman() = default;
};

} // namespace components::editor::equipments
