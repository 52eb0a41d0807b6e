#pragma once

#include "editor/editor/data/ObjectData.h"

#include <array>
#include <string_view>

namespace editor::editor::data {

// The record of a piece of equipment; its `type` is one of the ten kinds below.
class EquipmentData : public ObjectData {
    DRILL_DESCRIBED
public:
    static constexpr const char* TYPE_FOOTBALL = "ball";
    static constexpr const char* TYPE_CONE = "cone";
    static constexpr const char* TYPE_GOAL = "goal";
    static constexpr const char* TYPE_GOAL_3D = "goal_3d";
    static constexpr const char* TYPE_DISC = "disc";
    static constexpr const char* TYPE_HURDLE = "hurdle";
    static constexpr const char* TYPE_LADDER = "ladder";
    static constexpr const char* TYPE_POLE = "pole";
    static constexpr const char* TYPE_RING = "ring";
    static constexpr const char* TYPE_WALLMAN = "wallman";
    static constexpr std::array<std::string_view, 10> KINDS{TYPE_FOOTBALL, TYPE_CONE,   TYPE_GOAL, TYPE_GOAL_3D,
                                                            TYPE_DISC,     TYPE_HURDLE, TYPE_LADDER, TYPE_POLE,
                                                            TYPE_RING,     TYPE_WALLMAN};

    // The type is one of the ten kinds, compared exactly.
    static bool isEquipment(std::string_view type);
};

} // namespace editor::editor::data
