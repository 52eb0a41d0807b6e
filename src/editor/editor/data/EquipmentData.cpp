/*
 * Describes the equipment record as an object record with no fields of its own, and checks type
 * names against the kinds list.
 */
#include "editor/editor/data/EquipmentData.h"

#include <algorithm>

namespace editor::editor::data {

const drill::ClassDescription& EquipmentData::rtti() {
    static const drill::ClassDescription d("editor.editor.data.EquipmentData", typeid(EquipmentData), {},
                                           &ObjectData::rtti());
    return d;
}

bool EquipmentData::isEquipment(std::string_view type) { return std::ranges::find(KINDS, type) != KINDS.end(); }

} // namespace editor::editor::data
