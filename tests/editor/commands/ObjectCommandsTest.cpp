/*
 * Runs the commands that add, delete, move and arrange pitch objects against a PitchArea holding
 * fake items, and compares the canvas before and after. Canvas content is turned into text, one
 * string per object, and compared in order after a repeated commit but without order after a
 * rollback. Some tests call commit and rollback directly, while others go through CommandHistory
 * to observe disposal, notifications and a refused addition.
 */
#include "editor/commands/CommandHistory.h"
#include "editor/commands/ObjectCommands.h"
#include "editor/pitch/CanvasFixture.h"
#include "platform/Numbers.h"

#include <set>

using editor::commands::AddRefused;
using editor::pitch::PitchArea;
using pitch_test::FakeItem;
using platform::Point;
namespace cmd = editor::commands;

namespace {

class ObjectCommandsTest : public pitch_test::CanvasFixture {
protected:
    // Objects in canvas order with their place: "type@x,y".
    std::vector<std::string> state() const {
        std::vector<std::string> out;
        for (const auto& o : canvas->pitchObjects()) {
            const auto d = o->displayObject();
            out.push_back(o->get_type() + "@" + platform::formatNumber(d->x()) + "," + platform::formatNumber(d->y()));
        }
        return out;
    }

    // Used to check rollbacks, where an object may come back at another place in the canvas order.
    // A multiset keeps duplicates, so losing one of two objects with equal type and position still
    // shows.
    std::multiset<std::string> unordered() const {
        const auto s = state();
        return {s.begin(), s.end()};
    }

    // The base fixture is constructed before this member, so the fake object factory is already
    // installed when the canvas is created.
    std::shared_ptr<PitchArea> canvas = PitchArea::create();
};

} // namespace

TEST_F(ObjectCommandsTest, CommitRollbackCommitEndsInTheSameStateForEveryClass) {
    const auto cone = FakeItem::create("cone");
    const auto player = FakeItem::create("player");
    const auto sub = FakeItem::create("subPlayer");
    canvas->addPitchObject(cone);
    canvas->addPitchObject(player, Point{30, 30});
    canvas->addPitchObject(sub);
    struct Case {
        const char* name;
        std::shared_ptr<cmd::Command> command;
    };
    // All commands are built before the first one runs, so the player's starting point is read
    // from the untouched canvas. They share that canvas, and each case has to leave it as it found
    // it.
    const std::vector<Case> cases = {
        {"add player", std::make_shared<cmd::AddPlayerToPitchCommand>(canvas, FakeItem::create("player"))},
        {"add equipment", std::make_shared<cmd::AddEquipmentToPitchCommand>(canvas, FakeItem::create("ball"))},
        {"add tool", std::make_shared<cmd::AddToolObjectCommand>(canvas, FakeItem::create("tools.oval_shape"), true)},
        {"delete", std::make_shared<cmd::DeletePitchObjectCommand>(canvas, cone)},
        {"delete substitute", std::make_shared<cmd::DeletePitchObjectCommand>(canvas, sub)},
        {"move", std::make_shared<cmd::MovePitchObjectCommand>(canvas, player, Point{player->x(), player->y()}, Point{50, 60})},
        {"move substitute", std::make_shared<cmd::MovePitchObjectCommand>(canvas, sub, Point{10, 10}, Point{50, 60})},
        {"formation", std::make_shared<cmd::DrawFormationCommand>(
                          canvas, std::vector<Point>{{50, 10}, {20, 40}, {80, 40}})},
    };
    for (const auto& c : cases) {
        const auto before = unordered();
        c.command->commit();
        // Taken in canvas order, because the second commit must rebuild the same sequence and not
        // merely the same set of objects.
        const auto after = state();
        c.command->rollback();
        EXPECT_EQ(unordered(), before) << c.name;
        c.command->commit();
        EXPECT_EQ(state(), after) << c.name;
        // Undoes the second commit, so the next case does not start with this one's changes.
        c.command->rollback();
    }
}

TEST_F(ObjectCommandsTest, TextsNameTheClassAndPositions) {
    const auto player = FakeItem::create("player");
    EXPECT_EQ(cmd::AddPlayerToPitchCommand(canvas, player).toString(), "Add Player To Pitch: [object FakeItem]");
    EXPECT_EQ(cmd::AddEquipmentToPitchCommand(canvas, player).toString(), "Add Equipment To Pitch: [object FakeItem]");
    EXPECT_EQ(cmd::DeletePitchObjectCommand(canvas, player).toString(), "Delete Pitch Object: [object FakeItem]");
    // The four numbers cover a whole value, a short fraction, a negative and a repeating fraction:
    // 1 prints without decimals and 1.0 / 3 is cut to a limited number of digits.
    EXPECT_EQ(cmd::MovePitchObjectCommand(canvas, player, {1, 2.5}, {-3, 1.0 / 3}).toString(),
              "Move Pitch Object [object FakeItem] from { x => 1, y => 2.5 } to { x => -3, y => 0.333333333333333 }");
    EXPECT_EQ(cmd::DrawFormationCommand(canvas, {}).toString(), "Draw Formation");
}

TEST_F(ObjectCommandsTest, UndoingAFormationBringsTheTeamBack) {
    const auto keeper = FakeItem::create("goalkeeper");
    const auto player = FakeItem::create("player");
    const auto sub = FakeItem::create("subPlayer");
    const auto cone = FakeItem::create("cone");
    for (const auto& o : {keeper, player, sub, cone}) canvas->addPitchObject(o);
    const auto before = unordered();
    cmd::CommandHistory history;
    const auto formation = std::make_shared<cmd::DrawFormationCommand>(canvas, std::vector<Point>(11, Point{50, 10}));
    history.commit(formation);
    // Eleven new players and the cone make twelve; the earlier goalkeeper, player and substitute
    // have left the canvas. The cone keeps index 0, so index 1 is the first object of the
    // formation, a goalkeeper.
    EXPECT_EQ(canvas->pitchObjects().size(), 12u);
    EXPECT_EQ(canvas->pitchObjects()[1]->get_type(), "goalkeeper");
    history.undo();
    EXPECT_EQ(unordered(), before);
    EXPECT_TRUE(canvas->subsBench()->visible());
    EXPECT_EQ(sub->x() - canvas->subsBench()->x(), 40);
    // Disposing the undone formation releases its own players, never the team.
    const auto added = formation->addedPlayers.front();
    history.clear();
    // The fixture's factory made this player, so the downcast to FakeItem holds. Comparing a
    // counter with 1 also catches a second disposal, which a flag would hide.
    EXPECT_EQ(static_cast<FakeItem&>(*added).disposed, 1);
    EXPECT_EQ(keeper->disposed, 0);
}

TEST_F(ObjectCommandsTest, UndoingADeleteReturnsASubstituteToAFreeBenchSlot) {
    const auto first = FakeItem::create("subPlayer");
    const auto second = FakeItem::create("subPlayer");
    canvas->addPitchObject(first);
    canvas->addPitchObject(second);
    cmd::DeletePitchObjectCommand deleteFirst(canvas, first);
    deleteFirst.commit();
    EXPECT_EQ(second->x() - canvas->subsBench()->x(), 40);
    deleteFirst.rollback();
    // The slot at offset 40 is now held by the second substitute, so the returning one is placed
    // at 120 and nobody already on the bench is moved.
    EXPECT_EQ(first->x() - canvas->subsBench()->x(), 120);
    EXPECT_TRUE(canvas->subsBench()->visible());
}

TEST_F(ObjectCommandsTest, ARefusedEighthSubstituteLeavesNoTraceInTheHistory) {
    for (int i = 0; i < 7; ++i) canvas->addPitchObject(FakeItem::create("subPlayer"));
    cmd::CommandHistory history;
    int changes = 0;
    history.addEventListener(platform::Event::CHANGE, [&changes] { ++changes; });
    const auto eighth = FakeItem::create("subPlayer");
    // The exception passes through the history to the caller, so the command is not recorded and
    // no CHANGE event is raised.
    EXPECT_THROW(history.commit(std::make_shared<cmd::AddPlayerToPitchCommand>(canvas, eighth)), AddRefused);
    EXPECT_TRUE(history.get_history().empty());
    EXPECT_EQ(changes, 0);
    // A refused item is disposed by the time the exception arrives, exactly once, so the caller
    // must not go on using it as a live object.
    EXPECT_EQ(eighth->disposed, 1);
    EXPECT_EQ(canvas->pitchObjects().size(), 7u);
}
