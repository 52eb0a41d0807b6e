/*
 * Builds a pole, leaving all setup from record and KIND to initKind.
 */
#include "components/editor/equipments/Pole.h"

namespace components::editor::equipments {

std::shared_ptr<Pole> Pole::create(std::shared_ptr<ObjectData> data) {
    std::shared_ptr<Pole> o(new Pole());
    o->initKind(std::move(data), KIND);
    return o;
}

} // namespace components::editor::equipments
