#pragma once

#include "components/editor/base/ToolObject.h"
#include "components/editor/tools/helpers/ToolPoint.h"
#include "components/editor/tools/helpers/ToolSlider.h"

#include <string>
#include <vector>

namespace components::editor::tools {

// What the rectangle and the oval share: grey corner handles that each move alone, a fill in the object's colour
// under a border of its own colour and alpha, and a panel of two transparency sliders over the first corner.
class ShapeToolBase : public base::ToolObject {
    PLATFORM_CLASS(ShapeToolBase)

    std::int32_t get_lineColor() const { return lineColor; }
    void set_lineColor(std::int32_t value);
    void set_fillAlpha(double value);
    void set_lineAlpha(double value);
    void set_color(std::int32_t value) override;
    void set_isSelected(bool value) override;
    // Corner i's coordinates; each writes the record's points and redraws.
    void set_pointX(std::size_t i, double value);
    void set_pointY(std::size_t i, double value);
    double pointX(std::size_t i) const { return corners_.at(i).x; }
    double pointY(std::size_t i) const { return corners_.at(i).y; }
    // The corners as "x,y,..." in the "%.15g" form.
    std::string get_points() const;
    // Missing or unreadable numbers are NaN; a shape with a NaN corner draws nothing.
    void set_points(const std::string& text);
    void restoreShape(const Shape& shape) override;
    void dispose() override;

    std::vector<std::shared_ptr<helpers::ToolPoint>> handles;
    std::shared_ptr<platform::Sprite> drawSprite;
    std::shared_ptr<platform::Sprite> uiContainer;
    std::shared_ptr<platform::TextField> transparencyLabel, lineLabel, fillLabel;
    std::shared_ptr<helpers::ToolSlider> lineSlider, fillSlider;

protected:
    ShapeToolBase() = default;
    void init(std::shared_ptr<::editor::editor::data::ToolData> data, std::size_t corners, const char* defaultPoints);
    void drawProperties() override;
    void onPointMove(platform::MouseEvent& e) override;
    void redrawGraphics() override;
    // Draws the outline path into drawSprite's open fill; returns where the panel goes.
    virtual platform::Point drawShape(platform::Graphics& g) = 0;
    bool cornersFinite() const;
    void onLineSliderChange() { set_lineAlpha(1 - lineSlider->get_value() / 100.0); }
    void onFillSliderChange() { set_fillAlpha(1 - fillSlider->get_value() / 100.0); }

    std::vector<platform::Point> corners_;
    std::int32_t lineColor = 0;
    double fillAlpha = 0;
    double lineAlpha = 0;
    std::string labelsId_;
};

} // namespace components::editor::tools
