/*
 * Makes a cone by handing its record, which may be null, and KIND to initKind.
 */
#include "components/editor/equipments/Cone.h"

namespace components::editor::equipments {

std::shared_ptr<Cone> Cone::create(std::shared_ptr<ObjectData> data) {
    std::shared_ptr<Cone> o(new Cone());
    o->initKind(std::move(data), KIND);
    return o;
}

} // namespace components::editor::equipments
