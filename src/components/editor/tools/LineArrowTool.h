#pragma once

#include "components/editor/tools/LineToolBase.h"

#include <string>

namespace components::editor::tools {

// A straight line or arrow, solid or dashed, with an invisible band around it that takes presses.
class LineArrowTool : public LineToolBase {
    PLATFORM_CLASS(LineArrowTool)

    static std::shared_ptr<LineArrowTool> create(std::shared_ptr<::editor::editor::data::ToolData> data);

    // "bx,by,ex,ey" in the "%.15g" form.
    std::string get_points() const;
    // Missing or unreadable pieces are NaN; a line with a NaN end draws nothing. The record is not written.
    void set_points(const std::string& text);
    void restoreShape(const Shape& shape) override;

protected:
    LineArrowTool() = default;
    void init(std::shared_ptr<::editor::editor::data::ToolData> data);
    void redrawGraphics() override;
    void startDraw(platform::MouseEvent& e) override;
    void moveDraw(platform::MouseEvent& e) override;
    void stopDraw(platform::MouseEvent& e) override;
    void onPointMove(platform::MouseEvent& e) override;
    void storePoints() { toolData().points = get_points(); }
};

} // namespace components::editor::tools
