#pragma once

#include "editor/editor/data/ObjectData.h"

#include <string_view>

namespace editor::editor::data {

// The record of a person on the pitch: an outfield player, a substitute or a goalkeeper, told apart by `type`.
class PlayerData : public ObjectData {
    DRILL_DESCRIBED
public:
    static constexpr const char* TYPE_PLAYER = "player";
    static constexpr const char* TYPE_PLAYER_SKIN = "player.skin.color";
    static constexpr const char* TYPE_PLAYER_SHIRT = "player.shirt.color";
    static constexpr const char* TYPE_PLAYER_SHORTS = "player.shorts.color";
    static constexpr const char* TYPE_PLAYER_SOCKS = "player.socks.color";
    static constexpr const char* TYPE_PLAYER_STRIPES = "player.stripes.color";
    static constexpr const char* TYPE_PLAYER_SUB = "subPlayer";
    static constexpr const char* TYPE_PLAYER_SUB_SKIN = "subPlayer.skin.color";
    static constexpr const char* TYPE_PLAYER_SUB_SHIRT = "subPlayer.shirt.color";
    static constexpr const char* TYPE_PLAYER_SUB_SHORTS = "subPlayer.shorts.color";
    static constexpr const char* TYPE_PLAYER_SUB_SOCKS = "subPlayer.socks.color";
    static constexpr const char* TYPE_PLAYER_SUB_STRIPES = "subPlayer.stripes.color";
    static constexpr const char* TYPE_GOALKEEPER = "goalkeeper";
    static constexpr const char* TYPE_GOALKEEPER_SKIN = "goalkeeper.skin.color";
    static constexpr const char* TYPE_GOALKEEPER_SHIRT = "goalkeeper.shirt.color";
    static constexpr const char* TYPE_GOALKEEPER_SHORTS = "goalkeeper.shorts.color";
    static constexpr const char* TYPE_GOALKEEPER_SOCKS = "goalkeeper.socks.color";
    static constexpr const char* TYPE_GOALKEEPER_STRIPES = "goalkeeper.stripes.color";

    // The object's type names a person: "player", "goalkeeper" or "subPlayer".
    static bool isPlayer(std::string_view type);
};

// A goalkeeper's record; adds nothing, so code that must know a goalkeeper compares `type`.
class GoalKeeperData : public PlayerData {
    DRILL_DESCRIBED
};

} // namespace editor::editor::data
