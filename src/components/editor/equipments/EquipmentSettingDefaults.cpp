/*
 * Holds the starting values for new equipment in one shared record, built on the first
 * getInstance() call. EquipmentBase looks entries up by the key strings in each Kind, so a key
 * renamed here must be renamed there too, or the lookup falls back to 0.
 */
#include "components/editor/equipments/EquipmentSettingDefaults.h"

namespace components::editor::equipments {

EquipmentSettingDefaults& EquipmentSettingDefaults::getInstance() {
    static EquipmentSettingDefaults instance;
    return instance;
}

EquipmentSettingDefaults::EquipmentSettingDefaults() {
    // These values last until setDefaults swaps the record or someone writes into it.
    setDefaults(std::make_shared<DefaultsRecord>(DefaultsRecord{
        {"footballScale", SCALE_SMALL}, {"wallmanScale", SCALE_NORMAL}, {"goalScale", SCALE_NORMAL},
        {"coneScale", SCALE_SMALL},     {"ladderColor", COLOR_RED},     {"defaultAlpha", 1.0},
        {"defaultAngle", 0},            {"poleColor", COLOR_RED},       {"discColor", COLOR_RED},
        {"ladderScale", SCALE_NORMAL},  {"poleScale", SCALE_SMALL},     {"discScale", SCALE_SMALL},
        {"hurdleColor", COLOR_RED},     {"ringColor", COLOR_YELLOW},    {"footballColor", COLOR_BLACK},
        {"wallmanColor", COLOR_YELLOW}, {"hurdleScale", SCALE_NORMAL},  {"coneColor", COLOR_RED},
        {"ringScale", SCALE_NORMAL},
    }));
}

} // namespace components::editor::equipments
