#pragma once

#include "common/ui/components/ScrollContainer.h"

namespace common::ui::components {

// The right panel's variant: the mask covers the full height and the bar runs from edge to edge.
class RightPanelScrollContainer : public ScrollContainer {
    PLATFORM_CLASS(RightPanelScrollContainer)

    static std::shared_ptr<RightPanelScrollContainer> create(double width, double height,
                                                             std::uint32_t trackColor = 0xFFFFFF);
    void resize(Size width, Size height) override;
    void drawMask() override;

protected:
    RightPanelScrollContainer(double width, double height) : ScrollContainer(width, height) {}
};

} // namespace common::ui::components
