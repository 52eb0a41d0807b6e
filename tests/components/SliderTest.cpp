/*
 * Exercises the slider control and the objects built around it: the 3D goal, whose slider turns it
 * through 144 frames, and the shape tools, whose sliders and corner handles write into the tool's
 * record. A slider sends CHANGE for user input but not for its setters, which lets an owner update
 * the knob without causing a loop. The goal turns while it is dragged and raises one command at
 * the end. The last test replaces the asset folder with generated frames to check placement,
 * caching and the release of pictures.
 */
#include "PitchStage.h"

#include "components/editor/equipments/Goal3D.h"
#include "components/editor/tools/RectangleTool.h"
#include "components/editor/tools/helpers/ToolSliderBlue.h"
#include "editor/commands/SetPitchObjectAngleCommand.h"
#include "editor/editor/data/EquipmentData.h"
#include "editor/editor/data/ToolData.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"

#include "platform/BitmapData.h"
#include "platform/Image.h"
#include "vl3d/Goals3D.h"
#include "support/ScopedHook.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

using namespace components::editor;
using components::editor::tools::helpers::ToolSlider;
using components::editor::tools::helpers::ToolSliderBlue;
using editor::commands::SetPitchObjectAngleCommand;
using editor::editor::data::ToolData;
using pitch_test::PitchStage;

class Sliders : public PitchStage {
protected:
    // Builds a slider with its snapping and range set, and attaches the change counter last. The
    // counter belongs to the fixture, so sliders placed in the same test add to one total.
    std::shared_ptr<ToolSlider> placed(int min, int max, bool snap = false, int step = 1) {
        auto s = ToolSlider::create();
        s->isSnap = snap;
        s->snapStep = step;
        s->set_min(min);
        s->set_max(max);
        s->setX(100);
        s->setY(100);
        canvas->addChild(s);
        s->addEventListener(platform::Event::CHANGE, [this] { ++changes; });
        return s;
    }
    int changes = 0;
};

TEST_F(Sliders, TheValueRuleClampsThenSnapsHalvesUp) {
    struct Case {
        int min, max;
        bool snap;
        int step, in, out;
    };
    // Clamping comes first, then snapping to multiples of the step with halves going up: 45 / 10 =
    // 4.5 gives 50, and -25 / 10 = -2.5 gives -20. The result is not clamped again, so 10 with a
    // step of 4 is 2.5 steps, rounds to 3 and gives 12, above the maximum of 10.
    for (const Case& c : {Case{0, 100, false, 1, 150, 100}, {0, 100, false, 1, -5, 0}, {10, 90, true, 10, 44, 40},
                          {10, 90, true, 10, 45, 50}, {10, 90, true, 10, 5, 10}, {10, 90, true, 10, 95, 90},
                          {-100, 100, true, 10, -25, -20}, {0, 10, true, 4, 10, 12}}) {
        auto s = placed(c.min, c.max, c.snap, c.step);
        EXPECT_EQ(s->set_value(c.in), c.out) << c.in;
    }
    auto s = placed(0, 100);
    s->set_value(100);
    EXPECT_EQ(s->button->x(), s->get_rulerWidth());
    // Makes minimum and maximum equal. The knob's share of the range would then be a division by
    // zero, so the knob goes to 0.
    s->set_min(100);
    EXPECT_EQ(s->button->x(), 0) << "an empty range keeps the knob at the start";
    EXPECT_EQ(changes, 0) << "setters send nothing";
}

TEST_F(Sliders, DraggingSendsAChangePerMoveAndARulerPressOneAfterTheTween) {
    auto s = placed(0, 100);
    const auto knob = s->button->localToGlobal({0, 0});
    app->input().mouseDown(knob.x, knob.y);
    EXPECT_TRUE(s->tooltip->visible());
    app->input().mouseMove(knob.x + 30, knob.y);
    // A purely vertical move leaves the value unchanged and still counts as a change, which makes
    // three for the three moves.
    app->input().mouseMove(knob.x + 30, knob.y + 40);
    app->input().mouseMove(knob.x + 500, knob.y);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(s->get_value(), 100);
    app->input().mouseUp(knob.x + 500, knob.y);
    EXPECT_FALSE(s->tooltip->visible());
    app->input().mouseMove(knob.x, knob.y);
    EXPECT_EQ(changes, 3) << "released";

    changes = 0;
    // x 30 on the ruler is the halfway point, hence the value 50 at the end.
    const auto mid = s->ruler->localToGlobal({30, 2});
    app->input().mouseDown(mid.x, mid.y);
    app->input().mouseUp(mid.x, mid.y);
    // Five frames fall within the tween and 35 are past its end, so the single change is tied to
    // the arrival of the knob and not to the press.
    app->runFrames(5);
    EXPECT_EQ(changes, 0) << "not before the knob arrives";
    app->runFrames(30);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(s->get_value(), 50);
}

TEST_F(Sliders, DisposalDuringADragOrTheTweenEndsEverything) {
    auto s = placed(0, 100);
    const auto knob = s->button->localToGlobal({0, 0});
    app->input().mouseDown(knob.x, knob.y);
    s->dispose();
    app->input().mouseMove(knob.x + 30, knob.y);
    const auto mid = s->ruler->localToGlobal({30, 2});
    // Presses the ruler of a slider that is already disposed and still on the canvas, then
    // disposes it a second time. Neither may lead to a change.
    app->input().mouseDown(mid.x, mid.y);
    s->dispose();
    // Longer than the 35 frames after which the tween in the test above has finished.
    app->runFrames(40);
    EXPECT_EQ(changes, 0);
}

class Goal3DTest : public PitchStage {};

TEST_F(Goal3DTest, ANewGoalFacesTheMiddleFrameAndWrapsEveryAngle) {
    auto goal = place(equipments::Goal3D::create());
    EXPECT_EQ(goal->get_type(), "goal_3d");
    EXPECT_EQ(goal->get_scale(), 1.0);
    // 72 is half of the 144 positions that make one turn.
    EXPECT_EQ(goal->get_angle(), 72);
    EXPECT_EQ(goal->sizeSlider->get_value(), 72);
    EXPECT_FALSE(goal->uiContainer->visible());
    ASSERT_EQ(goal->pitchObject->filterList().size(), 1u);
    EXPECT_EQ(goal->controlsHolder->getChildIndex(goal->btnPrevAction.get()), -1) << "no step buttons";
    struct Case {
        double in, angle;
        int slider;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Angles wrap at 144, not 360: 300 - 288 = 12 and -1 + 144 = 143. A fraction stays in the
    // angle while the slider shows the whole part. Values that are not finite become 0.
    for (const Case& c : {Case{144, 0, 0}, {-1, 143, 143}, {300, 12, 12}, {72.5, 72.5, 72}, {1e300, std::fmod(1e300, 144.0), int(std::fmod(1e300, 144.0))},
                          {inf, 0, 0}, {std::nan(""), 0, 0}}) {
        goal->set_angle(c.in);
        EXPECT_EQ(goal->get_angle(), c.angle) << c.in;
        EXPECT_EQ(goal->sizeSlider->get_value(), c.slider);
    }
    EXPECT_TRUE(goal->goals->bitmap()->bitmapData()) << "one frame shown";
}

TEST_F(Goal3DTest, StepsAndTheSliderBecomeCommands) {
    auto goal = place(equipments::Goal3D::create());
    platform::MouseEvent click(platform::MouseEvent::CLICK);
    // The last position, so that one step forward and one back both cross the wrap.
    goal->set_angle(143);
    goal->nextAngle(click);
    commitAll();
    EXPECT_EQ(goal->get_angle(), 0);
    goal->prevAngle(click);
    commitAll();
    EXPECT_EQ(goal->get_angle(), 143);

    // The slider's panel is hidden until the goal is selected, and the knob must be visible to
    // take the press.
    goal->set_isSelected(true);
    int canvasPresses = 0;
    canvas->addEventListener(platform::MouseEvent::MOUSE_DOWN, [&] { ++canvasPresses; });
    const auto knob = goal->sizeSlider->button->localToGlobal({0, 0});
    app->input().mouseDown(knob.x, knob.y);
    // Far beyond the ruler, so the slider stops at its maximum of 144. The command keeps that raw
    // number while the goal itself wraps it to 0.
    app->input().mouseMove(knob.x + 1000, knob.y);
    app->input().mouseUp(knob.x + 1000, knob.y);
    EXPECT_EQ(canvasPresses, 0);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(dynamic_cast<SetPitchObjectAngleCommand&>(*commands[0]).angle, 144);
    EXPECT_EQ(goal->get_angle(), 0) << "144 wraps to 0";
    EXPECT_EQ(goal->sizeSlider->get_value(), 0);
    // The goal had already turned during the drag, without a commit. Rollback returns to 143, the
    // angle before the drag began.
    commands[0]->rollback();
    EXPECT_EQ(goal->get_angle(), 143);
}

class Shapes : public PitchStage {};

TEST_F(Shapes, CornersPointsAndSlidersKeepTheRecordInStep) {
    // The tool works on this record directly, so the test reads the results of its input from
    // here.
    auto record = std::make_shared<ToolData>();
    record->type = ToolData::TYPE_RECTANGLE_SHAPE;
    record->color = 0x0000FF;
    record->lineColor = 0xFF0000;
    record->fillAlpha = 1;
    record->lineAlpha = 0.3;
    record->lineStroke = 2;
    auto rect = place(tools::RectangleTool::create(record), 100, 100);
    EXPECT_EQ(*record->points, "15,5,100,10,95,90,0,95");
    // Ten numbers for a shape of four corners: the first eight are kept and the extra pair is
    // dropped.
    rect->set_points("0,0,50,0,50,50,0,50,7,7");
    EXPECT_EQ(*record->points, "0,0,50,0,50,50,0,50");
    EXPECT_EQ(rect->uiContainer->x(), 5);
    // The tool stands at 100,100, so pixel 125,125 is the middle of the 50 by 50 square. The fill
    // is opaque there, and the colour comes through unmixed.
    const auto image = app->renderFrame();
    EXPECT_TRUE(platform::colorMatches(platform::pixelAt(image, 125, 125), 0xFF0000FF, 4)) << "the fill";

    rect->set_isSelected(true);
    EXPECT_EQ(rect->lineSlider->get_value(), 20) << "whatever the record holds";
    const auto knob = rect->fillSlider->button->localToGlobal({0, 0});
    app->input().mouseDown(knob.x, knob.y);
    // The slider runs from opaque to transparent, so dragging it to its end brings the fill alpha
    // from 1 to 0.
    app->input().mouseMove(knob.x + 500, knob.y);
    app->input().mouseUp(knob.x + 500, knob.y);
    EXPECT_EQ(record->fillAlpha, 0);
    EXPECT_FALSE(rect->get_isSelected() == false) << "a press on the panel keeps the selection";

    const auto corner = rect->handles[1]->localToGlobal({0, 0});
    // Pressed 6 units off the handle's centre and released at 12.5. The corner lands at 50 + 12.5
    // = 62.5, so it takes the pointer's position and does not keep the 6 as an offset.
    app->input().mouseDown(corner.x + 6, corner.y);
    app->input().mouseMove(corner.x + 12.5, corner.y);
    app->input().mouseUp(corner.x + 12.5, corner.y);
    EXPECT_EQ(*record->points, "0,0,62.5,0,50,50,0,50");

    // Six numbers leave the fourth corner without a value. It reads as NaN, and nothing is drawn
    // in place of a partial shape.
    rect->set_points("1,2,3,4,5,6");
    EXPECT_TRUE(std::isnan(rect->pointX(3)) && std::isnan(rect->pointY(3)));
    EXPECT_TRUE(rect->drawSprite->graphics().isEmpty());
}

TEST_F(Shapes, PanelsFollowLanguageSwitchesPerToolAndDisposedOnesAreDropped) {
    pitch_test::FakeLanguage language;
    auto make = [&](const char* type) {
        auto r = std::make_shared<ToolData>();
        r->type = type;
        return r;
    };
    auto a = place(tools::RectangleTool::create(make(ToolData::TYPE_RECTANGLE_SHAPE)));
    // A second rectangle on purpose. Callbacks are stored by id, so two tools of one type sharing
    // an id would overwrite each other, and the first would keep its old label.
    auto b = place(tools::RectangleTool::create(make(ToolData::TYPE_RECTANGLE_SHAPE)));
    auto oval = place(tools::OvalTool::create(make(ToolData::TYPE_OVAL_SHAPE)));
    auto gone = place(tools::OvalTool::create(make(ToolData::TYPE_OVAL_SHAPE)));
    gone->dispose();
    language.switchTo({{"207", "Transparenz"}, {"208", "Linie"}, {"209", "Füllung"}});
    for (const std::shared_ptr<tools::ShapeToolBase>& t : {std::shared_ptr<tools::ShapeToolBase>(a), std::shared_ptr<tools::ShapeToolBase>(b), std::shared_ptr<tools::ShapeToolBase>(oval)})
        EXPECT_EQ(t->fillLabel->text(), "Füllung");
    EXPECT_EQ(gone->fillLabel->text(), "Fill");
    EXPECT_EQ(*oval->toolData().points, "0,0,100,100");
}

TEST_F(Goal3DTest, FramesArePlacedByTheCropTableReadOnceAndOnlyOneIsHeld) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("goals3d-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "assets/3d/goals");
    const auto writeTable = [&](int x, int y) {
        nlohmann::ordered_json images = nlohmann::ordered_json::array();
        for (int i = 0; i < 144; ++i)
            images.push_back({{"cropRect", {{"x", x}, {"y", y}, {"width", 10}, {"height", 10}}},
                              {"name", vl3d::Goals3D::frameName(i)}});
        std::ofstream(root / "assets/3d/goals/goal3d.json")
            << nlohmann::ordered_json{{"resolution", {{"width", 960}, {"height", 540}}}, {"images", images}}.dump();
    };
    writeTable(300, 100);
    // Each frame its own colour, so that a frame shown for the wrong angle shows.
    for (int i = 0; i < 144; ++i) {
        platform::Image frame{10, 10, std::vector<uint32_t>(100, 0xFF000000u | uint32_t(i))};
        frame.savePng((root / "assets/3d/goals" / (vl3d::Goals3D::frameName(i) + ".png")).string());
    }
    const auto colourOf = [](const vl3d::Goals3D& g) { return g.bitmap()->bitmapData()->getPixel32(5, 5); };
    const auto goalsRoot =
        testsupport::ScopedHook::viaAccessors(&platform::Assets::root, &platform::Assets::setRoot, root.string());
    // Drops a table that an earlier test may have loaded from the real assets.
    vl3d::Goals3D::forgetCropTable();

    auto first = vl3d::Goals3D::create();
    writeTable(0, 0);  // a second goal must not read the table again
    auto second = vl3d::Goals3D::create();
    for (const auto& g : {first, second}) {
        g->set_angle(0);
        // The crop's corner is taken from the centre of the 960 by 540 picture and scaled by 0.2:
        // (300 - 480) * 0.2 = -36 and (100 - 270) * 0.2 = -34. A table read again would have the
        // corner at 0,0 and give other numbers.
        EXPECT_DOUBLE_EQ(g->bitmap()->x(), -36);
        EXPECT_DOUBLE_EQ(g->bitmap()->y(), -34);
    }
    // The index starts at 0 and the number in the file name at 1, padded to four digits.
    EXPECT_EQ(vl3d::Goals3D::frameName(71), "goals3d0072");
    const auto shown = first->bitmap()->bitmapData();
    for (int i = 0; i < 20; ++i) first->set_angle(i * 7.5);
    // The test still holds the bitmap object, so the check is on its surface: the pixels are gone
    // although the object remains.
    EXPECT_FALSE(shown->surface()) << "the earlier frame was freed";
    EXPECT_EQ(first->get_angle(), 142.5);
    // Angle 0 shows frame 71 and each whole unit moves one frame on: 71 + 142 = 213, less 144 is
    // 69. The half in 142.5 does not move the frame.
    EXPECT_EQ(colourOf(*first), 0xFF000000u | 69);
    EXPECT_EQ(colourOf(*second), 0xFF000000u | 71) << "a goal showing the same frame keeps its own";
    first->set_angle(0);
    EXPECT_EQ(colourOf(*first), 0xFF000000u | 71);
    // Drops the generated table, so that a goal made later reads the table of the root then in
    // force.
    vl3d::Goals3D::forgetCropTable();
    std::filesystem::remove_all(root);
}
