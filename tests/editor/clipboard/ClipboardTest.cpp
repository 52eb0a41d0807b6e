/*
 * Tests copying and pasting of canvas objects, with a small scene that turns each paste into an
 * add command in a history. copyObjects records the chosen objects with shifted positions and
 * signals a change; pasteObjects then asks the scene for new objects, which end up selected and
 * announced. The clipboard is a single shared instance, so the fixture empties it before each
 * test. Sources may change or disappear between copy and paste, and the tests fix which values
 * come from copy time and which from the live object.
 */
#include "editor/clipboard/Clipboard.h"

#include "editor/commands/CommandHistory.h"
#include "editor/commands/ObjectCommands.h"
#include "editor/pitch/CanvasFixture.h"
#include "platform/Trace.h"
#include "support/ScopedHook.h"

using editor::clipboard::Clipboard;
using editor::pitch::PitchArea;
using pitch_test::FakeItem;
using platform::Point;
namespace cmd = editor::commands;

namespace {

// The scene's add operations: each makes the object and commits its add command.
class Scene : public editor::clipboard::ClipboardScene {
public:
    explicit Scene(std::shared_ptr<PitchArea> canvas) : canvas(std::move(canvas)) {}
    // Making the object and committing its command belong together: the command puts it on the
    // canvas and gives undo something to take back.
    Item addPlayerToPitch(const Record& record, bool goalkeeper, bool substitute) override {
        auto player = PitchArea::objectFactory().makePlayer(record, goalkeeper, substitute);
        history.commit(std::make_shared<cmd::AddPlayerToPitchCommand>(canvas, player));
        return player;
    }
    Item addEquipmentToPitch(const std::string& kind, const Record& record) override {
        auto equipment = PitchArea::objectFactory().makeEquipment(kind, record);
        // The factory may return null here. Then nothing is committed, and the null goes back to
        // the caller.
        if (equipment) history.commit(std::make_shared<cmd::AddEquipmentToPitchCommand>(canvas, equipment));
        return equipment;
    }
    Item addToolToPitch(const std::string& type, const Record& record, bool interaction) override {
        auto tool = PitchArea::objectFactory().makeTool(type, record);
        if (tool) history.commit(std::make_shared<cmd::AddToolObjectCommand>(canvas, tool, interaction));
        return tool;
    }
    // Keeps the announced objects in call order, so a test can compare them with the selection.
    void onIndividualObjectSelection(const Item& object) override { announced.push_back(object); }
    PitchArea& pitchArea() override { return *canvas; }

    std::shared_ptr<PitchArea> canvas;
    cmd::CommandHistory history;
    PitchArea::ItemList announced;
};

class ClipboardTest : public pitch_test::CanvasFixture {
protected:
    ClipboardTest() {
        // Entries from an earlier test would otherwise still be in the shared instance.
        clipboard.copiedObjects.clear();
        // The order of these calls sets the stacking order, from the keeper at the bottom to the
        // line on top, which the copy order is checked against.
        canvas->addPitchObject(keeper);
        canvas->addPitchObject(cone);
        canvas->addPitchObject(sub);
        canvas->addToolObject(line, false);
        canvas->setPitchObjectPosition(keeper, {100, 200});
        canvas->setPitchObjectPosition(cone, {300, 250});
        line->set_position({50, 60});
        // Three different values, so a paste that mixes up the angle fields is noticed.
        keeper->angle = 3;
        keeper->currAngle = 45;
        keeper->rotatorAngle = 90;
    }

    Clipboard& clipboard = Clipboard::get_instance();
    std::shared_ptr<PitchArea> canvas = PitchArea::create();
    // Takes the canvas as its argument and so has to be declared after it.
    Scene scene{canvas};
    std::shared_ptr<FakeItem> keeper = FakeItem::create("goalkeeper"), cone = FakeItem::create("cone"),
                              sub = FakeItem::create("subPlayer"), line = FakeItem::create("tools.stright_line");
};

} // namespace

TEST_F(ClipboardTest, CopiesFollowTheStackingOrderAndEveryListSignalsAChange) {
    std::vector<std::string> trace;
    int changes = 0;
    const auto id = clipboard.addEventListener(platform::Event::CHANGE, [&changes] { ++changes; });
    {
        const auto sink = testsupport::scopedTraceSink([&trace](const std::string& l) { trace.push_back(l); });
        // No selection at all is not the same as an empty one: nullopt signals nothing and leaves
        // no trace line, while the empty list further down does both.
        clipboard.copyObjects(std::nullopt);
        EXPECT_EQ(changes, 0);
        clipboard.copyObjects(PitchArea::ItemList{line, cone, keeper, FakeItem::create("ball")}); // the ball is on no canvas
        ASSERT_EQ(clipboard.copiedObjects.size(), 3u);
        // The list was given as line, cone, keeper, but the copies come out from the bottom of the
        // stack upwards.
        EXPECT_EQ(clipboard.copiedObjects[0].object, keeper);
        EXPECT_EQ(clipboard.copiedObjects[2].object, line);
        // The 10 shift is already applied at copy time: the keeper stands at 100 and is recorded
        // at 110.
        EXPECT_EQ(clipboard.copiedObjects[0].position.x, 110);
        clipboard.copyObjects(PitchArea::ItemList{});
        clipboard.copyObjects(PitchArea::ItemList{cone});
    }
    clipboard.removeEventListener(platform::Event::CHANGE, id);
    // One signal each for the list of four, the empty list and the cone.
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(trace.empty());
    // The trace counts the objects asked for, 4, not the 3 that were kept.
    EXPECT_NE(trace[0].find("Copy 4 objects"), std::string::npos);
    EXPECT_NE(trace[1].find("Copy 0 object"), std::string::npos);
    EXPECT_NE(trace[2].find("Copy 1 object"), std::string::npos);
    EXPECT_TRUE(clipboard.get_hasObjects());
}

TEST_F(ClipboardTest, PastesAddOneCommandPerObjectSkipSubstitutesAndStack) {
    clipboard.copyObjects(PitchArea::ItemList{keeper, sub, cone, line});
    keeper->angle = 7; // the copy keeps the angle of copy time, the live heading and rotator
    keeper->currAngle = 135;
    clipboard.pasteObjects(scene);
    // Four objects were copied, but the substitute is skipped, which leaves one command each for
    // the keeper, the cone and the line.
    ASSERT_EQ(scene.history.get_history().size(), 3u);
    ASSERT_EQ(canvas->getSelectedObjects()->size(), 3u);
    // A copy of the list, because the next paste replaces the selection and these objects are
    // compared again later.
    const auto copies = *canvas->getSelectedObjects();
    const auto& keeperCopy = static_cast<FakeItem&>(*copies[0]);
    EXPECT_EQ(keeperCopy.get_type(), "goalkeeper");
    EXPECT_EQ(keeperCopy.x(), 110);
    EXPECT_EQ(keeperCopy.y(), 210);
    EXPECT_EQ(keeperCopy.angle, 3);
    EXPECT_EQ(keeperCopy.currAngle, 135);
    EXPECT_EQ(keeperCopy.rotatorAngle, 90);
    EXPECT_EQ(copies[2]->displayObject()->x(), 60);
    EXPECT_EQ(scene.announced, copies);

    clipboard.pasteObjects(scene);
    EXPECT_EQ(scene.history.get_history().size(), 6u);
    const auto& holder = *canvas->pitchObjectsHolder();
    const auto second = *canvas->getSelectedObjects();
    // The lowest object of the second paste lies above the highest of the first, so a whole paste
    // goes on top.
    EXPECT_GT(holder.getChildIndex(second[0]->displayObject()), holder.getChildIndex(copies[2]->displayObject()));
    // One undo takes back one object, not the whole paste: the last one added, the line, leaves
    // the canvas.
    scene.history.undo();
    EXPECT_EQ(second[2]->displayObject()->parent(), nullptr);
}

TEST_F(ClipboardTest, APasteAfterTheSourceDrillWasClearedReadsNothingFreed) {
    clipboard.copyObjects(PitchArea::ItemList{keeper, cone});
    canvas->clearPitchObjects(); // another drill takes the canvas: the sources are disposed
    // Drops the fixture's own references, so the test itself no longer keeps the sources alive.
    keeper.reset();
    cone.reset();
    clipboard.pasteObjects(scene);
    // Both objects are still pasted, from the recorded data alone.
    ASSERT_EQ(canvas->pitchObjects().size(), 2u);
    const auto& copy = static_cast<FakeItem&>(*canvas->pitchObjects()[0]);
    EXPECT_EQ(copy.currAngle, 45); // taken at copy time
    EXPECT_EQ(copy.rotatorAngle, 90);
    EXPECT_EQ(copy.x(), 110);
}
