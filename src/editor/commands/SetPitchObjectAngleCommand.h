#pragma once

#include "editor/commands/Command.h"

#include <memory>

namespace components::editor::base {
class PitchObject;
}

namespace editor::commands {

// Turns one object to a new angle in its own unit; the angle it had when the command was made is the undo value.
class SetPitchObjectAngleCommand : public Command {
public:
    SetPitchObjectAngleCommand(std::shared_ptr<components::editor::base::PitchObject> pitchObject, double angle);

    std::string toString() const override;
    void commit() override;
    void rollback() override;
    void dispose() override { pitchObject.reset(); }

    std::shared_ptr<components::editor::base::PitchObject> pitchObject;
    double origAngle;
    double angle;
};

} // namespace editor::commands
