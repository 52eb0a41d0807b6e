/*
 * Builds a ring, which initKind sets up from the record and the ring KIND.
 */
#include "components/editor/equipments/Ring.h"

namespace components::editor::equipments {

std::shared_ptr<Ring> Ring::create(std::shared_ptr<ObjectData> data) {
    std::shared_ptr<Ring> o(new Ring());
    o->initKind(std::move(data), KIND);
    return o;
}

} // namespace components::editor::equipments
