#pragma once

#include "editor/commands/Command.h"

#include <memory>

namespace components::editor::base {
class PitchObject;
}

namespace editor::commands {

// Sets one object's scale; both values are given, the object already shows the new one when it is made.
class SetPitchObjectScaleCommand : public Command {
public:
    SetPitchObjectScaleCommand(std::shared_ptr<components::editor::base::PitchObject> pitchObject, double fromScale,
                               double toScale)
        : pitchObject(std::move(pitchObject)), fromScale(fromScale), toScale(toScale) {}

    std::string toString() const override;
    void commit() override;
    void rollback() override;
    void dispose() override { pitchObject.reset(); }

    std::shared_ptr<components::editor::base::PitchObject> pitchObject;
    double fromScale;
    double toScale;
};

} // namespace editor::commands
