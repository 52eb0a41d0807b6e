/*
 * Draws pitch figures, equipment and drawing tools side by side, saves the rendered frame as a
 * picture and checks that the expected drawings left pixels on it. Tests put objects on the
 * canvas, then call shoot, which renders, saves and returns the image to probe. Figures and
 * equipment sit on a grid of cells that are compared with the plain background. The free-form
 * drawings are checked by counting pixels of telling colours instead.
 */
#include "PitchStage.h"

#include "components/editor/equipments/Cone.h"
#include "components/editor/equipments/Disc.h"
#include "components/editor/equipments/Football.h"
#include "components/editor/equipments/Goal.h"
#include "components/editor/equipments/Goal3D.h"
#include "components/editor/equipments/Hurdle.h"
#include "components/editor/equipments/Ladder.h"
#include "components/editor/equipments/Pole.h"
#include "components/editor/equipments/Ring.h"
#include "components/editor/equipments/Wallman.h"
#include "components/editor/players/Goalkeeper.h"
#include "components/editor/players/Player.h"
#include "components/editor/tools/LineArcTool.h"
#include "components/editor/tools/LineArrowTool.h"
#include "components/editor/tools/RectangleTool.h"
#include "components/editor/tools/TextTool.h"
#include "components/editor/tools/TextToolBubble.h"
#include "components/editor/tools/WaveLineArrowTool.h"
#include "editor/editor/data/PlayerData.h"
#include "editor/editor/data/ToolData.h"
#include "platform/Image.h"

#include <filesystem>

using namespace components::editor;

namespace {

// Side of a grid cell in pixels. Object positions, the sheet height and the probed rectangles
// derive from it, while the width of 1280 is written out separately and has to be kept in step.
constexpr double kCell = 64;

// Cells whose drawing shows nothing but the background.
int emptyCells(const platform::Image& image, int columns, int rows) {
    // The probe stays 2 pixels inside the cell, so it covers 60 by 60. The colour it compares with
    // is the fixture's background 0x3C8C3C with full alpha, so the two must change together or no
    // cell would count as empty.
    int empty = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (platform::isUniform(image, {c * kCell + 2, r * kCell + 2, kCell - 4, kCell - 4}, 0xFF3C8C3C, 2))
                ++empty;
    return empty;
}

// Makes the folder on demand, which does nothing if it is already there. The name "drawings" gives
// contact/pitch_drawings.png under the build folder, and a later run replaces the picture.
std::string sheetPath(const std::string& name) {
    const auto dir = std::filesystem::path(VELLORA_BUILD_DIR) / "contact";
    std::filesystem::create_directories(dir);
    return (dir / ("pitch_" + name + ".png")).string();
}

} // namespace

// Sheets of every figure pose and every equipment view, written into the build folder to be looked at.
class ContactSheet : public pitch_test::PitchStage {
protected:
    // The sheet holds 20 by 10 cells. Goalkeepers set the width, with two modes of ten poses
    // taking all 20 columns; the nine directions leave one row spare.
    ContactSheet() {
        width = 1280;
        height = 10 * int(kCell);
        background = 0x3C8C3C;
    }
    platform::Image shoot(const std::string& name) {
        auto image = app->renderFrame();
        image.savePng(sheetPath(name));
        return image;
    }
};

namespace {

// A goalkeeper record serves both kinds, since the player factory accepts it too; the type text
// and the factory chosen at the end make the difference. Stripes follow the pose modulo 3, so
// poses 1, 2, 3 get values 1, 2, 0 and a sheet shows all three. The name field is a flag here, not
// a text.
std::shared_ptr<players::PlayerBase> figure(bool keeper, int gender, int mode, int pose) {
    auto r = std::make_shared<editor::editor::data::GoalKeeperData>();
    r->type = keeper ? "goalkeeper" : "player";
    r->scale = 0.45;
    r->gender = gender;
    r->currentSwitch = mode;
    r->currAction = pose;
    r->stripes = pose % 3;
    r->shirtCol = keeper ? 0xFFFF02 : 0x1E50DC;
    r->name = false;
    if (keeper) return players::Goalkeeper::create(r);
    return players::Player::create(r);
}

// Directions 0 to 7 go straight to set_angle. The value 8 stands for an extra row that is drawn
// with a current angle of 45 and the overhead front perspective.
void face(players::PlayerBase& p, int direction) {
    if (direction < 8) return p.set_angle(direction);
    p.set_currAngle(45);
    p.setPerspective(40, {40, "overheadFront"});
}

} // namespace

// Every pose of both modes in every direction, for both kinds and genders.
TEST_F(ContactSheet, EveryFigurePose) {
    for (const bool keeper : {false, true})
        for (const int gender : {1, 2}) {
            // The canvas is shared by the four sheets, so the figures of the previous one have to
            // go first; otherwise they would fill cells and hide a missing drawing.
            canvas->removeChildren();
            const int poses = keeper ? 10 : 8;
            for (int direction = 0; direction <= 8; ++direction)
                for (int mode = 1; mode <= 2; ++mode)
                    for (int pose = 1; pose <= poses; ++pose) {
                        auto p = figure(keeper, gender, mode, pose);
                        canvas->addChild(p);
                        // Mode 2 follows mode 1 in the same row. A goalkeeper in mode 2, pose 3 is
                        // in column 12, at x 12 * 64 + 32 = 800; direction 2 gives y 2 * 64 + 57.6
                        // = 185.6, near the bottom of the cell so that the figure stands up into
                        // it.
                        p->set_position({((mode - 1) * poses + pose - 1) * kCell + kCell / 2,
                                         direction * kCell + kCell * 0.9});
                        face(*p, direction);
                    }
            const auto name = std::string(keeper ? "keeper" : "player") + (gender == 1 ? "_male" : "_female");
            // Players fill 16 columns, so the count is limited to the columns in use; the blank
            // ones to the right would otherwise be reported.
            EXPECT_EQ(emptyCells(shoot(name), 2 * poses, 9), 0) << name;
        }
}

TEST_F(ContactSheet, EveryEquipmentKindInEachView) {
    // Factories rather than objects, because each of the eight views needs an instance of its own.
    const std::vector<std::function<std::shared_ptr<equipments::EquipmentBase>()>> kinds = {
        [] { return equipments::Football::create(); }, [] { return equipments::Cone::create(); },
        [] { return equipments::Disc::create(); },     [] { return equipments::Ring::create(); },
        [] { return equipments::Wallman::create(); },  [] { return equipments::Pole::create(); },
        [] { return equipments::Hurdle::create(); },   [] { return equipments::Ladder::create(); },
        [] { return equipments::Goal::create(); }};
    for (std::size_t row = 0; row < kinds.size(); ++row)
        for (int view = 0; view < 8; ++view) {
            auto o = kinds[row]();
            o->set_scale(o->hasKeyFrames() ? (o->get_type() == "goal" ? 0.3 : 0.5) : 1.5);
            canvas->addChild(o);
            // Equipment cells are two cells wide: view 3 is centred at x 3 * 128 + 64 = 448.
            o->set_position({view * kCell * 2 + kCell, row * kCell + kCell * 0.75});
            // Kinds with key frames take a view number from 1 to 8, the others an angle in steps
            // of 45. View 3 is therefore 4 for the first sort and 135 for the second.
            o->set_angle(o->hasKeyFrames() ? view + 1 : view * 45);
            if (view == 0) o->set_isSelected(true);
        }
    const auto image = shoot("equipment");
    // The count starts at view 1 and leaves out the selected column. The probe is inset by 8
    // pixels at the sides, and each uniform cell adds one.
    int empty = 0;
    for (std::size_t row = 0; row < kinds.size(); ++row)
        for (int view = 1; view < 8; ++view)
            empty += platform::isUniform(image, {view * kCell * 2 + 8, row * kCell + 2, kCell * 2 - 16, kCell - 4},
                                         0xFF3C8C3C, 2);
    EXPECT_EQ(empty, 0);
}

// Lines solid and dashed with each arrow size, the shapes plain and selected with their panels, and 3-D goals.
TEST_F(ContactSheet, EveryDrawingKindAndTheTurningGoal) {
    using editor::editor::data::ToolData;
    // Common values for the drawings below; the loops override what they vary after the call.
    const auto record = [](const char* type, const char* points) {
        auto r = std::make_shared<ToolData>();
        r->type = type;
        r->points = points;
        r->color = 0xFFFFFF;
        r->lineStroke = 1.8;
        r->lineColor = 0xFFFFFF;
        r->fillAlpha = 0.2;
        r->lineAlpha = 0.8;
        return r;
    };
    const double arrows[] = {0, 2.5, 3.75, 5};
    // The remainder picks the column and arrow size, the quotient the row. For i = 5 that is a
    // dashed yellow line with arrow size 2.5 at 170,120.
    for (int i = 0; i < 8; ++i) {
        auto r = record(i < 4 ? ToolData::TYPE_STRIGHT_LINE : ToolData::TYPE_STRIGHT_LINE_DASHED, "0,0,120,-40");
        r->isDashed = i >= 4;
        r->arrowStroke = arrows[i % 4];
        r->color = i < 4 ? 0x000000 : 0xFFFF00;
        auto line = tools::LineArrowTool::create(r);
        canvas->addChild(line);
        line->set_position({20.0 + (i % 4) * 150, 60.0 + (i / 4) * 60});
        if (i == 3) line->set_isSelected(true);
    }
    for (int i = 0; i < 2; ++i) {
        auto r = record(i == 0 ? ToolData::TYPE_WAVE_LINE : ToolData::TYPE_WAVE_LINE_DASHED, "0,0,200,-30");
        r->isDashed = i == 1;
        r->wiggleCount = 30;
        r->wiggleAmplitude = 16;
        r->arrowStroke = 3.75;
        auto wave = tools::WaveLineArrowTool::create(r);
        canvas->addChild(wave);
        wave->set_position({40.0 + i * 260, 420});
        wave->set_isSelected(i == 1);
    }
    for (int i = 0; i < 2; ++i) {
        auto r = record(i == 0 ? ToolData::TYPE_ARC_LINE : ToolData::TYPE_ARC_LINE_DASHED, "0,0,80,-90,160,0");
        r->pointsBezier = "0,0,80,-90,160,0";
        r->isDashed = i == 1;
        r->arrowStroke = 3.75;
        auto arc = tools::LineArcTool::create(r);
        canvas->addChild(arc);
        arc->set_position({620.0 + i * 200, 560});
        arc->set_isSelected(i == 1);
    }
    for (int i = 0; i < 2; ++i) {
        auto r = record(ToolData::TYPE_TEXT_TOOL_RECTANGLE, "0,0,160,60");
        r->text = i == 0 ? "Press high - win it back" : "Second line\nbold italic-hyphen";
        r->textSize = 14;
        // The second box is bold and italic at once and has a line break, so one box covers the
        // styled, multi-line case.
        r->textIsBold = r->textIsItalic = i == 1;
        auto box = tools::TextTool::create(r, false);
        canvas->addChild(box);
        box->set_position({40.0 + i * 200, 500});
        box->set_isSelected(i == 1);
    }
    for (int i = 0; i < 2; ++i) {
        // Bubble points are named control points, not a plain list of coordinates, and they are
        // not in numerical order.
        auto r = record(ToolData::TYPE_TEXT_TOOL_BUBBLE, "##ctrl2:12.5,120##ctrl3:39.45,60##ctrl1:115,0##ctrl4:29.5,60");
        r->text = "Check your shoulder";
        r->color = 0x000000;
        r->lineColor = 0x000000;
        r->fillColor = 0xFFFFFF;
        r->textSize = 13;
        auto bubble = tools::TextToolBubble::create(r, false);
        canvas->addChild(bubble);
        bubble->set_position({1000.0 + i * 150, 420});
        bubble->set_isSelected(i == 1);
    }
    // Four corners as x,y pairs, deliberately not square: 15,5 then 100,10 then 95,90 then 0,95.
    auto rect = tools::RectangleTool::create(record(ToolData::TYPE_RECTANGLE_SHAPE, "15,5,100,10,95,90,0,95"));
    canvas->addChild(rect);
    rect->set_position({20, 200});
    auto selected = tools::RectangleTool::create(record(ToolData::TYPE_RECTANGLE_SHAPE, "15,5,140,10,130,110,0,95"));
    canvas->addChild(selected);
    selected->set_position({170, 200});
    selected->set_isSelected(true);
    auto oval = tools::OvalTool::create(record(ToolData::TYPE_OVAL_SHAPE, "0,0,140,90"));
    canvas->addChild(oval);
    oval->set_position({360, 200});
    oval->set_isSelected(true);
    for (int i = 0; i < 4; ++i) {
        auto goal = equipments::Goal3D::create();
        canvas->addChild(goal);
        // A two by two block: i = 3 lands at 800,320 with angle 108 and is the selected one.
        goal->set_position({600.0 + (i % 2) * 200, 120.0 + (i / 2) * 200});
        goal->set_angle(i * 36);
        if (i == 3) goal->set_isSelected(true);
    }
    const auto image = shoot("drawings");
    EXPECT_GT(platform::countPixels(image, 0xFFFFFF00, 8), 100) << "dashed yellow lines";
    EXPECT_GT(platform::countPixels(image, 0xFF49C1FE, 8), 20) << "the goal's blue knob";
}
