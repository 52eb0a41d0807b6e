/*
 * Changes which objects stand on a canvas and where, with the reverse step for each change. The
 * commands hold shared pointers to their objects, so an object taken off the canvas stays alive
 * for undo or redo until dispose drops the pointer. Deleting and drawing a formation also dispose
 * objects at that point, while the add and move commands only let go of theirs.
 */
#include "editor/commands/ObjectCommands.h"

#include "utils/Trace.h"

namespace editor::commands {

namespace {

// Substitutes count as player figures too, so a new formation also clears the bench.
bool isPlayerFigure(const pitch::PitchArea::Item& o) {
    const std::string type = o->get_type();
    return type == "player" || type == "goalkeeper" || type == "subPlayer";
}

} // namespace

AddPitchObjectCommand::AddPitchObjectCommand(std::shared_ptr<pitch::PitchArea> pitchArea,
                                             pitch::PitchArea::Item pitchObject)
    : PitchCommand(std::move(pitchArea)), pitchObject(std::move(pitchObject)) {}

void AddPitchObjectCommand::commit() {
    if (pitchArea->addPitchObject(pitchObject)) return;
    // The refused object is disposed before the throw, and since CommandHistory::commit runs the
    // command before it touches its list, no entry is left that could use the object again.
    pitchObject->dispose();
    throw AddRefused();
}

void AddPitchObjectCommand::rollback() { pitchArea->deletePitchObject(pitchObject); }

void AddPitchObjectCommand::dispose() {
    PitchCommand::dispose();
    pitchObject.reset();
}

AddEquipmentToPitchCommand::AddEquipmentToPitchCommand(std::shared_ptr<pitch::PitchArea> pitchArea,
                                                       pitch::PitchArea::Item equipment)
    : PitchCommand(std::move(pitchArea)), equipment(std::move(equipment)) {}

void AddEquipmentToPitchCommand::commit() { pitchArea->addPitchObject(equipment); }
void AddEquipmentToPitchCommand::rollback() { pitchArea->deletePitchObject(equipment); }

void AddEquipmentToPitchCommand::dispose() {
    PitchCommand::dispose();
    equipment.reset();
}

AddToolObjectCommand::AddToolObjectCommand(std::shared_ptr<pitch::PitchArea> pitchArea,
                                           pitch::PitchArea::Item toolObject, bool interaction)
    : PitchCommand(std::move(pitchArea)), toolObject(std::move(toolObject)), interaction(interaction) {}

void AddToolObjectCommand::commit() { pitchArea->addToolObject(toolObject, interaction); }
void AddToolObjectCommand::rollback() { pitchArea->deletePitchObject(toolObject); }

void AddToolObjectCommand::dispose() {
    PitchCommand::dispose();
    toolObject.reset();
}

DeletePitchObjectCommand::DeletePitchObjectCommand(std::shared_ptr<pitch::PitchArea> pitchArea,
                                                   pitch::PitchArea::Item pitchObject)
    : PitchCommand(std::move(pitchArea)), pitchObject(std::move(pitchObject)) {}

void DeletePitchObjectCommand::commit() {
    // Deselected while it is still on the canvas, before the delete.
    pitchArea->deselectPitchObject(pitchObject);
    pitchArea->deletePitchObject(pitchObject);
}

void DeletePitchObjectCommand::rollback() {
    pitchArea->placePitchObject(pitchObject);
    pitchArea->rePositionBenchPlayers();
}

void DeletePitchObjectCommand::dispose() {
    // The check lets dispose run a second time, when the pointer is already empty.
    if (pitchObject) pitchObject->dispose();
    PitchCommand::dispose();
    pitchObject.reset();
}

MovePitchObjectCommand::MovePitchObjectCommand(std::shared_ptr<pitch::PitchArea> pitchArea,
                                               pitch::PitchArea::Item pitchObject, platform::Point fromPos,
                                               platform::Point toPos)
    : PitchCommand(std::move(pitchArea)), pitchObject(std::move(pitchObject)), fromPos(fromPos), toPos(toPos) {}

std::string MovePitchObjectCommand::toString() const {
    return "Move Pitch Object " + objectText(pitchObject) + " from " + positionText(fromPos) + " to " +
           positionText(toPos);
}

void MovePitchObjectCommand::commit() {
    utils::trace(utils::here("MovePitchObjectCommand", "commit"),
                 "Move Pitch Object " + positionText(fromPos) + " -> " + positionText(toPos));
    moveTo(toPos);
}

void MovePitchObjectCommand::rollback() { moveTo(fromPos); }

// Shared by both directions, so an undo gives a player figure the same placeSubPlayer step as the
// move did. That step comes after the new position is set.
void MovePitchObjectCommand::moveTo(const platform::Point& position) {
    pitchArea->setPitchObjectPosition(pitchObject, position);
    if (isPlayerFigure(pitchObject)) pitchArea->placeSubPlayer(pitchObject);
}

void MovePitchObjectCommand::dispose() {
    PitchCommand::dispose();
    pitchObject.reset();
}

DrawFormationCommand::DrawFormationCommand(std::shared_ptr<pitch::PitchArea> pitchArea, std::vector<platform::Point> data)
    : PitchCommand(std::move(pitchArea)), data(std::move(data)) {}

void DrawFormationCommand::commit() {
    // Both lists are rebuilt on every commit: a redo records the figures standing at that time and
    // makes new ones.
    removedPlayers.clear();
    // This loop only collects; the deletes follow in their own loop, so the canvas's list is not
    // changed while it is being walked. The order found here is the order in which rollback puts
    // the figures back.
    for (const auto& o : pitchArea->pitchObjects())
        if (isPlayerFigure(o)) removedPlayers.push_back(o);
    for (const auto& o : removedPlayers) pitchArea->deletePitchObject(o);
    addedPlayers.clear();
    auto& factory = pitch::PitchArea::objectFactory();
    for (size_t i = 0; i < data.size(); ++i) {
        // The first point gets the goalkeeper: eleven points give one goalkeeper and ten other
        // players. Without points the figures are only removed.
        addedPlayers.push_back(factory.makePlayer(nullptr, i == 0, false));
        pitchArea->addPitchObject(addedPlayers.back(), data[i]);
    }
    committed = true;
}

void DrawFormationCommand::rollback() {
    // The new figures leave before the earlier ones return, and the bench is lined up last, when
    // all of them are back.
    for (const auto& p : addedPlayers) pitchArea->deletePitchObject(p);
    for (const auto& p : removedPlayers) pitchArea->placePitchObject(p);
    pitchArea->rePositionBenchPlayers();
    committed = false;
}

void DrawFormationCommand::dispose() {
    // After a commit the earlier figures are off the canvas, after a rollback the new ones. If the
    // command was never committed, both lists are empty.
    for (const auto& p : committed ? removedPlayers : addedPlayers) p->dispose();
    PitchCommand::dispose();
    data.clear();
    addedPlayers.clear();
    removedPlayers.clear();
}

} // namespace editor::commands
