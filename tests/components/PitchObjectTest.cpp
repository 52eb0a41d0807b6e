/*
 * Exercises the behaviour that pitch objects share: sizing by button, stepping through key frames,
 * selecting, locking and transparency. Input goes either through real mouse events on the stage or
 * straight to the object's methods, and time moves only when a test advances the fake clock.
 * Sizing changes the object at once and reports a command at the end of the hold, whereas a
 * key-frame step only reports a command and leaves the object as it is until commit. SELECT events
 * and unhandled presses are observed on the canvas, which they reach by bubbling.
 */
#include "PitchStage.h"

#include "components/editor/base/PitchObjectEvent.h"
#include "components/editor/equipments/Cone.h"
#include "components/editor/equipments/Goal.h"
#include "components/editor/equipments/Ladder.h"
#include "components/editor/players/Player.h"
#include "editor/commands/SetPitchObjectAngleCommand.h"
#include "editor/commands/SetPitchObjectScaleCommand.h"
#include "editor/editor/data/EquipmentData.h"
#include "platform/Filters.h"
#include "platform/MouseEvent.h"
#include "support/ScopedHook.h"

using namespace components::editor;
using editor::commands::SetPitchObjectAngleCommand;
using editor::commands::SetPitchObjectScaleCommand;
using pitch_test::PitchStage;

namespace {

// Builds a minimal record with an explicit scale and angle, so that tests start from round numbers
// instead of the defaults, such as 0.75 for a cone. The result is typed as the base record that
// the create functions take.
std::shared_ptr<editor::editor::data::ObjectData> record(const char* type, double scale = 1, double angle = 0) {
    auto r = std::make_shared<editor::editor::data::EquipmentData>();
    r->type = type;
    r->scale = scale;
    r->angle = angle;
    return r;
}

// Casts by reference, so a command of another kind throws std::bad_cast and fails the test instead
// of yielding a null pointer.
const SetPitchObjectScaleCommand& scaleCommand(const std::shared_ptr<editor::commands::Command>& c) {
    return dynamic_cast<const SetPitchObjectScaleCommand&>(*c);
}

} // namespace

class SizeSteps : public PitchStage {};

TEST_F(SizeSteps, AShortClickMakesOneStepAndOneCommand) {
    auto cone = place(equipments::Cone::create(record("cone", 1)));
    // The size controls are visible only while the object is selected, and the press below has to
    // hit the button through the stage.
    cone->set_isSelected(true);
    press(*cone->btnSizePlus);
    release(*cone->btnSizePlus);
    // The clock has not moved between press and release, so the single 0.05 step does not depend
    // on a timer tick.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(scaleCommand(commands[0]).fromScale, 1);
    EXPECT_NEAR(scaleCommand(commands[0]).toScale, 1.05, 1e-12);
    EXPECT_NEAR(cone->data().scale, 1.05, 1e-12) << "the record follows at once";
}

TEST_F(SizeSteps, AHoldGrowsEveryTickAndEveryReleaseEventOfThePressReportsOnce) {
    auto cone = place(equipments::Cone::create(record("cone", 1)));
    cone->set_isSelected(true);
    press(*cone->btnSizePlus);
    app->advance(1000);  // ten ticks
    // Ten ticks of 0.05 on top of 1 give 1.5. The tolerance absorbs the rounding of repeated
    // additions.
    EXPECT_NEAR(cone->get_scale(), 1.5, 1e-9);
    // Leaving the button ends the hold; the release that follows belongs to the same press.
    const auto r = cone->btnSizePlus->getBounds(&app->stage());
    // 30 units beyond the button's corner, so the pointer leaves the button while still pressed.
    // Both the leaving and the later release could end the hold, yet a single command may come out
    // of them.
    app->input().mouseMove(r.x + r.width + 30, r.y + r.height + 30);
    app->input().mouseUp(r.x + r.width + 30, r.y + r.height + 30);
    // Five more tick periods; a timer still running would push the scale past 1.5.
    app->advance(500);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_NEAR(scaleCommand(commands[0]).toScale, 1.5, 1e-9);
    EXPECT_NEAR(cone->get_scale(), 1.5, 1e-9) << "no tick after the end";
}

TEST_F(SizeSteps, LimitsDependOnTheKindAndAPressAtALimitStillReports) {
    struct Case {
        std::shared_ptr<base::PitchObject> object;
        bool grow;
        double limit;
    };
    auto player = players::Player::create();
    player->set_scale(1.9);
    auto cone = equipments::Cone::create(record("cone", 3.9));
    auto small = equipments::Cone::create(record("cone", 0.3));
    // 600 ms is time for six steps of 0.05, more than needed. The player stops after two (1.9 to
    // 2), the small cone after two (0.3 to 0.2) and the large cone after three (3.9 to 4.05).
    // Without limits they would reach 2.2, 0 and 4.2.
    for (const Case& c : {Case{player, true, 2}, {cone, true, 4.05}, {small, false, 0.2}}) {
        commands.clear();
        place(c.object);
        c.object->scalePitchObjectSize(c.grow);
        app->advance(600);
        EXPECT_NEAR(c.object->get_scale(), c.limit, 1e-9);
        // Ends the first hold and gives the first command. The press that follows starts at the
        // limit and gives a second command whose two scales are equal.
        c.object->stopPitchObjectSize();
        c.object->scalePitchObjectSize(c.grow);
        c.object->stopPitchObjectSize();
        ASSERT_EQ(commands.size(), 2u);
        EXPECT_EQ(scaleCommand(commands[1]).fromScale, c.limit);
        EXPECT_EQ(scaleCommand(commands[1]).toScale, c.limit);
    }
}

TEST_F(SizeSteps, ADrawingIsLeftUnchanged) {
    // Uses the base class directly with a drawing's type name. Sizing and stepping are called as
    // for equipment, but must neither change the scale nor raise a command.
    auto drawing = place(base::PitchObject::create(record("tools.oval_shape"), nullptr, true, true));
    drawing->scalePitchObjectSize(true);
    app->advance(300);
    drawing->stopPitchObjectSize();
    platform::MouseEvent click(platform::MouseEvent::CLICK);
    drawing->nextAngle(click);
    drawing->prevAngle(click);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(drawing->get_scale(), 1);
    // Fatal on a wrong count, so that getChildAt(0) below has a child to return.
    ASSERT_EQ(drawing->controlsHolder->numChildren(), 1) << "the lock icon alone";
    EXPECT_EQ(drawing->controlsHolder->getChildAt(0), drawing->iconLock);
    EXPECT_EQ(drawing->iconLock->width(), 15);
    EXPECT_EQ(drawing->controlsHolder->x(), -22);
}

TEST_F(SizeSteps, DisposingDuringAHoldStopsTheTimer) {
    auto cone = place(equipments::Cone::create(record("cone", 1)));
    cone->scalePitchObjectSize(true);
    app->advance(200);
    cone->dispose();
    // The canvas owns a reference as well. Both it and the local pointer must be dropped before
    // the weak pointer can tell whether the timer still holds the object.
    canvas->removeChild(cone);
    // Read before the pointer is reset: two ticks in 200 ms make 1.1.
    const double scale = cone->get_scale();
    std::weak_ptr<base::PitchObject> weak = cone;
    cone.reset();
    app->advance(500);
    EXPECT_TRUE(weak.expired()) << "nothing keeps a disposed object alive";
    EXPECT_NEAR(scale, 1.1, 1e-9);
}

class KeyFrames : public PitchStage {};

// For key-frame kinds the angle is a frame number, so angle 3 shows frame 3.
TEST_F(KeyFrames, StepsReportTheNeighbourFrameWithWrapAndLeaveTheAngleToTheCommand) {
    auto ladder = place(equipments::Ladder::create(record("ladder", 1, 3)));
    const int frames = ladder->pitchObject->totalFrames();
    ASSERT_EQ(frames, 8);
    EXPECT_EQ(ladder->pitchObject->currentFrame(), 3);
    struct Case {
        double from;
        bool next;
        double expected;
    };
    platform::MouseEvent click(platform::MouseEvent::CLICK);
    // The wrap is not symmetric. Going back from 1 gives 0, and going back from 0 gives 8, the
    // last frame; going forward from 8 gives 1 and skips 0.
    for (const Case& c : {Case{0, false, 8}, {1, false, 0}, {8, true, 1}, {3, true, 4}, {3, false, 2}}) {
        ladder->set_angle(c.from);
        commands.clear();
        c.next ? ladder->nextAngle(click) : ladder->prevAngle(click);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(dynamic_cast<SetPitchObjectAngleCommand&>(*commands[0]).angle, c.expected) << c.from;
        EXPECT_EQ(ladder->get_angle(), c.from) << "unchanged until committed";
    }
    // The list was cleared on each pass, so only the last command is left, the step from 3 back to
    // 2.
    commitAll();
    EXPECT_EQ(ladder->pitchObject->currentFrame(), 2);
}

class Selection : public PitchStage {};

TEST_F(Selection, APressSelectsOnceUnlessTheLinePenIsShown) {
    auto cone = place(equipments::Cone::create(record("cone", 1)));
    int selects = 0, canvasPresses = 0;
    canvas->addEventListener(base::PitchObjectEvent::SELECT, [&](platform::Event& e) {
        ++selects;
        EXPECT_EQ(static_cast<base::PitchObjectEvent&>(e).pitchObject, cone);
    });
    canvas->addEventListener(platform::MouseEvent::MOUSE_DOWN, [&] { ++canvasPresses; });

    {
        // Replaces the pen query with one that answers true. The hook ends with this block, so the
        // presses after it meet the normal mode again.
        const testsupport::ScopedHook pen(base::PitchObject::drawingLineModeOn, [] { return true; });
        press(*cone->pitchObject);
        EXPECT_FALSE(cone->get_isSelected());
        EXPECT_EQ(canvasPresses, 1) << "the press goes on to the canvas";
    }

    // The second press finds the cone already selected. It raises no further SELECT, and it does
    // not reach the canvas either.
    press(*cone->pitchObject);
    press(*cone->pitchObject);
    EXPECT_TRUE(cone->get_isSelected());
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(canvasPresses, 1) << "a selecting press stops at the object";
    ASSERT_EQ(cone->pitchObject->filterList().size(), 1u);
    const auto& glow = dynamic_cast<const platform::GlowFilter&>(*cone->pitchObject->filterList()[0]);
    EXPECT_EQ(glow.color, 0xFFFFFFu);
    EXPECT_EQ(glow.blurX, 8);
    EXPECT_EQ(glow.strength, 7);
}

TEST_F(Selection, TheLockIconShowsOnlyOnSelectedLockedObjectsExceptOnGoals) {
    auto cone = place(equipments::Cone::create(record("cone", 1)));
    auto goal = place(equipments::Goal::create());
    struct Case {
        bool selected, locked, coneIcon, goalIcon;
    };
    // The cone needs both flags to show its icon, while the goal shows its icon whenever it is
    // locked. The third row, locked but not selected, is the one that tells them apart.
    for (const Case& c : {Case{true, true, true, true}, {true, false, false, false}, {false, true, false, true},
                          {false, false, false, false}}) {
        for (const std::shared_ptr<base::PitchObject>& o : {std::shared_ptr<base::PitchObject>(cone), std::shared_ptr<base::PitchObject>(goal)}) {
            o->set_locked(c.locked);
            o->set_isSelected(c.selected);
        }
        EXPECT_EQ(cone->iconLock->visible(), c.coneIcon);
        EXPECT_EQ(goal->iconLock->visible(), c.goalIcon);
        EXPECT_EQ(cone->controlsHolder->visible(), c.selected);
        // A goal keeps its glow filter and switches the alpha between 1 and 0, whereas a cone
        // gains and loses the filter itself.
        ASSERT_EQ(goal->pitchObject->filterList().size(), 1u) << "the goal keeps one glow";
        EXPECT_EQ(dynamic_cast<const platform::GlowFilter&>(*goal->pitchObject->filterList()[0]).alpha,
                  c.selected ? 1.0 : 0.0);
        EXPECT_EQ(cone->pitchObject->filterList().size(), c.selected ? 1u : 0u);
        EXPECT_FALSE(cone->data().isLocked) << "the record's lock does not follow";
    }
}

TEST_F(Selection, TransparencyAndPositionReachTheFigureAndTheRecord) {
    auto cone = place(equipments::Cone::create(record("cone", 1)), 120, 80);
    EXPECT_EQ(cone->data().xPos, 120);
    EXPECT_EQ(cone->data().yPos, 80);
    EXPECT_EQ(cone->x(), 120);
    EXPECT_EQ(cone->y(), 80);
    struct Case {
        double in, stored;
    };
    // Values are clamped to 0 to 1. NaN has no nearest bound and becomes 1, fully opaque.
    for (const Case& c : {Case{1.7, 1}, {-0.2, 0}, {0.4, 0.4}, {std::nan(""), 1}}) {
        cone->set_transparency(c.in);
        EXPECT_EQ(cone->get_transparency(), c.stored);
        EXPECT_EQ(cone->pitchObject->alpha(), c.stored);
    }
}

TEST_F(Selection, ControlsStandInTheirRows) {
    auto cone = place(equipments::Cone::create(record("cone", 1)));
    // The two rows share their columns, minus and previous at 5, plus and next at 25; they differ
    // in height.
    EXPECT_EQ(cone->btnSizeMinus->x(), 5);
    EXPECT_EQ(cone->btnSizePlus->x(), 25);
    EXPECT_EQ(cone->btnPrevAction->x(), 5);
    EXPECT_EQ(cone->btnNextAction->x(), 25);
    EXPECT_EQ(cone->controlsHolder->x(), -22);
    EXPECT_EQ(cone->controlsHolder->y(), -25);
    EXPECT_EQ(cone->textSize->text(), "Size");
    EXPECT_EQ(cone->textAction->text(), "Action");
    EXPECT_GT(cone->textAction->y(), cone->textSize->y());
}
