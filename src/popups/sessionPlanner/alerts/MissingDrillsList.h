#pragma once

#include "common/ui/components/BaseList.h"
#include "platform/Sprite.h"

#include <memory>

namespace popups::sessionPlanner::alerts {

// The framed, scrolling list of missing drill paths; rows of 50 px from a data source of {"label"} records.
class MissingDrillsList : public ::common::ui::components::BaseList {
    PLATFORM_CLASS(MissingDrillsList)

    static constexpr double LIST_ITEM_HEIGHT = 50;
    static constexpr std::uint32_t FRAME_COLOR = 0x999999;

    static std::shared_ptr<MissingDrillsList> create(double width, double height);
    // A sprite with the outline of width × height, filled with `color` unless it is -1.
    static std::shared_ptr<platform::Sprite> createBox(double width, double height, std::int64_t color = -1);
    void commitData() override;

protected:
    MissingDrillsList(double width, double height) : BaseList(width, height) {}
    void init();
};

} // namespace popups::sessionPlanner::alerts
