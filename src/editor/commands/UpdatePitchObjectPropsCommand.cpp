#include "editor/commands/UpdatePitchObjectPropsCommand.h"

#include "components/editor/players/PlayerBase.h"

namespace editor::commands {

UpdatePitchObjectPropsCommand::UpdatePitchObjectPropsCommand(
    std::shared_ptr<components::editor::players::PlayerBase> playerBase,
    std::shared_ptr<::editor::editor::data::ObjectData> data)
    : PitchCommand(nullptr), playerBase(std::move(playerBase)), data(std::move(data)) {
    originalData = std::make_shared<::editor::editor::data::ObjectData>();
    originalData->stripes = this->playerBase->get_stripes();
    originalData->gender = this->playerBase->get_gender();
    // The label and the shadow come back as they were shown, and only when this command changes them: the record's
    // flags are those the player was made with, so a name typed later would otherwise hide a label shown since.
    if (this->data->name) originalData->name = this->playerBase->get_playerNameVisible();
    if (this->data->shadow) originalData->shadow = this->playerBase->get_playerShadowVisible();
    originalData->playerName = this->playerBase->get_playerName();
}

void UpdatePitchObjectPropsCommand::apply(const ::editor::editor::data::ObjectData& record) {
    if (record.stripes) playerBase->set_stripes(*record.stripes);
    if (record.gender) playerBase->set_gender(*record.gender);
    if (record.name) playerBase->set_playerNameVisible(*record.name);
    if (record.shadow) playerBase->set_playerShadowVisible(*record.shadow);
    if (record.playerName) playerBase->set_playerName(*record.playerName);
}

void UpdatePitchObjectPropsCommand::dispose() {
    PitchCommand::dispose();
    playerBase.reset();
    originalData.reset();
    data.reset();
}

} // namespace editor::commands
