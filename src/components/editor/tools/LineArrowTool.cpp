/*
 * Draws a straight line with a tip, solid or dashed, between two end points. Drawing and dragging
 * change the end coordinates, redrawGraphics() derives angle, squares, tip and hit band from them,
 * and storePoints() follows each change.
 */
#include "components/editor/tools/LineArrowTool.h"

#include "components/editor/tools/helpers/DashLineUtil.h"
#include "platform/MouseEvent.h"

#include <cmath>
#include <numbers>

namespace components::editor::tools {

using helpers::DashLineUtil;

std::shared_ptr<LineArrowTool> LineArrowTool::create(std::shared_ptr<::editor::editor::data::ToolData> data) {
    std::shared_ptr<LineArrowTool> t(new LineArrowTool());
    t->init(std::move(data));
    return t;
}

void LineArrowTool::init(std::shared_ptr<::editor::editor::data::ToolData> data) {
    LineToolBase::init(data);
    applyLineSettings(*data);
    if (data->points) set_points(*data->points);
    set_isSelected(false);
}

std::string LineArrowTool::get_points() const {
    return endPointsText();
}

void LineArrowTool::set_points(const std::string& text) {
    setEndPointsText(text);
}

void LineArrowTool::redrawGraphics() {
    const double bx = beginPointX, by = beginPointY, ex = endPointX, ey = endPointY;
    // The angle is in radians and the tip turns in degrees: from (0,0) to (0,10) gives π/2, so the
    // tip is rotated by 90. A line of no length gets 0.
    set_angle(std::atan2(ey - by, ex - bx));
    const double a = get_angle();
    auto& g = drawSprite->graphics();
    g.clear();
    const bool drawable = std::isfinite(bx) && std::isfinite(by) && std::isfinite(ex) && std::isfinite(ey);
    tip->setVisible(drawable);
    if (!drawable) return;
    beginSquare->setX(bx);
    beginSquare->setY(by);
    endSquare->setX(ex);
    endSquare->setY(ey);
    tip->setX(ex);
    tip->setY(ey);
    tip->setRotation(a * 180 / std::numbers::pi);
    const double h = hitAreaThickness;
    // Offset at right angles to the line. For a horizontal line with h = 10 it is (0,-10), so the
    // band reaches 10 to either side and is 20 wide.
    const double ox = h * std::cos(a - std::numbers::pi / 2), oy = h * std::sin(a - std::numbers::pi / 2);
    // Zero alpha keeps the band invisible while it widens the area that can be pressed.
    g.beginFill(0x000000, 0);
    g.moveTo(bx + ox, by + oy);
    g.lineTo(ex + ox, ey + oy);
    g.lineTo(ex - ox, ey - oy);
    g.lineTo(bx - ox, by - oy);
    g.lineTo(bx + ox, by + oy);
    g.endFill();
    if (isDashed) {
        DashLineUtil::lineStyle(lineStroke, get_color());
        // Dashes begin 5 pixels along the line: one running right from (0,0) starts at (5,0).
        DashLineUtil::moveTo(g, bx + 5 * std::cos(a), by + 5 * std::sin(a));
        DashLineUtil::lineTo(g, ex, ey);
    } else {
        g.lineStyle(lineStroke, static_cast<std::uint32_t>(get_color()) & 0xFFFFFF, 1);
        g.moveTo(bx, by);
        g.lineTo(ex, ey);
    }
}

void LineArrowTool::startDraw(platform::MouseEvent& e) {
    LineToolBase::startDraw(e);
    // Starts as a line of no length at the tool's own origin; moveDraw() then moves just the end.
    set_beginPointX(0);
    set_beginPointY(0);
    set_endPointX(0);
    set_endPointY(0);
    storePoints();
}

void LineArrowTool::moveDraw(platform::MouseEvent& e) {
    LineToolBase::moveDraw(e);
    const auto p = translatePoint(*this, e.stageX, e.stageY);
    set_endPointX(p.x);
    set_endPointY(p.y);
    storePoints();
    redrawGraphics();
}

void LineArrowTool::stopDraw(platform::MouseEvent& e) {
    LineToolBase::stopDraw(e);
    storePoints();
}

void LineArrowTool::onPointMove(platform::MouseEvent& e) {
    LineToolBase::onPointMove(e);
    storePoints();
}

void LineArrowTool::restoreShape(const Shape& shape) {
    set_points(shape.points.value_or(""));
    // Written after set_points(), so points absent from the shape stay absent in the record
    // instead of becoming an empty text.
    toolData().points = shape.points;
}

} // namespace components::editor::tools
