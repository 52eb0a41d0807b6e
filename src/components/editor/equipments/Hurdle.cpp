/*
 * Builds a hurdle by handing the record and the hurdle KIND to initKind.
 */
#include "components/editor/equipments/Hurdle.h"

namespace components::editor::equipments {

std::shared_ptr<Hurdle> Hurdle::create(std::shared_ptr<ObjectData> data) {
    std::shared_ptr<Hurdle> o(new Hurdle());
    o->initKind(std::move(data), KIND);
    return o;
}

} // namespace components::editor::equipments
