#pragma once

#include "components/editor/base/ToolObject.h"
#include "components/editor/tools/helpers/ToolArrowTip.h"
#include "components/editor/tools/helpers/ToolPoint.h"

#include <memory>

namespace components::editor::tools {

// A line with a begin and an end point in its own coordinates, a square handle on each and an arrow tip; drawn
// by press, drag and release on the stage. Subclasses draw it in redrawGraphics on drawSprite.
class LineToolBase : public base::ToolObject {
    PLATFORM_CLASS(LineToolBase)

    double get_arrowStroke() const { return arrowStroke; }
    // Stores the stroke (in the record too) and sizes the tip.
    void set_arrowStroke(double value);
    bool get_isDashed() const { return isDashed; }
    void set_isDashed(bool value);
    void set_beginPointX(double v) { beginPointX = v, redrawGraphics(); }
    void set_beginPointY(double v) { beginPointY = v, redrawGraphics(); }
    void set_endPointX(double v) { endPointX = v, redrawGraphics(); }
    void set_endPointY(double v) { endPointY = v, redrawGraphics(); }
    // Tip size of an arrow stroke: 2.5 → 3, 3.75 → 4.25, 5 → 5.75, anything else unchanged.
    static double getActualArrowStroke(double arrowStroke);
    platform::Point translatePoint(const platform::DisplayObject& target, double x, double y) const;
    void set_color(std::int32_t value) override;
    void set_isSelected(bool value) override;
    // Arms the stage: the next press there starts the line at the tool's origin.
    virtual void startDrawing();
    void dispose() override;

    std::shared_ptr<helpers::ToolSquare> beginSquare;
    std::shared_ptr<helpers::ToolSquare> endSquare;
    std::shared_ptr<helpers::ToolArrowTip> tip;
    std::shared_ptr<platform::Sprite> drawSprite;
    double beginPointX = 0, beginPointY = 0, endPointX = 0, endPointY = 0;
    double hitAreaThickness = 1;

protected:
    LineToolBase() = default;
    void init(std::shared_ptr<::editor::editor::data::ToolData> data);
    // The hit band, colour, strokes and dash of the record, shared by every line kind.
    void applyLineSettings(const ::editor::editor::data::ToolData& data);
    // The two end points as the record's "points" text, and back (missing points read as NaN).
    std::string endPointsText() const;
    void setEndPointsText(const std::string& text);
    // All four at once, drawn once.
    void setEndPoints(double bx, double by, double ex, double ey);
    virtual void startDraw(platform::MouseEvent& e);
    virtual void moveDraw(platform::MouseEvent& /*e*/) {}
    virtual void stopDraw(platform::MouseEvent& e);
    void onPointMove(platform::MouseEvent& e) override;
    // Removes the stage listeners of a drawing under way.
    void endDrawing();

    double arrowStroke = 0;
    bool isDashed = false;

private:
    std::weak_ptr<platform::EventDispatcher> drawingStage_;
};

} // namespace components::editor::tools
