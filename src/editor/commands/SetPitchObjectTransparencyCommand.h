#pragma once

#include "editor/commands/Command.h"

#include <memory>

namespace components::editor::base {
class PitchObject;
}

namespace editor::commands {

// The transparency slider's change of one object; the value before the drag waits in originalTransparency.
class SetPitchObjectTransparencyCommand : public Command {
public:
    SetPitchObjectTransparencyCommand(std::shared_ptr<components::editor::base::PitchObject> pitchObject,
                                      double toTransparency);

    std::string toString() const override;
    void commit() override;
    // Also redraws the selection look, keeping whether the object is selected.
    void rollback() override;
    void dispose() override { pitchObject.reset(); }

    std::shared_ptr<components::editor::base::PitchObject> pitchObject;
    double fromTransparency;
    double toTransparency;
};

} // namespace editor::commands
