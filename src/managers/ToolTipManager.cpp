#include "managers/ToolTipManager.h"

namespace managers {

ToolTipManager* ToolTipManager::getInstance() {
    static ToolTipManager instance;
    return &instance;
}

void ToolTipManager::init(const std::shared_ptr<common::ui::components::ToolTip>& tooltip, platform::Stage& stage,
                          const platform::Rectangle& area) {
    auto* manager = getInstance();
    manager->tooltip_ = tooltip;
    manager->area_ = area;
    tooltip->remove();
    tooltip->attach(stage);
}

} // namespace managers
