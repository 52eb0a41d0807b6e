#pragma once

#include "common/ui/components/ToolTip.h"
#include "platform/Geometry.h"

#include <memory>

namespace platform {
class Stage;
}

namespace managers {

// The application's one tooltip manager: keeps the shared tooltip view.
class ToolTipManager {
public:
    static ToolTipManager* getInstance();
    // Keeps the view, takes it off screen and attaches it to the stage's content-aligned overlay.
    static void init(const std::shared_ptr<common::ui::components::ToolTip>& tooltip, platform::Stage& stage,
                     const platform::Rectangle& area);

    const std::shared_ptr<common::ui::components::ToolTip>& get_tooltip() const { return tooltip_; }

private:
    std::shared_ptr<common::ui::components::ToolTip> tooltip_;
    platform::Rectangle area_;
};

} // namespace managers
