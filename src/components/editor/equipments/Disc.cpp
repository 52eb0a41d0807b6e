/*
 * Makes a disc by handing its record, which may be null, and KIND to initKind.
 */
#include "components/editor/equipments/Disc.h"

namespace components::editor::equipments {

std::shared_ptr<Disc> Disc::create(std::shared_ptr<ObjectData> data) {
    std::shared_ptr<Disc> o(new Disc());
    o->initKind(std::move(data), KIND);
    return o;
}

} // namespace components::editor::equipments
