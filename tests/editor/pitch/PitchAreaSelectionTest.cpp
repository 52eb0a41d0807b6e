#include "CanvasFixture.h"
#include "SceneStandIn.h"

#include "editor/commands/MultiplexCommand.h"
#include "editor/commands/ObjectCommands.h"
#include "platform/Input.h"
#include "platform/InputEvent.h"
#include "platform/TextField.h"

#include <SDL2/SDL_keycode.h>

using editor::pitch::PitchArea;
using pitch_test::FakeItem;
using platform::Point;
namespace Mod = platform::Mod;

namespace {

// A scene stand-in on the stage holding a canvas at OFFSET, with cones A, B and a locked cone L on the pitch, a
// substitute S on the bench and an input text field T over the canvas.
class PitchAreaSelectionTest : public pitch_test::CanvasFixture {
protected:
    PitchAreaSelectionTest() {
        app->stage().addChild(scene);
        scene->addChild(canvas);
        canvas->setX(OFFSET.x);
        canvas->setY(OFFSET.y);
        canvas->resize(789, 592);
        canvas->setOwner(scene);
        for (auto& [item, at] : std::vector<std::pair<std::shared_ptr<FakeItem>, Point>>{{a, {200, 200}}, {b, {300, 200}}, {l, {400, 200}}}) {
            canvas->addPitchObject(item);
            canvas->setPitchObjectPosition(item, at);
        }
        // Locked only after it has been placed, because setPitchObjectPosition leaves a locked
        // object where it is.
        l->locked = true;
        // S gets no position from here: as a substitute it takes its place on the bench.
        canvas->addPitchObject(s);
        field->setType("input");
        field->setX(600);
        field->setY(100);
        field->setWidth(60);
        field->setHeight(20);
        // Added after the canvas's own layers, so the field lies on top and receives presses from
        // 600, 100 to 660, 120 ahead of the pitch.
        canvas->addChild(field);
        // The three listeners write into one list so that tests can check their order as well as
        // their number. Replacing a selection, for example, gives deselect, pitch, objects.
        canvas->addEventListener("pitch_object_deselect", [this] { log.push_back("deselect"); });
        canvas->setOnPitchSelectedCallback([this] { log.push_back("pitch"); });
        canvas->setOnPlayerSelectedCallback([this](bool, bool) { log.push_back("objects"); });
        app->runFrames(1);
    }

    // Valid only while the view is neither zoomed nor panned. The item's x and y are counted
    // inside the pitch group, and zooming or panning changes how that group lies on the canvas.
    Point stageOf(const std::shared_ptr<FakeItem>& item) const { return {OFFSET.x + item->x(), OFFSET.y + item->y()}; }
    void press(Point p, unsigned mods = Mod::None) { app->input().mouseDown(p.x, p.y, 1, mods); }
    void release(Point p) { app->input().mouseUp(p.x, p.y); }
    void click(Point p) {
        press(p);
        release(p);
    }
    // Turns a missing list into an empty one, so a test using this cannot tell the two apart.
    std::vector<std::shared_ptr<editor::pitch::PitchItem>> selection() const {
        const auto& list = canvas->getSelectedObjects();
        return list ? *list : std::vector<std::shared_ptr<editor::pitch::PitchItem>>{};
    }
    // The history must not be empty and its last entry must be a MultiplexCommand, since the
    // static_cast checks nothing.
    const editor::commands::MultiplexCommand& lastCommand() const {
        return static_cast<const editor::commands::MultiplexCommand&>(*scene->history.get_history().back());
    }

    std::shared_ptr<pitch_test::SceneStandIn> scene = pitch_test::SceneStandIn::create();
    std::shared_ptr<PitchArea> canvas = PitchArea::create();
    std::shared_ptr<FakeItem> a = FakeItem::create("cone"), b = FakeItem::create("cone"), l = FakeItem::create("cone"),
                              s = FakeItem::create("subPlayer");
    std::shared_ptr<platform::TextField> field = platform::TextField::create();
    std::vector<std::string> log;
};

using Items = std::vector<std::shared_ptr<editor::pitch::PitchItem>>;

} // namespace

TEST_F(PitchAreaSelectionTest, APressSelectsAddsOrDragsByTargetAndState) {
    enum class State { Plain, Ctrl, Group };
    struct Case {
        const char* target;
        State state;
        std::vector<const char*> selection; // after the press, B having been selected before
        std::vector<std::string> events;     // up to the press
    };
    // A plain press on an unselected object replaces the selection, while Ctrl and the group state
    // append to it, so A after B gives B, A. Pressing B, which is selected already, changes
    // nothing and fires nothing, leaving the selection ready to be dragged. Empty pitch clears the
    // selection in all three states. A press on the text field leaves the canvas's selection
    // alone.
    const std::vector<Case> cases = {
        {"A", State::Plain, {"A"}, {"deselect", "pitch", "objects"}},
        {"A", State::Ctrl, {"B", "A"}, {"objects"}},
        {"A", State::Group, {"B", "A"}, {"objects"}},
        {"B", State::Plain, {"B"}, {}},
        {"B", State::Ctrl, {"B"}, {}},
        {"L", State::Plain, {"L"}, {"deselect", "pitch", "objects"}},
        {"L", State::Group, {"B", "L"}, {"objects"}},
        {"S", State::Plain, {"S"}, {"deselect", "pitch", "objects"}},
        {"S", State::Ctrl, {"B", "S"}, {"objects"}},
        {"pitch", State::Plain, {}, {"deselect", "pitch"}},
        {"pitch", State::Ctrl, {}, {"deselect", "pitch"}},
        {"pitch", State::Group, {}, {"deselect", "pitch"}},
        {"field", State::Plain, {"B"}, {}},
        {"field", State::Group, {"B"}, {}},
    };
    const std::map<std::string, std::shared_ptr<FakeItem>> items{{"A", a}, {"B", b}, {"L", l}, {"S", s}};
    for (const auto& c : cases) {
        canvas->clearSelection();
        for (const auto& [name, item] : items) item->selected = false;
        // The table assumes that B alone is selected before the press under test, so the ASSERT
        // below ends the test if this click did not achieve it.
        click(stageOf(b));
        app->input().keyUp(SDLK_LCTRL);
        ASSERT_EQ(selection(), Items{b});
        // The press below carries no modifier, so the canvas has to remember Ctrl from this key
        // event until the keyUp at the end of the case.
        if (c.state == State::Ctrl) app->input().keyDown(SDLK_LCTRL, Mod::Ctrl);
        canvas->setMultiGroupState(c.state == State::Group);
        // Emptied only now, so that the log holds what the press causes and not what the
        // preparation caused.
        log.clear();
        const std::string t = c.target;
        // A name found in items gives that object's place. Otherwise the point is a bare spot of
        // pitch at 500, 400 or a point inside the text field at 610, 105.
        const Point at = items.contains(t) ? stageOf(items.at(t)) : t == "pitch" ? Point{OFFSET.x + 500, OFFSET.y + 400}
                                                                                 : Point{OFFSET.x + 610, OFFSET.y + 105};
        press(at);
        Items expected;
        for (const char* n : c.selection) expected.push_back(items.at(n));
        const std::string what = t + " state " + std::to_string(int(c.state));
        // Checked while the button is still down: selection has to change on the press, not on the
        // release.
        EXPECT_EQ(selection(), expected) << what;
        EXPECT_EQ(log, c.events) << what;
        for (const auto& o : expected) EXPECT_TRUE(o->get_isSelected()) << what;
        EXPECT_FALSE(canvas->get_isPanning()) << what;
        release(at);
        app->input().keyUp(SDLK_LCTRL);
    }
    EXPECT_FALSE(canvas->get_isCtrlKeyDown());
}

TEST_F(PitchAreaSelectionTest, TheRectangleSelectsWhatItTouchesAndAReleaseOutsideEndsIt) {
    const Point start{OFFSET.x + 180, OFFSET.y + 150};
    press(start);
    // A's square begins 5 before its centre at 200, 200, so a rectangle ending at 197, 197
    // overlaps it by 2 and needs no more than that to select it.
    app->input().mouseMove(OFFSET.x + 197, OFFSET.y + 197); // touches A's corner only
    EXPECT_EQ(selection(), Items{a});
    // Locked L is picked up as well: a lock prevents moving, not selecting.
    app->input().mouseMove(OFFSET.x + 450, OFFSET.y + 250);
    EXPECT_EQ(selection(), (Items{a, b, l}));
    // The selection is worked out afresh on each move, so the rectangle can lose objects as well
    // as gain them.
    app->input().mouseMove(OFFSET.x + 250, OFFSET.y + 250); // shrinking drops B and L again
    EXPECT_EQ(selection(), Items{a});
    EXPECT_FALSE(b->selected);
    EXPECT_EQ(canvas->currentPitchObject(), a);

    log.clear();
    release({OFFSET.x + 950, OFFSET.y + 640}); // off the canvas
    // The release reports the finished selection once, although 950, 640 lies outside the 789 x
    // 592 canvas. Without handling releases out there, the rectangle would go on following the
    // mouse.
    EXPECT_EQ(log, std::vector<std::string>{"objects"});
    app->input().mouseMove(OFFSET.x + 450, OFFSET.y + 250);
    EXPECT_EQ(selection(), Items{a}); // no rectangle any more
    EXPECT_TRUE(canvas->selectionArea()->getBounds(nullptr).isEmpty());

    // The same for a pan.
    canvas->set_fieldZoom(2);
    // With panning allowed, a drag that starts on the empty pitch moves the view instead of
    // opening a rectangle.
    canvas->set_allowPanning(true);
    press({OFFSET.x + 500, OFFSET.y + 400});
    app->input().mouseMove(OFFSET.x + 450, OFFSET.y + 350);
    release({OFFSET.x + 990, OFFSET.y + 690});
    // Read after the release, so a later difference could only come from a pan that had not ended.
    const double x = canvas->pitchAreaGroup()->x();
    app->input().mouseMove(OFFSET.x + 300, OFFSET.y + 300);
    EXPECT_FALSE(canvas->get_isPanning());
    EXPECT_EQ(canvas->pitchAreaGroup()->x(), x);
}

TEST_F(PitchAreaSelectionTest, ADragMovesTheUnlockedSelectionAsOneUndoableStep) {
    canvas->selectObject(a);
    canvas->selectObject(l);
    canvas->selectObject(b);
    const Point la{l->x(), l->y()};
    // B belongs to the selection already, so a plain press keeps the whole group and begins the
    // drag.
    press(stageOf(b));
    app->input().mouseMove(stageOf(b).x + 30, stageOf(b).y + 40);
    app->input().mouseMove(OFFSET.x + 900, OFFSET.y + 650); // beyond the canvas
    release({OFFSET.x + 990, OFFSET.y + 690});              // and released outside
    // B follows the pointer from 300, 200 to 900, 650, a shift of 600, 450. The same shift takes A
    // from 200, 200 to 800, 650, while locked L stays. The release at 990, 690 adds nothing, as
    // the last move decides the positions.
    EXPECT_EQ(b->x(), 900);
    EXPECT_EQ(a->x(), 800);
    EXPECT_EQ(a->y(), 650);
    EXPECT_EQ(l->x(), la.x);
    // An ASSERT, because lastCommand needs an entry in the history to read.
    ASSERT_EQ(scene->commandNames, std::vector<std::string>{"Move Selected Pitch Objects"});
    // One command for each object that moved, A and B, however many mouse moves the drag had. L
    // has none.
    EXPECT_EQ(lastCommand().commands.size(), 2u);
    app->input().mouseMove(OFFSET.x + 100, OFFSET.y + 100); // the drag is over
    EXPECT_EQ(b->x(), 900);

    // One undo takes back the whole drag for both objects, back to where they stood before the
    // press.
    scene->history.undo();
    EXPECT_EQ(a->x(), 200);
    EXPECT_EQ(b->x(), 300);
    EXPECT_EQ(b->y(), 200);

    // A click without movement changes nothing and records no step.
    const auto steps = scene->commandNames.size();
    click(stageOf(a));
    EXPECT_EQ(scene->commandNames.size(), steps);
    EXPECT_EQ(a->x(), 200);
}

TEST_F(PitchAreaSelectionTest, SubstitutesNeverDrag) {
    // This click selects S, so the next press meets an object that is already selected, the
    // situation in which a cone would begin to drag.
    click(stageOf(s));
    const Point at{s->x(), s->y()};
    press(stageOf(s));
    app->input().mouseMove(OFFSET.x + 400, OFFSET.y + 100);
    release({OFFSET.x + 400, OFFSET.y + 100});
    EXPECT_EQ(s->x(), at.x);
    EXPECT_TRUE(scene->commandNames.empty());
}

TEST_F(PitchAreaSelectionTest, KeysMoveAndDeleteUnlessTextOrADialogHasThem) {
    struct Case {
        const char* when;
        std::function<void()> setUp;
        bool acts;
    };
    // Each case after the first gives the keys another owner, and then neither moving nor deleting
    // may happen or be recorded.
    const std::vector<Case> cases = {
        {"free", [] {}, true},
        {"text field focused", [this] { app->stage().setFocus(field.get()); }, false},
        {"right menu text", [this] { canvas->set_rightMenuTextFocused(true); }, false},
        {"dialog open", [this] { scene->dialogOpen = true; }, false},
    };
    for (const auto& c : cases) {
        canvas->clearSelection();
        canvas->selectObject(a);
        canvas->selectObject(l);
        scene->commandNames.clear();
        c.setUp();
        const double x = a->x();
        app->input().keyDown(SDLK_RIGHT);
        // A repeated key event counts as a step of its own, so the two events move A by 20 in all
        // and record two commands.
        app->input().keyDown(SDLK_RIGHT, Mod::None, true); // auto-repeat
        app->input().keyUp(SDLK_RIGHT);
        EXPECT_EQ(a->x(), c.acts ? x + 20 : x) << c.when;
        app->input().keyDown(SDLK_DELETE);
        const std::vector<std::string> expected =
            c.acts ? std::vector<std::string>{"Move Selected Objects with Keyboard", "Move Selected Objects with Keyboard",
                                              "Delete Selected Objects"}
                   : std::vector<std::string>{};
        EXPECT_EQ(scene->commandNames, expected) << c.when;
        if (c.acts) {
            EXPECT_EQ(a->parent(), nullptr);
            EXPECT_EQ(selection(), Items{l}); // locked objects stay selected
            // Puts A back on the pitch for the cases that follow. Only the deletion is undone, not
            // the two steps to the right, which is why x is read anew in each case.
            scene->history.undo();
            EXPECT_NE(a->parent(), nullptr);
        }
        // Resets what any of the setUp functions may have changed, so that one case cannot silence
        // the keys in the next.
        app->stage().setFocus(nullptr);
        canvas->set_rightMenuTextFocused(false);
        scene->dialogOpen = false;
    }
    // Without a selection the keys must not leave empty steps in the history.
    canvas->clearSelection();
    scene->commandNames.clear();
    app->input().keyDown(SDLK_BACKSPACE);
    app->input().keyDown(SDLK_UP);
    EXPECT_TRUE(scene->commandNames.empty());
}

TEST_F(PitchAreaSelectionTest, StackingAndLockingSkipOrIncludeLockedObjects) {
    const auto& holder = canvas->pitchObjectsHolder();
    canvas->selectObject(a);
    canvas->selectObject(l);
    canvas->selectObject(b);
    const int lockedAt = holder->getChildIndex(l);
    // The holder starts as A, B, L, S. Taken in the order of selection, A goes to the back and
    // then B goes behind it, giving B, A, L, S. Locked L is skipped and keeps its index.
    canvas->moveObjectsBackward();
    EXPECT_EQ(holder->getChildAt(0), b);
    EXPECT_EQ(holder->getChildAt(1), a);
    EXPECT_EQ(holder->getChildIndex(l), lockedAt);
    // The same order of work puts B, selected last, on top with A directly below it.
    canvas->moveObjectsForward();
    EXPECT_EQ(holder->getChildAt(holder->numChildren() - 1), b);
    EXPECT_EQ(holder->getChildAt(holder->numChildren() - 2), a);
    // Unlike restacking, this must not skip locked objects, or unlocking could not reach them.
    canvas->lockUnlockSelectedObjects(true);
    EXPECT_TRUE(a->locked && b->locked && l->locked);
    canvas->lockUnlockSelectedObjects(false);
    EXPECT_FALSE(a->locked || b->locked || l->locked);
}

TEST_F(PitchAreaSelectionTest, ThePenPlacesALineWithThePressThatDragsIt) {
    const auto first = FakeItem::create("tools.arc_line");
    const auto line = FakeItem::create("tools.stright_line");
    // Something is selected beforehand so that arming the pen can be seen to drop the selection.
    canvas->selectObject(a);
    canvas->addToolObject(first, true);
    EXPECT_TRUE(selection().empty());
    canvas->addToolObject(line, true); // a second pick before pressing replaces the first
    EXPECT_TRUE(PitchArea::drawingLineModeOn);
    EXPECT_EQ(canvas->currentLineTool(), line);

    // A second canvas cannot open its pen meanwhile.
    const auto other = PitchArea::create();
    other->addToolObject(FakeItem::create("tools.wave_line"), true);
    // The other canvas did not open the pen, so hiding its own must not clear the shared flag that
    // the first canvas still relies on.
    other->hideLinePen();
    EXPECT_TRUE(PitchArea::drawingLineModeOn);

    press(stageOf(a)); // over an object: the pen takes the press
    app->input().mouseMove(OFFSET.x + 260, OFFSET.y + 260);
    // The line joins the pitch only with the press, and at the pressed point: the centre of A,
    // hence x is 200.
    EXPECT_EQ(line->parent(), canvas->pitchObjectsHolder().get());
    EXPECT_EQ(line->x(), 200);
    // The press that places the line is also handed on to it, and so is the move that follows, so
    // drawing needs no second press.
    EXPECT_EQ(line->drawPresses, 1);
    EXPECT_EQ(line->drawMoves, 1);
    EXPECT_FALSE(a->selected);
    release({OFFSET.x + 260, OFFSET.y + 260});
    EXPECT_FALSE(PitchArea::drawingLineModeOn);
    EXPECT_FALSE(line->drawing);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_TRUE(selection().empty());

    // Leaving the armed state without a press places nothing.
    const auto unused = FakeItem::create("tools.wave_line");
    canvas->addToolObject(unused, true);
    // At 950 the click lies to the right of the 789 wide canvas and disarms the pen. The click on
    // the pitch after it then finds no line waiting to be placed.
    click({OFFSET.x + 950, OFFSET.y + 10});
    EXPECT_FALSE(PitchArea::drawingLineModeOn);
    click({OFFSET.x + 500, OFFSET.y + 400});
    EXPECT_EQ(unused->parent(), nullptr);
}
