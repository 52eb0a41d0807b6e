/*
 * Supplies the corner count, default points and outline for a quadrilateral and an ellipse;
 * ShapeToolBase does the rest and calls drawShape between opening and closing the fill.
 */
#include "components/editor/tools/RectangleTool.h"

#include <algorithm>
#include <cmath>

namespace components::editor::tools {

std::shared_ptr<RectangleTool> RectangleTool::create(std::shared_ptr<::editor::editor::data::ToolData> data) {
    std::shared_ptr<RectangleTool> t(new RectangleTool());
    // init needs an owning shared_ptr already in place, because the base takes weak_from_this
    // while building its panel.
    t->init(std::move(data), 4, DEFAULT_POINTS);
    return t;
}

platform::Point RectangleTool::drawShape(platform::Graphics& g) {
    // Handles are stored top-left, top-right, bottom-right, bottom-left: the outline's order.
    g.moveTo(corners_[0].x, corners_[0].y);
    // Ending on corner 0 closes the path, so the border gets its fourth side.
    for (std::size_t i : {1, 2, 3, 0}) g.lineTo(corners_[i].x, corners_[i].y);
    return corners_[0];
}

std::shared_ptr<OvalTool> OvalTool::create(std::shared_ptr<::editor::editor::data::ToolData> data) {
    std::shared_ptr<OvalTool> t(new OvalTool());
    t->init(std::move(data), 2, DEFAULT_POINTS);
    return t;
}

platform::Point OvalTool::drawShape(platform::Graphics& g) {
    // Either point may be the upper or left one: (100,20) and (0,80) give a box at (0,20), 100
    // wide and 60 high.
    const double left = std::min(corners_[0].x, corners_[1].x);
    const double top = std::min(corners_[0].y, corners_[1].y);
    g.drawEllipse(left, top, std::abs(corners_[1].x - corners_[0].x), std::abs(corners_[1].y - corners_[0].y));
    return {left, top};
}

} // namespace components::editor::tools
