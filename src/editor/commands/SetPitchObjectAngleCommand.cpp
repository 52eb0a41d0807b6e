/*
 * Sets an object's angle to one of two stored absolute values, so redo does not add up turns.
 */
#include "editor/commands/SetPitchObjectAngleCommand.h"

#include "components/editor/base/PitchObject.h"
#include "platform/Numbers.h"

namespace editor::commands {

// The old angle is read from the member, as the parameter is already moved from; pitchObject must
// stay declared before origAngle. The object must not be null here.
SetPitchObjectAngleCommand::SetPitchObjectAngleCommand(
    std::shared_ptr<components::editor::base::PitchObject> pitchObject, double angle)
    : pitchObject(std::move(pitchObject)), origAngle(this->pitchObject->get_angle()), angle(angle) {}

std::string SetPitchObjectAngleCommand::toString() const {
    return "Set Pitch Object Angle (" + platform::formatNumber(origAngle) + " -> " + platform::formatNumber(angle) +
           ")";
}

void SetPitchObjectAngleCommand::commit() {
    if (pitchObject) pitchObject->set_angle(angle);
}

void SetPitchObjectAngleCommand::rollback() {
    if (pitchObject) pitchObject->set_angle(origAngle);
}

} // namespace editor::commands
