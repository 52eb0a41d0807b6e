#pragma once

#include "components/editor/tools/LineToolBase.h"

#include <memory>
#include <string>
#include <vector>

namespace components::editor::tools {

// A curved line or arrow: one quadratic curve fitted to the path drawn freehand, then bent by its control circle
// (with guide lines) and moved by its end squares. Keeps three texts in its record: pointsBezier, points and
// pointsArray.
class LineArcTool : public LineToolBase {
    PLATFORM_CLASS(LineArcTool)

    using PointRef = std::shared_ptr<platform::Point>;

    static std::shared_ptr<LineArcTool> create(std::shared_ptr<::editor::editor::data::ToolData> data);

    void set_controlPointX(double v) { controlPointX = v, redrawGraphics(); }
    void set_controlPointY(double v) { controlPointY = v, redrawGraphics(); }
    // "bx,by,cx,cy,ex,ey".
    std::string get_pointsBezier() const;
    void set_pointsBezier(const std::string& text);
    // Every entry of the point list as "x,y,...".
    std::string get_points() const;
    // Rebuilds the point list and the path from pairs (a last odd piece is ignored) and applies three or more.
    void set_points(const std::string& text);
    void restoreShape(const Shape& shape) override;
    // The recorded path as "x_y,x_y,...".
    std::string get_pointsArray() const;
    void set_pointsArray(const std::string& text);
    // Fits the curve through the recorded sample farthest from the line between the first and the last one.
    void calculateCurvePoints();
    void drawCurve();
    void set_isSelected(bool value) override;
    void startDrawing() override;

    static double distance(const platform::Point& a, const platform::Point& b);
    static double triangleArea(const platform::Point& a, const platform::Point& b, const platform::Point& c);
    static double distancePointLine(const platform::Point& p, const platform::Point& a, const platform::Point& b);

    std::shared_ptr<helpers::ToolPoint> controlCircle;
    std::shared_ptr<platform::Sprite> arcControlsHolder;  // the guide lines, beneath everything
    std::shared_ptr<platform::Sprite> controlCircleHolder;  // the control circle, above the curve
    double controlPointX = 0, controlPointY = 0;

protected:
    LineArcTool() = default;
    // All six at once, drawn once.
    void setCurvePoints(double bx, double by, double cx, double cy, double ex, double ey);
    void init(std::shared_ptr<::editor::editor::data::ToolData> data);
    void initialize() override;
    void redrawGraphics() override;
    void startDraw(platform::MouseEvent& e) override;
    void moveDraw(platform::MouseEvent& e) override;
    void stopDraw(platform::MouseEvent& e) override;
    void onPointMove(platform::MouseEvent& e) override;
    void strokeCurve();
    void storeTexts();

    std::vector<PointRef> points_;
    std::vector<PointRef> pointsArray_;
};

} // namespace components::editor::tools
