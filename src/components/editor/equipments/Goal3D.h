#pragma once

#include "components/editor/equipments/EquipmentBase.h"
#include "components/editor/tools/helpers/ToolSliderBlue.h"
#include "vl3d/Goals3D.h"

namespace components::editor::equipments {

// A goal drawn from the 144 pre-rendered views and turned with a blue slider (one command per change) or the
// step commands; its angle counts image steps in [0, 144).
class Goal3D : public EquipmentBase {
    PLATFORM_CLASS(Goal3D)

    static std::shared_ptr<Goal3D> create(std::shared_ptr<ObjectData> data = nullptr);

    // Wrapped into [0, 144) (a non-finite angle counts as 0), shown and recorded; the slider follows.
    void set_angle(double value) override;
    void prevAngle(platform::Event& e) override;
    void nextAngle(platform::Event& e) override;
    void set_isSelected(bool value) override;
    void dispose() override;

    std::shared_ptr<platform::Sprite> uiContainer;
    std::shared_ptr<tools::helpers::ToolSliderBlue> sizeSlider;
    std::shared_ptr<platform::MovieClip> sizeIcon;
    std::shared_ptr<vl3d::Goals3D> goals;

protected:
    Goal3D() = default;
    void drawControls(bool lockOnly = false) override;
    void onUIContainerDown(platform::MouseEvent& e);
    void onSizeSliderChange();
};

} // namespace components::editor::equipments
