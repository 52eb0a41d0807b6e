/*
 * Declares a drop that builds its own controls and hands them out through accessors, so its owner
 * can set their state without knowing the layout. create() returns it fully built. An owner that
 * is finished with it calls dispose(), which ends the language callback held under _languageId.
 */
#pragma once

#include "common/ui/DropContainer.h"
#include "common/ui/Label.h"
#include "common/ui/components/IconToggleButton.h"
#include "common/ui/components/ImageButton.h"

#include <memory>
#include <string>
#include <vector>

namespace editor::bottom {

// The pitch-options drop: six grass patterns, two backgrounds and the goals and lines switches. It raises nothing
// of its own: the buttons' "image_button_click" and "toggle_icon_button_click" bubble out with the canvas's ids.
class PitchSettings : public common::ui::DropContainer {
    PLATFORM_CLASS(PitchSettings)
public:
    static constexpr double PADDING = 25;
    static constexpr double COLUMN_WIDTH = 140;
    static constexpr double COLUMN_HEIGHT = 280;
    static constexpr double GAP = 5;
    static constexpr double SPACER_WIDTH = 20, SPACER_HEIGHT = 40;

    static std::shared_ptr<PitchSettings> create();

    // In the order of the kGrass table: vertical, horizontal, both, light, dark, blue. Index 3 is
    // therefore the light one.
    const std::vector<std::shared_ptr<common::ui::components::ImageButton>>& grassButtons() const { return _grass; }
    const std::vector<std::shared_ptr<common::ui::components::ImageButton>>& backgroundButtons() const {
        return _backgrounds;
    }
    const std::shared_ptr<common::ui::components::IconToggleButton>& goalsSwitch() const { return _goals; }
    const std::shared_ptr<common::ui::components::IconToggleButton>& linesSwitch() const { return _lines; }
    void dispose();

protected:
    PitchSettings() = default;
    void init();

private:
    std::vector<std::shared_ptr<common::ui::components::ImageButton>> _grass;
    std::vector<std::shared_ptr<common::ui::components::ImageButton>> _backgrounds;
    std::shared_ptr<common::ui::components::IconToggleButton> _goals;
    std::shared_ptr<common::ui::components::IconToggleButton> _lines;
    std::shared_ptr<common::ui::Label> _grassLabel;
    std::shared_ptr<common::ui::Label> _backgroundLabel;
    // Key of the language callback: init() sets it before registering, and dispose() removes by
    // it.
    std::string _languageId;
};

} // namespace editor::bottom
