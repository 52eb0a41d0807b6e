/*
 * Describes player and goalkeeper records as a chain, goalkeeper under player under object, and
 * recognises the types that stand for a person.
 */
#include "editor/editor/data/PlayerData.h"

namespace editor::editor::data {

const drill::ClassDescription& PlayerData::rtti() {
    static const drill::ClassDescription d("editor.editor.data.PlayerData", typeid(PlayerData), {},
                                           &ObjectData::rtti());
    return d;
}

const drill::ClassDescription& GoalKeeperData::rtti() {
    static const drill::ClassDescription d("editor.editor.data.GoalKeeperData", typeid(GoalKeeperData), {},
                                           &PlayerData::rtti());
    return d;
}

// Compares whole strings, so "player" passes while "player.shirt.color" does not.
bool PlayerData::isPlayer(std::string_view type) {
    return type == TYPE_PLAYER || type == TYPE_GOALKEEPER || type == TYPE_PLAYER_SUB;
}

} // namespace editor::editor::data
