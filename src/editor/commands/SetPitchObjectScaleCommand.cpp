/*
 * Sets an object's scale to one of two stored absolute values, so a commit on an object already at
 * the new scale does not enlarge it again. After dispose nothing happens.
 */
#include "editor/commands/SetPitchObjectScaleCommand.h"

#include "components/editor/base/PitchObject.h"
#include "platform/Numbers.h"

namespace editor::commands {

std::string SetPitchObjectScaleCommand::toString() const {
    return "Set Pitch Object Scale (" + platform::formatNumber(fromScale) + " -> " + platform::formatNumber(toScale) +
           ")";
}

void SetPitchObjectScaleCommand::commit() {
    if (pitchObject) pitchObject->set_scale(toScale);
}

void SetPitchObjectScaleCommand::rollback() {
    if (pitchObject) pitchObject->set_scale(fromScale);
}

} // namespace editor::commands
