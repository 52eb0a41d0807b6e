#pragma once

#include "platform/Sprite.h"
#include "rightmenu/common/SlideIn.h"

#include <memory>
#include <vector>

namespace rightmenu::common {

// The sections of the right panel one under the other, restacked on every step of any section's transition.
// Passes the sections' "change" and "complete" on; leaving the stage ends all that for good.
class SlideInContainer : public platform::Sprite {
    PLATFORM_CLASS(SlideInContainer)

    static std::shared_ptr<SlideInContainer> create(double width);

    // Appends and collapses each section; `alignTabs` places them.
    void addTabs(const std::vector<std::shared_ptr<SlideIn>>& sections);
    void alignTabs();
    // From the states last asked for, not from the finished transitions.
    void checkAllMinimized();
    platform::Rectangle getBounds(const platform::DisplayObject* targetSpace) const override;
    double height() const override;
    double width() const override { return _width; }
    void dispose();

    bool allMinimized = true;

protected:
    explicit SlideInContainer(double width) : _width(width) {}
    void init();

private:
    void onChange();
    void onComplete();
    void removedFromStageHandler();

    double _width;
    std::vector<std::shared_ptr<SlideIn>> tabs;
};

} // namespace rightmenu::common
