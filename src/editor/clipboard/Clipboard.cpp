/*
 * Copies pitch objects into nodes and later builds new objects from those nodes. copyObjects()
 * stores one entry for each object on display, with its target position and angles, sorts the
 * entries by stacking order and announces the change. pasteObjects() has pasteEntry() make each
 * copy through the scene, positions it and finally moves the selection to the copies. The same
 * type tests pick the node class on copying and the cast on pasting, so both sides must change
 * together.
 */
#include "editor/clipboard/Clipboard.h"

#include "drill/nodes/EquipmentNode.h"
#include "drill/nodes/PlayerNode.h"
#include "drill/nodes/ToolNode.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Event.h"
#include "utils/Trace.h"

#include <algorithm>

namespace editor::clipboard {

namespace {

using Record = pitch::PitchObjectFactory::Record;

bool isPlayer(const std::string& type) { return type == "player" || type == "goalkeeper" || type == "subPlayer"; }
bool isTool(const std::string& type) { return type.find("tools.") != std::string::npos; }

// Gives -1 for an object without a parent. Indices tell which object lies higher only among
// children of the same parent.
int stackIndex(const pitch::PitchArea::Item& o) {
    const auto d = o->displayObject();
    return d->parent() ? d->parent()->getChildIndex(d.get()) : -1;
}

std::shared_ptr<drill::Fielded> newRecord(Record kind, const char* type = nullptr) {
    auto record = pitch::PitchArea::objectFactory().newRecord(kind);
    if (type) record->setField("type", drill::Value(std::string(type)));
    return record;
}

} // namespace

Clipboard& Clipboard::get_instance() {
    static const std::shared_ptr<Clipboard> instance = std::make_shared<Clipboard>();
    return *instance;
}

// Picks the node class by type: player kinds first, then tools, and whatever is left counts as
// equipment. fromTarget() needs the target set first.
std::shared_ptr<drill::nodes::PitchObjectNode> Clipboard::snapshot(const Item& object) {
    const std::string type = object->get_type();
    if (isPlayer(type)) {
        auto node = drill::nodes::PlayerNode::create();
        node->set_targetObject(object->drillTarget());
        node->set_targetPlayer(object->drillTarget());
        node->fromTarget();
        node->angle = object->get_angle();
        return node;
    }
    if (isTool(type)) {
        auto node = drill::nodes::ToolNode::create();
        node->set_targetTool(object->drillTarget());
        node->fromTarget();
        const auto toolType = node->get_type();
        node->set_type(toolType);
        return node;
    }
    auto node = drill::nodes::EquipmentNode::create();
    node->set_targetEquipment(object->drillTarget());
    node->fromTarget();
    return node;
}

void Clipboard::copyObjects(const std::optional<pitch::PitchArea::ItemList>& objects) {
    // No list leaves the clipboard as it was and sends no event, whereas an empty list clears it
    // and does send one.
    if (!objects) return;
    const size_t n = objects->size();
    utils::trace(utils::here("Clipboard", "copyObjects"),
                 "Copy " + std::to_string(n) + " object" + (n > 1 ? "s" : ""));
    copiedObjects.clear();
    for (const auto& o : *objects) {
        const auto d = o->displayObject();
        // Objects that are off the display are left out, as they have no place in the stacking
        // order.
        if (!d->parent()) continue;
        // The offset is added on copying, so repeated pastes of one copy all ask for the same
        // position.
        copiedObjects.push_back({{d->x() + PASTE_OFFSET, d->y() + PASTE_OFFSET}, o, snapshot(o), o->get_currAngle(),
                                 o->get_rotatorAngle()});
    }
    // Pasting follows this order, so lower objects are added first and overlaps come out as in the
    // source. Equal indices keep the order of the list.
    std::stable_sort(copiedObjects.begin(), copiedObjects.end(), [](const ClipboardEntry& a, const ClipboardEntry& b) {
        return stackIndex(a.object) < stackIndex(b.object);
    });
    // Sent after sorting, so listeners find the finished list.
    platform::Event change(platform::Event::CHANGE);
    dispatchEvent(change);
}

// Only the source's kind and a player's live heading and rotator are read from it; the rest comes from the
// snapshot, so sources that were deleted or belong to another drill still paste.
pitch::PitchArea::Item Clipboard::pasteEntry(const ClipboardEntry& entry, ClipboardScene& scene) {
    const std::string type = entry.object->get_type();
    const auto& node = entry.node;
    if (isPlayer(type)) {
        // A subPlayer can be copied but gives no pasted object; pasteObjects() skips the null.
        if (type == "subPlayer") return nullptr;
        const bool goalkeeper = type == "goalkeeper";
        auto record = goalkeeper ? newRecord(Record::Goalkeeper, "goalkeeper") : newRecord(Record::Player, "player");
        node->toObjectData(record.get());
        const Item player = scene.addPlayerToPitch(record, goalkeeper, false);
        if (!player) return nullptr;
        // Valid because snapshot() made a PlayerNode for these same types.
        auto& playerNode = static_cast<drill::nodes::PlayerNode&>(*node);
        // The node now points at the new player, so toTarget() writes the copied values there and
        // not into the source.
        playerNode.set_targetPlayer(player->drillTarget());
        playerNode.toTarget();
        // A source turned from 30 to 90 after copying pastes with 90 while it still exists; once
        // disposed, the stored 30 is used.
        const bool live = !entry.object->get_disposed();
        player->set_angle(node->angle.value_or(0));
        player->set_currAngle(live ? entry.object->get_currAngle() : entry.currAngle);
        player->set_rotatorAngle(live ? entry.object->get_rotatorAngle() : entry.rotatorAngle);
        return player;
    }
    if (isTool(type)) {
        auto& toolNode = static_cast<drill::nodes::ToolNode&>(*node);
        auto record = newRecord(Record::Tool);
        toolNode.toObjectData(record.get());
        const Item tool = scene.addToolToPitch(toolNode.get_type().value_or(""), record, false);
        if (!tool) return nullptr;
        toolNode.set_targetTool(tool->drillTarget());
        toolNode.toTarget();
        return tool;
    }
    // Reached by each type that is neither player nor tool, matching the last case of snapshot().
    auto& equipmentNode = static_cast<drill::nodes::EquipmentNode&>(*node);
    auto record = newRecord(Record::Equipment);
    equipmentNode.toObjectData(record.get());
    const Item equipment = scene.addEquipmentToPitch(equipmentNode.type.value_or(""), record);
    if (!equipment) return nullptr;
    equipmentNode.set_targetEquipment(equipment->drillTarget());
    equipmentNode.toTarget();
    return equipment;
}

void Clipboard::pasteObjects(ClipboardScene& scene) {
    if (copiedObjects.empty()) return;
    pitch::PitchArea& canvas = scene.pitchArea();
    pitch::PitchArea::ItemList pasted;
    for (const auto& entry : copiedObjects) {
        const Item copy = pasteEntry(entry, scene);
        // One entry that yields nothing does not stop the rest.
        if (!copy) continue;
        canvas.setPitchObjectPosition(copy, entry.position);
        pasted.push_back(copy);
    }
    // The old selection goes before the copies are selected; clearing later would drop them too.
    canvas.clearSelection();
    for (const auto& copy : pasted) {
        canvas.selectObject(copy);
        scene.onIndividualObjectSelection(copy);
    }
}

} // namespace editor::clipboard
