/*
 * Adjusts the mask and bar of a scroll container: create moves the bar to the top after init, and
 * resize stretches it once the base class has run.
 */
#include "common/ui/components/RightPanelScrollContainer.h"

namespace common::ui::components {

std::shared_ptr<RightPanelScrollContainer> RightPanelScrollContainer::create(double width, double height,
                                                                             std::uint32_t trackColor) {
    std::shared_ptr<RightPanelScrollContainer> view(new RightPanelScrollContainer(width, height));
    view->init(trackColor, 0);
    view->_scrollBar->setY(0);
    return view;
}

void RightPanelScrollContainer::drawMask() {
    auto& g = _contentMask->graphics();
    g.clear();
    g.beginFill(0x000000, 1);
    // The mask stops kBarWidth short of the right edge, so content does not show under the bar.
    g.drawRect(0, 0, _width - ScrollContainer::kBarWidth, _height);
    g.endFill();
}

void RightPanelScrollContainer::resize(Size width, Size height) {
    ScrollContainer::resize(width, height);
    _scrollBar->resize(std::nullopt, _height);
}

} // namespace common::ui::components
