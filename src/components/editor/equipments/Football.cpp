/*
 * Builds a ball by creating the object and passing the record with its KIND to initKind.
 */
#include "components/editor/equipments/Football.h"

namespace components::editor::equipments {

std::shared_ptr<Football> Football::create(std::shared_ptr<ObjectData> data) {
    std::shared_ptr<Football> o(new Football());
    o->initKind(std::move(data), KIND);
    return o;
}

} // namespace components::editor::equipments
