#include "components/editor/equipments/Goal.h"
#include "constants/PitchObjects.h"
#include "platform/Filters.h"

namespace components::editor::equipments {

std::shared_ptr<Goal> Goal::create(std::shared_ptr<ObjectData> data) {
    std::shared_ptr<Goal> o(new Goal());
    o->initKind(std::move(data), KIND);
    return o;
}

void Goal::set_isSelected(bool value) {
    // One glow always, transparent while deselected; the lock icon keeps its own state.
    constexpr auto glow = constants::PitchObjects::SELECTED_ATTRIBUTES;
    pitchObject->setFilters({std::make_shared<platform::GlowFilter>(glow.color, value ? glow.alpha : 0.0, 4, 4, 1)});
    controlsHolder->setVisible(value);
    isSelected_ = value;
}

} // namespace components::editor::equipments
