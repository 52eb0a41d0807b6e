/*
 * Redraws the whole triangle whenever its colour or size is set.
 */
#include "components/editor/tools/helpers/ToolArrowTip.h"

namespace components::editor::tools::helpers {

std::shared_ptr<ToolArrowTip> ToolArrowTip::create() {
    std::shared_ptr<ToolArrowTip> t(new ToolArrowTip());
    t->redraw();
    return t;
}

void ToolArrowTip::set_color(std::uint32_t value) {
    color_ = value;
    redraw();
}

void ToolArrowTip::set_size(double value) {
    size_ = value;
    redraw();
}

void ToolArrowTip::redraw() {
    auto& g = graphics();
    g.clear();
    // Tested after the clear, so size 0 also removes the old triangle.
    if (size_ == ARROW_SIZE_NONE) return;
    const double length = ARROW_SIZE_BASE * size_;
    // Half the base: size 1 gives a length of 3.5 and a half base of 0.875.
    const double half = size_ * ARROW_SIZE_BASE * ARROW_ASPECT * 0.5;
    g.beginFill(color_, 1);
    g.moveTo(0, -half);
    g.lineTo(0, half);
    g.lineTo(length, 0);
    g.lineTo(0, -half);
    g.endFill();
}

} // namespace components::editor::tools::helpers
