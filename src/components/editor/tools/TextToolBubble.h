#pragma once

#include "components/editor/tools/TextToolBase.h"
#include "components/editor/tools/helpers/ToolPoint.h"

#include <string>

namespace components::editor::tools {

// A speech bubble: a rounded body with a tail between a red and a green point on its bottom edge and a tip,
// shaped by four handles, with the clipped editable text inside. The tail points are kept as offsets from the
// bottom-left corner, mirrored when the body is turned over.
class TextToolBubble : public TextToolBase {
    PLATFORM_CLASS(TextToolBubble)

    static constexpr double RED_GREEN_DISTANCE_MIN = 5;
    static constexpr double BORDER_PADDING = 4;
    static constexpr double BORDER_ROUNDNESS = 20;
    static constexpr const char* SEPARATOR = "##";
    static constexpr const char* DEFAULT_POINTS = "##ctrl2:12.5,120##ctrl3:39.45,60##ctrl1:115,0##ctrl4:29.5,60";

    static std::shared_ptr<TextToolBubble> create(std::shared_ptr<::editor::editor::data::ToolData> data,
                                                  bool useUnicode = true);

    void set_topRightPointX(double v) { topRightPointX = v, redrawGraphics(); }
    void set_topRightPointY(double v) { topRightPointY = v, redrawGraphics(); }
    void set_bottomLeftPointX(double v) { bottomLeftPointX = v, redrawGraphics(); }
    void set_bottomLeftPointY(double v) { bottomLeftPointY = v, redrawGraphics(); }
    void set_bottomRedPointOffsetX(double v) { bottomRedPointOffsetX = v, redrawGraphics(); }
    void set_bottomRedPointOffsetY(double v) { bottomRedPointOffsetY = v, redrawGraphics(); }
    void set_bottomGreenPointOffsetX(double v) { bottomGreenPointOffsetX = v, redrawGraphics(); }
    void set_bottomGreenPointOffsetY(double v) { bottomGreenPointOffsetY = v, redrawGraphics(); }
    void set_bottomGrayPointOffsetX(double v) { bottomGrayPointOffsetX = v, redrawGraphics(); }
    void set_bottomGrayPointOffsetY(double v) { bottomGrayPointOffsetY = v, redrawGraphics(); }
    std::int32_t get_lineColor() const { return lineColor; }
    void set_lineColor(std::int32_t value);
    std::int32_t get_fillColor() const { return fillColor; }
    void set_fillColor(std::int32_t value);
    // "##ctrl1:x,y##ctrl2:x,y##ctrl3:x,y##ctrl4:x,y": top-right corner, tip, red and green point.
    std::string get_points() const;
    // Unknown keys are ignored; a number that an entry lacks or that cannot be read, and both numbers of a key the
    // text lacks, are NaN.
    void set_points(const std::string& text);
    void restoreShape(const Shape& shape) override;
    void set_color(std::int32_t value) override;
    void set_isSelected(bool value) override;
    void updateTextLabelSize() override;
    // The green point's offset along the bottom edge, kept off the rounded corners.
    double restrictGreenPoint() const;
    // The red point's offset, at least RED_GREEN_DISTANCE_MIN past the green one.
    double restrictRedPoint() const;

    std::shared_ptr<helpers::ToolPoint> topRightCircle, bottomRedCircle, bottomGreenCircle, bottomGrayCircle;
    std::shared_ptr<platform::Sprite> borderSprite;
    double topRightPointX = 0, topRightPointY = 0, bottomLeftPointX = 0, bottomLeftPointY = 0;
    double bottomRedPointOffsetX = 0, bottomRedPointOffsetY = 0;
    double bottomGreenPointOffsetX = 0, bottomGreenPointOffsetY = 0;
    double bottomGrayPointOffsetX = 0, bottomGrayPointOffsetY = 0;
    double borderRoundnessX = 0, borderRoundnessY = 0;
    int xMul = 0, yMul = 0;

protected:
    TextToolBubble() = default;
    void init(std::shared_ptr<::editor::editor::data::ToolData> data, bool useUnicode);
    void initialize() override;
    void redrawGraphics() override;
    void onPointMove(platform::MouseEvent& e) override;
    void orient();
    bool geometryFinite() const;

    std::int32_t lineColor = 0;
    std::int32_t fillColor = 0;
};

} // namespace components::editor::tools
