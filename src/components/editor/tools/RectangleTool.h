#pragma once

#include "components/editor/tools/ShapeToolBase.h"

namespace components::editor::tools {

// A filled quadrilateral whose four corners (top-left, top-right, bottom-right, bottom-left) move alone.
class RectangleTool : public ShapeToolBase {
    PLATFORM_CLASS(RectangleTool)

    static constexpr const char* DEFAULT_POINTS = "15,5,100,10,95,90,0,95";

    static std::shared_ptr<RectangleTool> create(std::shared_ptr<::editor::editor::data::ToolData> data);

protected:
    RectangleTool() = default;
    platform::Point drawShape(platform::Graphics& g) override;
};

// A filled ellipse in the box between two points that move alone.
class OvalTool : public ShapeToolBase {
    PLATFORM_CLASS(OvalTool)

    static constexpr const char* DEFAULT_POINTS = "0,0,100,100";

    static std::shared_ptr<OvalTool> create(std::shared_ptr<::editor::editor::data::ToolData> data);

protected:
    OvalTool() = default;
    platform::Point drawShape(platform::Graphics& g) override;
};

} // namespace components::editor::tools
