/*
 * Builds a mannequin wall by creating the object and letting initKind apply record and KIND.
 */
#include "components/editor/equipments/Wallman.h"

namespace components::editor::equipments {

std::shared_ptr<Wallman> Wallman::create(std::shared_ptr<ObjectData> data) {
    std::shared_ptr<Wallman> o(new Wallman());
    o->initKind(std::move(data), KIND);
    return o;
}

} // namespace components::editor::equipments
