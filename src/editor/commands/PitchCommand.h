#pragma once

#include "editor/commands/Command.h"
#include "editor/pitch/PitchArea.h"
#include "platform/Geometry.h"

#include <memory>
#include <string>

namespace editor::commands {

// A command that acts on one canvas, through the canvas's own operations.
class PitchCommand : public Command {
public:
    explicit PitchCommand(std::shared_ptr<pitch::PitchArea> pitchArea) : pitchArea(std::move(pitchArea)) {}
    void dispose() override { pitchArea.reset(); }

    // "[object ClassName]".
    static std::string objectText(const pitch::PitchArea::Item& object);
    // "{ x => 1, y => 2.5 }".
    static std::string positionText(const platform::Point& position);

    std::shared_ptr<pitch::PitchArea> pitchArea;
};

} // namespace editor::commands
