/*
 * Lists the object record's fields under text names for code that works by name, and gives a newly
 * built record its uniqueId. The description is built once and shared, and the equipment, player
 * and drawing records name it as their parent.
 */
#include "editor/editor/data/ObjectData.h"

#include "utils/StringUtil.h"

namespace editor::editor::data {

const drill::ClassDescription& ObjectData::rtti() {
    using O = ObjectData;
    // A function-local static is built on the first call and lives until the program ends, so the
    // derived descriptions can be given its address whichever of them is asked for first. A new
    // member also needs an entry here: without one it works in C++ but has no name in the table.
    static const drill::ClassDescription d("editor.editor.data.ObjectData", typeid(O),
                                           drill::FieldsOf<O>()
                                               .field("type", &O::type)
                                               .field("id", &O::id)
                                               .field("uniqueId", &O::uniqueId)
                                               .field("childIndex", &O::childIndex)
                                               .field("isLocked", &O::isLocked)
                                               .field("selected", &O::selected)
                                               .field("xPos", &O::xPos)
                                               .field("yPos", &O::yPos)
                                               .field("alpha", &O::alpha)
                                               .field("scale", &O::scale)
                                               .field("angle", &O::angle)
                                               .field("color", &O::color)
                                               .field("shirtCol", &O::shirtCol)
                                               .field("shortsCol", &O::shortsCol)
                                               .field("socksCol", &O::socksCol)
                                               .field("stripesColor", &O::stripesColor)
                                               .field("stripes", &O::stripes)
                                               .field("skinTone", &O::skinTone)
                                               .field("currAction", &O::currAction)
                                               .field("gender", &O::gender)
                                               .field("currentSwitch", &O::currentSwitch)
                                               .field("name", &O::name)
                                               .field("shadow", &O::shadow)
                                               .field("playerName", &O::playerName)
                                               .field("minScale", &O::minScale)
                                               .field("maxScale", &O::maxScale)
                                               .list());
    return d;
}

// Only this constructor generates an id. Copying is defaulted, so a copied record carries the same
// uniqueId as its source until another is assigned.
ObjectData::ObjectData() : uniqueId(utils::StringUtil::generateRandomString(32, true)) {}

} // namespace editor::editor::data
