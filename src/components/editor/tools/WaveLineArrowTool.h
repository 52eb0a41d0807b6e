#pragma once

#include "components/editor/tools/LineToolBase.h"
#include "components/editor/tools/helpers/ToolSliderBlue.h"

#include <string>

namespace components::editor::tools {

// A wavy line or arrow, solid or dashed, with a band that takes presses and, while selected, two blue sliders
// for the wave length and the amplitude below its lower end.
class WaveLineArrowTool : public LineToolBase {
    PLATFORM_CLASS(WaveLineArrowTool)

    static std::shared_ptr<WaveLineArrowTool> create(std::shared_ptr<::editor::editor::data::ToolData> data);

    int get_wiggleCount() const { return wiggleCount_; }
    // Stored as given (in the record too); a length below 1 draws with the defaults' length.
    void set_wiggleCount(int value);
    int get_wiggleAmplitude() const { return wiggleAmplitude_; }
    void set_wiggleAmplitude(int value);
    std::string get_points() const;
    void set_points(const std::string& text);
    void restoreShape(const Shape& shape) override;
    void set_isSelected(bool value) override;
    void dispose() override;

    std::shared_ptr<platform::Sprite> uiContainer;
    std::shared_ptr<helpers::ToolSliderBlue> wiggleSlider, amplitudeSlider;
    std::shared_ptr<platform::MovieClip> wiggleIcon, amplitudeIcon;

protected:
    WaveLineArrowTool() = default;
    void init(std::shared_ptr<::editor::editor::data::ToolData> data);
    void initialize() override { drawProperties(); }
    void drawProperties() override;
    void redrawGraphics() override;
    void startDraw(platform::MouseEvent& e) override;
    void moveDraw(platform::MouseEvent& e) override;
    void stopDraw(platform::MouseEvent& e) override;
    void onPointMove(platform::MouseEvent& e) override;
    void onWiggleSliderChange() { set_wiggleCount(wiggleSlider->get_value()); }
    void onAmplitudeSliderChange() { set_wiggleAmplitude(amplitudeSlider->get_value()); }
    void onUIContainerDown(platform::MouseEvent& e);
    void storePoints() { toolData().points = get_points(); }

    int wiggleCount_ = 30;
    int wiggleAmplitude_ = 1;
};

} // namespace components::editor::tools
