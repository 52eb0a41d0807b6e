#pragma once

#include "editor/commands/PitchCommand.h"

#include <stdexcept>
#include <vector>

namespace editor::commands {

// The canvas would not take the object (an eighth substitute): the commit fails, so the history records nothing.
class AddRefused : public std::runtime_error {
public:
    AddRefused() : std::runtime_error("The bench is full") {}
};

// Puts an object on the canvas at its default place. A refused object is disposed.
class AddPitchObjectCommand : public PitchCommand {
public:
    AddPitchObjectCommand(std::shared_ptr<pitch::PitchArea> pitchArea, pitch::PitchArea::Item pitchObject);
    void commit() override;
    void rollback() override;
    std::string toString() const override { return "Add Object To Pitch: " + objectText(pitchObject); }
    void dispose() override;

    pitch::PitchArea::Item pitchObject;
};

class AddPlayerToPitchCommand : public AddPitchObjectCommand {
public:
    using AddPitchObjectCommand::AddPitchObjectCommand;
    std::string toString() const override { return "Add Player To Pitch: " + objectText(pitchObject); }
};

class AddEquipmentToPitchCommand : public PitchCommand {
public:
    AddEquipmentToPitchCommand(std::shared_ptr<pitch::PitchArea> pitchArea, pitch::PitchArea::Item equipment);
    void commit() override;
    void rollback() override;
    std::string toString() const override { return "Add Equipment To Pitch: " + objectText(equipment); }
    void dispose() override;

    pitch::PitchArea::Item equipment;
};

// With interaction a line tool opens the pen and a shape is placed near the view centre.
class AddToolObjectCommand : public PitchCommand {
public:
    AddToolObjectCommand(std::shared_ptr<pitch::PitchArea> pitchArea, pitch::PitchArea::Item toolObject,
                         bool interaction = false);
    void commit() override;
    void rollback() override;
    std::string toString() const override { return "Add Tool To Pitch: " + objectText(toolObject); }
    void dispose() override;

    pitch::PitchArea::Item toolObject;
    bool interaction;
};

// Rolling back puts the object on top and lines the bench up again, so a returning substitute takes a free slot.
class DeletePitchObjectCommand : public PitchCommand {
public:
    DeletePitchObjectCommand(std::shared_ptr<pitch::PitchArea> pitchArea, pitch::PitchArea::Item pitchObject);
    void commit() override;
    void rollback() override;
    std::string toString() const override { return "Delete Pitch Object: " + objectText(pitchObject); }
    // Disposes the object too.
    void dispose() override;

    pitch::PitchArea::Item pitchObject;
};

class MovePitchObjectCommand : public PitchCommand {
public:
    MovePitchObjectCommand(std::shared_ptr<pitch::PitchArea> pitchArea, pitch::PitchArea::Item pitchObject,
                           platform::Point fromPos, platform::Point toPos);
    void commit() override;
    void rollback() override;
    std::string toString() const override;
    void dispose() override;

    pitch::PitchArea::Item pitchObject;
    platform::Point fromPos;
    platform::Point toPos;

private:
    void moveTo(const platform::Point& position);
};

// Replaces every player figure by new ones at the formation's points (the goalkeeper first). Rolling back takes
// the new players off and puts the earlier ones back in their old order.
class DrawFormationCommand : public PitchCommand {
public:
    DrawFormationCommand(std::shared_ptr<pitch::PitchArea> pitchArea, std::vector<platform::Point> data);
    void commit() override;
    void rollback() override;
    std::string toString() const override { return "Draw Formation"; }
    // Disposes whichever players are off the canvas.
    void dispose() override;

    std::vector<platform::Point> data;
    pitch::PitchArea::ItemList addedPlayers;
    pitch::PitchArea::ItemList removedPlayers;
    bool committed = false;
};

} // namespace editor::commands
