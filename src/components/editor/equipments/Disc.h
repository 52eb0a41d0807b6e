#pragma once

#include "components/editor/equipments/EquipmentBase.h"

namespace components::editor::equipments {

// A flat disc marker, turned in 45° steps.
class Disc : public EquipmentBase {
    PLATFORM_CLASS(Disc)

    static constexpr Kind KIND{"disc", "discScale", "discColor", "assets:disc"};

    // Without a record: one of this kind from the current equipment defaults.
    static std::shared_ptr<Disc> create(std::shared_ptr<ObjectData> data = nullptr);
protected:
    Disc() = default;
};

} // namespace components::editor::equipments
