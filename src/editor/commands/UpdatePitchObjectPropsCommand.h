#pragma once

#include "editor/commands/PitchCommand.h"
#include "editor/editor/data/ObjectData.h"

#include <memory>

namespace components::editor::players {
class PlayerBase;
}

namespace editor::commands {

// Applies a player's stripes style, gender, name and shadow flags and name from a record, present fields only;
// the values the player had when the command was made are the undo record (the two flags only when it sets them).
class UpdatePitchObjectPropsCommand : public PitchCommand {
public:
    UpdatePitchObjectPropsCommand(std::shared_ptr<components::editor::players::PlayerBase> playerBase,
                                  std::shared_ptr<::editor::editor::data::ObjectData> data);

    std::string toString() const override { return "Change Pitch Object Properties"; }
    void commit() override { apply(*data); }
    void rollback() override { apply(*originalData); }
    void dispose() override;

    std::shared_ptr<components::editor::players::PlayerBase> playerBase;
    std::shared_ptr<::editor::editor::data::ObjectData> originalData;
    std::shared_ptr<::editor::editor::data::ObjectData> data;

private:
    void apply(const ::editor::editor::data::ObjectData& record);
};

} // namespace editor::commands
