#pragma once

#include "editor/commands/Command.h"

#include <cstdint>
#include <memory>

namespace components::editor::players {
class PlayerBase;
}

namespace editor::commands {

// Sets a figure's pose; the pose it had when the command was made is the undo value.
class SetPlayerActionCommand : public Command {
public:
    SetPlayerActionCommand(std::shared_ptr<components::editor::players::PlayerBase> player, std::int32_t action);

    std::string toString() const override;
    void commit() override;
    void rollback() override;
    void dispose() override { player.reset(); }

    std::shared_ptr<components::editor::players::PlayerBase> player;
    std::int32_t origAction;
    std::int32_t action;
};

} // namespace editor::commands
