/*
 * Builds a ladder: a new object is set up by initKind with the ladder KIND.
 */
#include "components/editor/equipments/Ladder.h"

namespace components::editor::equipments {

std::shared_ptr<Ladder> Ladder::create(std::shared_ptr<ObjectData> data) {
    std::shared_ptr<Ladder> o(new Ladder());
    o->initKind(std::move(data), KIND);
    return o;
}

} // namespace components::editor::equipments
