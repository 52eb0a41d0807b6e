// The canvas's operations on the properties of the selected pitch objects.
#include "editor/pitch/PitchArea.h"

#include "components/editor/base/PitchObject.h"
#include "components/editor/base/ToolObject.h"
#include "components/editor/players/PlayerBase.h"
#include "components/editor/tools/LineToolBase.h"
#include "components/editor/tools/TextToolBase.h"
#include "editor/editor/data/ToolData.h"
#include "editor/commands/ChangePitchObjectColorCommand.h"
#include "editor/commands/MultiplexCommand.h"
#include "editor/commands/UpdatePitchObjectPropsCommand.h"
#include "editor/editor/data/EquipmentData.h"
#include "editor/editor/data/PlayerData.h"
#include "platform/MouseEvent.h"
#include "utils/Trace.h"

#include <cmath>

namespace editor::pitch {

namespace {

using components::editor::base::PitchObject;
using components::editor::players::PlayerBase;
using ::editor::editor::data::PlayerData;
using CommandList = std::vector<std::shared_ptr<commands::Command>>;

// Null comes back both for a null item and for an item whose display object is of another class,
// so one test by the caller covers both cases.
std::shared_ptr<PitchObject> objectOf(const PitchArea::Item& item) {
    return item ? std::dynamic_pointer_cast<PitchObject>(item->displayObject()) : nullptr;
}

std::shared_ptr<PlayerBase> playerOf(const PitchArea::Item& item) {
    return item ? std::dynamic_pointer_cast<PlayerBase>(item->displayObject()) : nullptr;
}

bool isPlayerRecordType(const std::string& type) {
    return type == "goalkeeper" || type == "player" || type == "subPlayer";
}

} // namespace

// A selection list that exists but is empty still wins over the current object:
// deleteSelectedObjects can leave such a list, and the result is then empty. The list is returned
// as a copy, so a caller's loop does not depend on later changes to the selection.
PitchArea::ItemList PitchArea::selectedOrCurrent() const {
    if (selectedPitchObjects_) return *selectedPitchObjects_;
    if (currentPitchObject_) return {currentPitchObject_};
    return {};
}

// Builds a command for each player it takes and sends them together as a single MultiplexCommand.
// Null items and items that are not players drop out through playerOf, so callers need not filter.
void PitchArea::updatePlayers(const ItemList& candidates, const std::shared_ptr<::editor::editor::data::ObjectData>& record,
                              bool typeMatch) {
    CommandList updates;
    for (const auto& o : candidates) {
        const auto player = playerOf(o);
        if (!player) continue;
        const std::string type = o->get_type();
        // With typeMatch, a "player" record reaches "player" items and passes over "goalkeeper"
        // and "subPlayer" ones, and a record that is not of a player type reaches nobody. Without
        // it the record's type is not looked at: "goalkeeper" and "player" items take the record,
        // "subPlayer" items do not.
        const bool taken = typeMatch ? isPlayerRecordType(record->type) && type == record->type
                                     : type == "goalkeeper" || type == "player";
        if (taken) updates.push_back(std::make_shared<commands::UpdatePitchObjectPropsCommand>(player, record));
    }
    if (!updates.empty())
        dispatchCommand(
            std::make_shared<commands::MultiplexCommand>(std::move(updates), "Update Pitch Objects' properties"));
}

// Goes through the objects of the whole canvas, selected or not; the type match alone decides who
// takes the record.
void PitchArea::updatePlayerNames(const std::shared_ptr<::editor::editor::data::ObjectData>& record) {
    updatePlayers(pitchObjects_, record, true);
}

void PitchArea::updatePitchObjectEditorProps(const std::shared_ptr<::editor::editor::data::ObjectData>& record,
                                             const Item& object) {
    // A null object is harmless here, because the one-item list is filtered by playerOf.
    updatePlayers({object}, record, true);
}

void PitchArea::updatePitchObjectProps(const std::shared_ptr<::editor::editor::data::ObjectData>& record) {
    // There is no fallback to the current object, unlike selectedOrCurrent: without a selection
    // list nothing happens.
    if (selectedPitchObjects_) updatePlayers(*selectedPitchObjects_, record, true);
}

void PitchArea::updatePitchObjectGender(const std::shared_ptr<::editor::editor::data::ObjectData>& record) {
    // The match is off so that one record reaches players and goalkeepers alike, whatever type the
    // record itself carries.
    if (selectedPitchObjects_) updatePlayers(*selectedPitchObjects_, record, false);
}

void PitchArea::switchPitchObjects() {
    utils::trace(utils::here("PitchArea", "switchPitchObjects"), ": Editor: switchPitchObjects: ");
    for (const auto& o : selectedOrCurrent()) {
        const std::string type = o->get_type();
        // The object is switched directly; no command is dispatched from here.
        if (const auto object = objectOf(o); object && (type == "player" || type == "goalkeeper"))
            object->switchPitchObject();
    }
}

void PitchArea::scalePitchObjects(bool grow) {
    for (const auto& o : selectedOrCurrent()) {
        const std::string type = o->get_type();
        // stopScalePitchObjects applies the same type test. Keep the two alike, or an object could
        // be scaled and then not get its stop call.
        if (const auto object = objectOf(o);
            object && (PlayerData::isPlayer(type) || ::editor::editor::data::EquipmentData::isEquipment(type)))
            object->scalePitchObjectSize(grow);
    }
}

void PitchArea::stopScalePitchObjects() {
    for (const auto& o : selectedOrCurrent()) {
        const std::string type = o->get_type();
        if (const auto object = objectOf(o);
            object && (PlayerData::isPlayer(type) || ::editor::editor::data::EquipmentData::isEquipment(type)))
            object->stopPitchObjectSize(nullptr);
    }
}

void PitchArea::prevAnglePitchObjects() {
    for (const auto& o : selectedOrCurrent())
        if (const auto object = objectOf(o)) {
            // A new event for each object, so a flag that one handler sets on it does not carry
            // over to the next object.
            platform::MouseEvent click(platform::MouseEvent::CLICK);
            object->prevAngle(click);
        }
}

void PitchArea::nextAnglePitchObjects() {
    for (const auto& o : selectedOrCurrent())
        if (const auto object = objectOf(o)) {
            platform::MouseEvent click(platform::MouseEvent::CLICK);
            object->nextAngle(click);
        }
}

// A player takes only a key that names its own type ("player.shirt.color" is not for "subPlayer").
void PitchArea::changePitchObjectsColor(const std::string& part, std::int32_t colour) {
    if (!selectedPitchObjects_) return;
    CommandList changes;
    for (const auto& o : *selectedPitchObjects_) {
        if (o->get_locked()) continue;
        const auto object = objectOf(o);
        if (!object) continue;
        const std::string type = o->get_type();
        // Objects that are not players take the key whatever it names. For players the search is
        // case-sensitive, which keeps the types apart in both directions: "player" is not found in
        // a key starting with "subPlayer", because of the capital P.
        if (playerOf(o) && !(isPlayerRecordType(type) && part.find(type) != std::string::npos)) continue;
        changes.push_back(std::make_shared<commands::ChangePitchObjectColorCommand>(object, part, colour));
    }
    if (!changes.empty())
        dispatchCommand(std::make_shared<commands::MultiplexCommand>(std::move(changes), "Change Pitch Objects Color"));
}

void PitchArea::changePenLineStroke(double stroke) {
    using ::editor::editor::data::ToolData;
    if (!selectedPitchObjects_) return;
    for (const auto& o : *selectedPitchObjects_) {
        const std::string type = o->get_type();
        // Being a ToolObject is not enough: the type must also be a line, an oval, a rectangle or
        // a text bubble, so other tools keep their stroke.
        const bool stroked = ToolData::isLineTool(type) || type == ToolData::TYPE_OVAL_SHAPE ||
                             type == ToolData::TYPE_RECTANGLE_SHAPE || type == ToolData::TYPE_TEXT_TOOL_BUBBLE;
        if (auto* tool = dynamic_cast<components::editor::base::ToolObject*>(o->displayObject().get()); tool && stroked)
            tool->set_lineStroke(stroke);
    }
}

// The class alone decides here, with no list of type names: whatever derives from LineToolBase
// takes the arrow stroke and the rest of the selection is passed over.
void PitchArea::changePenArrowStroke(double stroke) {
    if (!selectedPitchObjects_) return;
    for (const auto& o : *selectedPitchObjects_)
        if (auto* line = dynamic_cast<components::editor::tools::LineToolBase*>(o->displayObject().get()))
            line->set_arrowStroke(stroke);
}

void PitchArea::changeTextProps(const std::string& kind, const std::string& property, const TextValue& value) {
    if (!selectedPitchObjects_) return;
    // At most one of the three pointers is set, since a variant holds one alternative at a time. A
    // property that comes with the wrong kind of value, such as "bold" with a number, therefore
    // matches no branch below and changes nothing.
    const bool* flag = std::get_if<bool>(&value);
    const double* size = std::get_if<double>(&value);
    const auto* align = std::get_if<rightmenu::tools::TextAlign>(&value);
    for (const auto& o : *selectedPitchObjects_) {
        const std::string type = o->get_type();
        // The kind is matched as a part of the type name, so one kind can cover several text
        // tools.
        if (!::editor::editor::data::ToolData::isTextTool(type) || type.find(kind) == std::string::npos) continue;
        auto* text = dynamic_cast<components::editor::tools::TextToolBase*>(o->displayObject().get());
        if (!text) continue;
        // Only whole sizes are taken: 12.0 becomes 12, while 12.5 is ignored rather than rounded.
        // The finite test is needed as well, because infinity equals its own truncation and
        // converting it to int is undefined.
        if (property == "size" && size && std::isfinite(*size) && *size == std::trunc(*size))
            text->set_fontSize(static_cast<int>(*size));
        else if (property == "align" && align)
            text->set_textAlign(*align);
        else if (property == "bold" && flag)
            text->set_isBold(*flag);
        else if (property == "italic" && flag)
            text->set_isItalic(*flag);
        else if (property == "underline" && flag)
            text->set_isUnderline(*flag);
    }
}

} // namespace editor::pitch
