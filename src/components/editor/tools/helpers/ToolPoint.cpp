/*
 * Draws two kinds of handle, each as a transparent shape that widens the press area under a
 * smaller visible one; setting the colour redraws everything, and create relies on that for the
 * first drawing.
 */
#include "components/editor/tools/helpers/ToolPoint.h"

namespace components::editor::tools::helpers {

std::shared_ptr<ToolPoint> ToolPoint::create() {
    std::shared_ptr<ToolPoint> p(new ToolPoint());
    p->set_color(0xFFFFFF);
    return p;
}

void ToolPoint::set_color(std::uint32_t value) {
    color_ = value;
    redraw();
}

void ToolPoint::redraw() {
    auto& g = graphics();
    g.clear();
    g.beginFill(0x000000, 0);
    g.drawCircle(0, 0, 2 * SIZE);
    g.endFill();
    // Set only after the hit circle of radius 8 has been filled.
    g.lineStyle(1, 0xF2F2F2, 1);
    g.beginFill(color_, 1);
    g.drawCircle(0, 0, SIZE);
    g.endFill();
}

std::shared_ptr<ToolSquare> ToolSquare::create() {
    std::shared_ptr<ToolSquare> s(new ToolSquare());
    s->set_color(0x000000);
    return s;
}

void ToolSquare::set_color(std::uint32_t value) {
    color_ = value;
    redraw();
}

void ToolSquare::redraw() {
    auto& g = graphics();
    g.clear();
    // 12 at the default scale; a changed hitAreaScale takes effect at the next redraw.
    const double hit = SIZE * hitAreaScale;
    g.beginFill(0x000000, 0);
    g.drawRect(-0.5 * hit, -0.5 * hit, hit, hit);
    g.endFill();
    g.beginFill(color_, 0.3);
    g.drawRect(-0.5 * SIZE, -0.5 * SIZE, SIZE, SIZE);
    g.endFill();
}

} // namespace components::editor::tools::helpers
