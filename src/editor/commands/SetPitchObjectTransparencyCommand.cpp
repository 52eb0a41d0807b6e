/*
 * Changes one pitch object's transparency and puts it back. Both directions write
 * originalTransparency together with the live value, so a later command made for the same object
 * starts from whatever was last committed or rolled back.
 */
#include "editor/commands/SetPitchObjectTransparencyCommand.h"

#include "components/editor/base/PitchObject.h"
#include "platform/Numbers.h"

namespace editor::commands {

// The starting value is read through the member, because the parameter of the same name has
// already been moved from.
SetPitchObjectTransparencyCommand::SetPitchObjectTransparencyCommand(
    std::shared_ptr<components::editor::base::PitchObject> pitchObject, double toTransparency)
    : pitchObject(std::move(pitchObject)), fromTransparency(this->pitchObject->originalTransparency),
      toTransparency(toTransparency) {}

std::string SetPitchObjectTransparencyCommand::toString() const {
    return "Set Pitch Object Transparency (" + platform::formatNumber(fromTransparency) + " -> " +
           platform::formatNumber(toTransparency) + ")";
}

void SetPitchObjectTransparencyCommand::commit() {
    pitchObject->set_transparency(toTransparency);
    pitchObject->originalTransparency = toTransparency;
}

void SetPitchObjectTransparencyCommand::rollback() {
    pitchObject->set_transparency(fromTransparency);
    pitchObject->originalTransparency = fromTransparency;
    const bool selected = pitchObject->get_isSelected();
    pitchObject->set_isSelected(false);
    pitchObject->set_isSelected(selected);
}

} // namespace editor::commands
