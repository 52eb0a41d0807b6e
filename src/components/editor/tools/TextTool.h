#pragma once

#include "components/editor/tools/TextToolBase.h"
#include "components/editor/tools/helpers/ToolPoint.h"

#include <string>

namespace components::editor::tools {

// A text box spanned by two corner handles: the text clipped 4 pixels inside the box, a yellow frame with an
// invisible grab band while selected, and in-place editing whose keys never reach the canvas.
class TextTool : public TextToolBase {
    PLATFORM_CLASS(TextTool)

    static constexpr double BORDER_PADDING = 4;
    static constexpr const char* DEFAULT_POINTS = "0,0,120,50";

    static std::shared_ptr<TextTool> create(std::shared_ptr<::editor::editor::data::ToolData> data,
                                            bool useUnicode = true);

    void set_topLeftPointX(double v) { setCorner(topLeftPointX, v); }
    void set_topLeftPointY(double v) { setCorner(topLeftPointY, v); }
    void set_bottomRightPointX(double v) { setCorner(bottomRightPointX, v); }
    void set_bottomRightPointY(double v) { setCorner(bottomRightPointY, v); }
    std::string get_points() const;
    // Missing or unreadable numbers are NaN; such a box shows no frame.
    void set_points(const std::string& text);
    void restoreShape(const Shape& shape) override;
    void set_color(std::int32_t value) override;
    void set_isSelected(bool value) override;
    void updateTextLabelSize() override;

    std::shared_ptr<helpers::ToolPoint> topLeftCircle, bottomRightCircle;
    std::shared_ptr<platform::Sprite> borderSprite;
    double topLeftPointX = 0, topLeftPointY = 0, bottomRightPointX = 0, bottomRightPointY = 0;
    double borderAlpha = 1;
    double hitAreaThickness = 10;

protected:
    TextTool() = default;
    void init(std::shared_ptr<::editor::editor::data::ToolData> data, bool useUnicode);
    void initialize() override;
    void redrawGraphics() override;
    void onPointMove(platform::MouseEvent& e) override;
    void setCorner(double& corner, double value);
    bool cornersFinite() const;
};

} // namespace components::editor::tools
