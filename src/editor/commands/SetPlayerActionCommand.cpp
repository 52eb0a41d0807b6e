/*
 * Switches a player's action and back; once dispose has dropped the player, commit and rollback do
 * nothing.
 */
#include "editor/commands/SetPlayerActionCommand.h"

#include "components/editor/players/PlayerBase.h"

namespace editor::commands {

// A player must be given, since its action is read here; an unset action is recorded as 0.
SetPlayerActionCommand::SetPlayerActionCommand(std::shared_ptr<components::editor::players::PlayerBase> player,
                                               std::int32_t action)
    : player(std::move(player)), origAction(this->player->get_currAction().value_or(0)), action(action) {}

std::string SetPlayerActionCommand::toString() const {
    return "Set Player Base Action (" + std::to_string(origAction) + " -> " + std::to_string(action) + ")";
}

void SetPlayerActionCommand::commit() {
    if (player) player->set_currAction(action);
}

void SetPlayerActionCommand::rollback() {
    if (player) player->set_currAction(origAction);
}

} // namespace editor::commands
