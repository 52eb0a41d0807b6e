#pragma once

#include "components/editor/DefaultsRecord.h"

#include <cstdint>

namespace components::editor::equipments {

// The scale, colour, transparency and angle new equipment takes, by kind key. One instance, memory only.
class EquipmentSettingDefaults {
public:
    static constexpr double SCALE_SMALL = 0.75;
    static constexpr double SCALE_NORMAL = 1.0;
    static constexpr std::int32_t COLOR_BLACK = 0x000000;
    static constexpr std::int32_t COLOR_RED = 0xFF0000;
    static constexpr std::int32_t COLOR_YELLOW = 0xFFFF00;

    static EquipmentSettingDefaults& getInstance();

    // The record itself, not a copy: a change written into it is seen by every later reader.
    const DefaultsRecordPtr& get_defaults() const { return defaultValues; }
    void setDefaults(DefaultsRecordPtr values) { defaultValues = std::move(values); }
    void updateDefaults(DefaultsRecordPtr values) { setDefaults(std::move(values)); }

private:
    EquipmentSettingDefaults();

    DefaultsRecordPtr defaultValues;
};

} // namespace components::editor::equipments
