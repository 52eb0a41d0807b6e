/*
 * Exercises the equipment figures on a headless stage: what they take from the shared defaults,
 * how they store angles and colours, and where they can be grabbed. Figures go on the fixture's
 * canvas through place(). The commands they raise bubble up to that canvas and are only collected
 * there, so a step takes effect once the test calls commit(). The defaults are a process-wide
 * singleton, so a test that edits them has to put them back.
 */
#include "PitchStage.h"

#include "components/editor/equipments/Cone.h"
#include "components/editor/equipments/Disc.h"
#include "components/editor/equipments/EquipmentSettingDefaults.h"
#include "components/editor/equipments/Football.h"
#include "components/editor/equipments/Goal.h"
#include "components/editor/equipments/Hurdle.h"
#include "components/editor/equipments/Ladder.h"
#include "components/editor/equipments/Pole.h"
#include "components/editor/equipments/Ring.h"
#include "components/editor/equipments/Wallman.h"
#include "components/editor/base/PitchObjectEvent.h"
#include "editor/commands/SetPitchObjectAngleCommand.h"
#include "editor/editor/data/EquipmentData.h"
#include "platform/MouseEvent.h"

#include <cmath>
#include <limits>

using namespace components::editor;
using namespace components::editor::equipments;
using editor::commands::SetPitchObjectAngleCommand;
using pitch_test::PitchStage;

class Equipment : public PitchStage {};

TEST_F(Equipment, EveryKindTakesTheCurrentDefaultsWhenMadeWithoutARecord) {
    struct Case {
        // A factory rather than a finished object, so that each figure is created inside the loop
        // just before it is placed.
        std::function<std::shared_ptr<EquipmentBase>()> make;
        const char* type;
        double scale;
        std::int32_t color;
        double controlsY;
    };
    const Case cases[] = {
        {[] { return Football::create(); }, "ball", 0.75, 0x000000, -30},
        {[] { return Cone::create(); }, "cone", 0.75, 0xFF0000, -25},
        {[] { return Disc::create(); }, "disc", 0.75, 0xFF0000, -25},
        {[] { return Ring::create(); }, "ring", 1.0, 0xFFFF00, -40},
        {[] { return Wallman::create(); }, "wallman", 1.0, 0xFFFF00, -15},
        {[] { return Pole::create(); }, "pole", 0.75, 0xFF0000, -15},
        {[] { return Hurdle::create(); }, "hurdle", 1.0, 0xFF0000, -35},
        {[] { return Ladder::create(); }, "ladder", 1.0, 0xFF0000, 0},
        {[] { return Goal::create(); }, "goal", 1.0, 0, -15},
    };
    for (const auto& c : cases) {
        auto o = place(c.make());
        SCOPED_TRACE(c.type);
        EXPECT_EQ(o->get_type(), c.type);
        EXPECT_EQ(o->get_scale(), c.scale);
        EXPECT_EQ(o->data().color, c.color);
        EXPECT_EQ(o->data().alpha, 1.0);
        EXPECT_EQ(o->data().angle, 0);
        EXPECT_EQ(o->controlsHolder->y(), c.controlsY);
        // The link to the shared defaults is set for a figure made without a record; one made from
        // a record has a null pointer here, as the next test checks.
        EXPECT_EQ(o->equipmentDefaults, &EquipmentSettingDefaults::getInstance());
        EXPECT_FALSE(o->get_isSelected());
        EXPECT_GT(o->pitchObject->numChildren(), 0) << "the figure has art";
    }
}

TEST_F(Equipment, DefaultsAreSharedByReferenceAndOnlyAffectLaterObjects) {
    auto& defaults = EquipmentSettingDefaults::getInstance();
    // Copies the record itself, not just the pointer. The next change writes into the live record
    // in place, and a saved pointer would see that change too.
    const auto saved = std::make_shared<DefaultsRecord>(*defaults.get_defaults());
    auto before = Cone::create();
    (*defaults.get_defaults())["coneColor"] = 0x0000FF;
    auto after = Cone::create();
    auto loaded = std::make_shared<editor::editor::data::EquipmentData>();
    loaded->type = "ring";
    loaded->color = 0x00FF00;
    auto fromRecord = Cone::create(loaded);
    // Restored before the checks, because the singleton outlives this test and other tests expect
    // the red cone.
    defaults.updateDefaults(saved);
    EXPECT_EQ(before->data().color, 0xFF0000);
    EXPECT_EQ(after->data().color, 0x0000FF);
    EXPECT_EQ(fromRecord->get_type(), "ring") << "a given record is used unchanged";
    EXPECT_EQ(fromRecord->data().color, 0x00FF00);
    EXPECT_EQ(fromRecord->equipmentDefaults, nullptr);
}

TEST_F(Equipment, AnglesOfRotatedKindsAreWrappedIntoOneTurn) {
    auto ball = place(Football::create());
    struct Case {
        double in, out;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // 405 - 360 gives 45 and -45 + 360 gives 315. The tiny -1e-300 is the subtle case: adding 360
    // to it rounds to exactly 360 in a double, which lies outside the half-open range, so 0 is
    // expected. Infinities and NaN also become 0.
    for (const Case& c : {Case{405, 45}, {-45, 315}, {360, 0}, {-720, 0}, {1e300, std::fmod(1e300, 360.0)},
                          {inf, 0}, {-inf, 0}, {std::nan(""), 0}, {-1e-300, 0}, {44.5, 44.5}}) {
        ball->set_angle(c.in);
        EXPECT_EQ(ball->data().angle, c.out) << c.in;
        EXPECT_EQ(ball->get_angle(), c.out);
        EXPECT_GE(ball->get_angle(), 0);
        EXPECT_LT(ball->get_angle(), 360);
    }
    ball->set_angle(90);
    // The turn is applied to the child named "holder" inside the figure.
    EXPECT_EQ(ball->pitchObject->getChildByName("holder")->rotation(), 90);
}

TEST_F(Equipment, RotatedKindsTurnIn45DegreeCommandsAndKeyFrameKindsStepFrames) {
    auto disc = place(Disc::create());
    auto ladder = place(Ladder::create());
    platform::MouseEvent click(platform::MouseEvent::CLICK);
    // Each command holds the raw sum, 315 + 45 = 360 and 0 - 45 = -45; wrapping happens when the
    // command is committed. The ladder counts frames instead, so it goes from 0 to 1.
    disc->set_angle(315);
    disc->nextAngle(click);
    disc->set_angle(0);
    disc->prevAngle(click);
    ladder->nextAngle(click);
    // Fatal on a wrong count, since the lines below index into the list.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(dynamic_cast<SetPitchObjectAngleCommand&>(*commands[0]).angle, 360);
    EXPECT_EQ(dynamic_cast<SetPitchObjectAngleCommand&>(*commands[1]).angle, -45);
    EXPECT_EQ(dynamic_cast<SetPitchObjectAngleCommand&>(*commands[2]).angle, 1);
    commands[0]->commit();
    EXPECT_EQ(disc->data().angle, 0);
    commands[1]->commit();
    EXPECT_EQ(disc->data().angle, 315);
    // This command was made while the disc stood at 0, so rollback gives 0 and not the 315 that
    // was set at the start.
    commands[1]->rollback();
    EXPECT_EQ(disc->data().angle, 0) << "undo returns to the angle when the command was made";
}

TEST_F(Equipment, ColoursTintTheNamedPartsOfEachKind) {
    auto wallman = place(Wallman::create());
    wallman->set_color(0x112233);
    EXPECT_EQ(wallman->pitchObject->getChildByName("shape")->colorTransform().color(), 0x112233u);
    EXPECT_EQ(wallman->pitchObject->getChildByName("bg")->colorTransform().color(), 0x112233u);
    EXPECT_EQ(wallman->pitchObject->getChildByName("bg")->alpha(), 0.7);

    // Placed at x 300, away from the other two figures at 200, so that the green found in the
    // rendered image can be matched to the cone's position.
    auto cone = place(Cone::create(), 300, 200);
    cone->set_color(0x00FF00);
    cone->set_angle(45);  // turning re-applies the recorded colour
    EXPECT_EQ(cone->data().color, 0x00FF00);

    auto goal = place(Goal::create());
    goal->set_color(0xABCDEF);
    EXPECT_EQ(goal->data().color, 0xABCDEF) << "recorded though nothing is tinted";

    const auto image = app->renderFrame();
    // The search colour carries an opaque alpha byte in front, while set_color takes plain RGB.
    // The 8 is the tolerance for blended edges.
    const auto green = platform::colorBounds(image, 0xFF00FF00, 8);
    EXPECT_GT(green.width, 3) << "the cone shows its colour";
    EXPECT_NEAR(green.x + green.width / 2, 300, 30);
}

// A goal is taken by a press anywhere on it, also on its net between the threads, in every view.
TEST_F(Equipment, AGoalIsTakenByItsNetAsByItsPosts) {
    auto goal = place(Goal::create(), 240, 250);
    int selects = 0;
    goal->addEventListener(base::PitchObjectEvent::SELECT, [&] { ++selects; });
    for (const int frame : {1, 2, 3, 5}) {
        SCOPED_TRACE(frame);
        goal->pitchObject->gotoAndStop(frame);
        const auto figure = goal->pitchObject->getBounds(&app->stage());
        // Points are probed from 35 to 65 percent of each side, 1.5 units apart. The probe count
        // goes into the failure message to show how large a share missed.
        int misses = 0, probes = 0;
        // The middle half of the figure: all net, no grass beside it.
        for (double x = figure.x + figure.width * 0.35; x < figure.x + figure.width * 0.65; x += 1.5)
            for (double y = figure.y + figure.height * 0.35; y < figure.y + figure.height * 0.65; y += 1.5, ++probes)
                if (!goal->pitchObject->hitTestPoint(x, y, true)) ++misses;
        EXPECT_EQ(misses, 0) << "of " << probes;
    }
    goal->pitchObject->gotoAndStop(1);
    // Measured again because the figure is back on frame 1, and the bounds taken in the loop
    // belong to other frames.
    const auto figure = goal->pitchObject->getBounds(&app->stage());
    // A real press through the input path, to show that the net also receives mouse events and
    // that one press raises one SELECT.
    app->input().mouseDown(figure.x + figure.width * 0.43, figure.y + figure.height * 0.57);
    app->input().mouseUp(figure.x + figure.width * 0.43, figure.y + figure.height * 0.57);
    EXPECT_EQ(selects, 1);
}
