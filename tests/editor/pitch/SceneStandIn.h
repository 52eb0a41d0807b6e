#pragma once

#include "editor/commands/CommandHistory.h"
#include "editor/commands/events/CommandEvent.h"
#include "editor/pitch/PitchAreaOwner.h"
#include "platform/Sprite.h"

#include <string>
#include <vector>

namespace pitch_test {

// Stands in for the editor scene: commits the canvas's command events into a history and records what the
// canvas reports.
class SceneStandIn : public platform::Sprite, public editor::pitch::PitchAreaOwner {
    PLATFORM_CLASS(SceneStandIn)

    static std::shared_ptr<SceneStandIn> create() {
        std::shared_ptr<SceneStandIn> scene(new SceneStandIn());
        scene->addEventListener(editor::commands::events::CommandEvent::COMMAND,
                                [s = scene.get()](editor::commands::events::CommandEvent& e) {
                                    s->commandNames.push_back(e.command->toString());
                                    s->history.commit(e.command);
                                });
        return scene;
    }

    void onMultiSelectByDrag(bool hasSelection) override { reports.push_back(hasSelection ? "drag:1" : "drag:0"); }
    void onMultiGroupState(bool on) override { reports.push_back(on ? "group:1" : "group:0"); }
    bool pitchKeysAllowed() const override { return !dialogOpen; }

    editor::commands::CommandHistory history;
    std::vector<std::string> commandNames;
    std::vector<std::string> reports;
    bool dialogOpen = false;

protected:
    SceneStandIn() = default;
};

} // namespace pitch_test
