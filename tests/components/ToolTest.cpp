/*
 * Checks the drawing tools from path arithmetic up to whole mouse gestures. Plain tests call
 * DashLineUtil with numbers and compare the command and coordinate lists it fills. Stage tests
 * build a tool from a ToolData record, send presses, moves and releases in stage coordinates, and
 * read back the record, the shape or the pixels. Points in a record are relative to the tool, so
 * its position has to be added to find them on the stage. Drawing a new line takes startDrawing
 * first, then press, moves and release while the pen hook is in force.
 */
#include "PitchStage.h"

#include "components/editor/tools/LineArcTool.h"
#include "components/editor/tools/LineArrowTool.h"
#include "components/editor/tools/RectangleTool.h"
#include "components/editor/tools/TextTool.h"
#include "components/editor/tools/ToolSettingDefaults.h"
#include "components/editor/tools/WaveLineArrowTool.h"
#include "components/editor/tools/helpers/DashLineUtil.h"
#include "editor/commands/events/CommandEvent.h"
#include "editor/editor/data/ToolData.h"
#include "platform/Image.h"
#include "platform/MouseEvent.h"
#include "support/ScopedHook.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

using namespace components::editor;
using namespace components::editor::tools;
using editor::editor::data::ToolData;
using helpers::DashLineUtil;
using pitch_test::PitchStage;

namespace {

// Without a points text the field stays unset, and the tool starts as a line of no length, ready
// to be drawn.
std::shared_ptr<ToolData> lineRecord(const char* points = nullptr, bool dashed = false) {
    auto r = std::make_shared<ToolData>();
    r->type = dashed ? ToolData::TYPE_STRIGHT_LINE_DASHED : ToolData::TYPE_STRIGHT_LINE;
    r->isDashed = dashed;
    r->color = 0xFF0000;
    r->lineStroke = 3;
    r->arrowStroke = 5;
    if (points) r->points = points;
    return r;
}

// Moves and lines each own two numbers in data, so point i sits at data[2 * i] and data[2 * i +
// 1].
struct Path {
    std::vector<int> commands;
    std::vector<double> data;
};

Path line(bool dashed, double x1, double y1, double x2, double y2) {
    Path p;
    DashLineUtil::addLineCommands(p.commands, p.data, dashed, x1, y1, x2, y2);
    return p;
}

} // namespace

TEST(ToolData, ClassifiesTypesAndStartsWithItsStyle) {
    const ToolData r;
    EXPECT_EQ(r.lineStroke, 1);
    EXPECT_EQ(r.arrowStroke, 1);
    EXPECT_FALSE(r.isDashed || r.points || r.textAlign);
    // Counts the fields that can be reached by name, so a field added to or removed from ToolData
    // changes this sum.
    EXPECT_EQ(r.getRttiFields().size(), 26u + 18u);
    struct Case {
        const char* type;
        bool tool, line, text;
    };
    // A type counts as a tool when "tools." occurs in it, with case respected: "my.tools.x"
    // passes, "Tools.stright_line" does not. Line and text types are matched more strictly: a
    // trailing space turns a known line type into a plain tool.
    for (const Case& c : {Case{"tools.stright_line", true, true, false}, {"tools.wave_line_dashed", true, true, false},
                          {"tools.text_tool_bubble_fill_color", true, false, true},
                          {"tools.text_tool_rectangle_border", true, false, true},
                          {"tools.rectangle_shape", true, false, false}, {"my.tools.x", true, false, false},
                          {"Tools.stright_line", false, false, false}, {"tools.stright_line ", true, false, false},
                          {"cone", false, false, false}, {"", false, false, false}}) {
        EXPECT_EQ(ToolData::isToolData(c.type), c.tool) << c.type;
        EXPECT_EQ(ToolData::isLineTool(c.type), c.line) << c.type;
        EXPECT_EQ(ToolData::isTextTool(c.type), c.text) << c.type;
    }
    ToolData byName;
    EXPECT_TRUE(byName.setField("textAlign", std::string("RIGHT")));
    EXPECT_EQ(byName.textAlign, rightmenu::tools::TextAlign::RIGHT);
    // An unknown name clears the earlier RIGHT instead of leaving it in place.
    byName.setField("textAlign", std::string("middle"));
    EXPECT_FALSE(byName.textAlign);
}

TEST(ToolSettingDefaults, StartValuesAndSharedRecord) {
    auto& d = ToolSettingDefaults::getInstance();
    EXPECT_EQ(&d, &ToolSettingDefaults::getInstance());
    const auto& r = *d.get_defaults();
    EXPECT_EQ(r.size(), 31u);
    EXPECT_EQ(components::editor::valueOf(r, "lineStroke"), drill::Value(1.8));
    EXPECT_EQ(components::editor::valueOf(r, "arrowStroke"), drill::Value(3.75));
    EXPECT_EQ(components::editor::valueOf(r, "textBubbleStroke"), drill::Value(1.0));
    EXPECT_EQ(components::editor::valueOf(r, "strightLineDashedColor"), drill::Value(0xFFFF00));
    EXPECT_EQ(components::editor::valueOf(r, "waveLineDashedColor"), drill::Value(0x000000));
    EXPECT_EQ(drill::ToolDefaults::getInstance().get(), &d) << "the document reads its fallbacks here";
    (*d.get_defaults())["waveLineWiggleCount"] = 12;
    // The write above goes to the map behind the singleton, so the other accessor sees 12 at once.
    // The value 30 is put in again below because the map outlives this test.
    EXPECT_EQ(drill::ToolDefaults::getInstance()->waveLineWiggleCount(), 12);
    (*d.get_defaults())["waveLineWiggleCount"] = 30;
}

TEST(DashLineUtil, DashesAlternateFromTheStartAndTheLastOnePassesTheEnd) {
    struct Case {
        double length;
        std::vector<int> commands;
        std::vector<double> xs;
    };
    // Dashes and gaps are 4 long, with 2 for a line and 1 for a move. At length 10 the path draws
    // to 4, skips to 8 and draws to 12, 2 past the end; then it moves back to 8 and draws that
    // last dash again. At length 20 a gap ends on 24, so the closing step moves back to 20 and
    // draws to 24.
    for (const Case& c : {Case{20, {2, 1, 2, 1, 2, 1, 1, 2}, {4, 8, 12, 16, 20, 24, 20, 24}},
                          Case{10, {2, 1, 2, 1, 2}, {4, 8, 12, 8, 12}}}) {
        const auto p = line(true, 0, 0, c.length, 0);
        EXPECT_EQ(p.commands, c.commands) << c.length;
        std::vector<double> xs;
        for (std::size_t i = 0; i < p.data.size(); i += 2) xs.push_back(p.data[i]);
        ASSERT_EQ(xs.size(), c.xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-9);
    }
}

TEST(DashLineUtil, DegenerateAndHugeInputsGiveBoundedPaths) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(line(true, 5, 5, 5, 5).commands.empty()) << "zero length draws nothing";
    EXPECT_TRUE(line(true, 0, 0, nan, 0).commands.empty());
    EXPECT_TRUE(line(true, 0, 0, inf, 0).commands.empty());
    // Dashes of 4 with gaps of 4 would need 125 billion pairs over this length, so the cap is what
    // keeps memory and time bounded.
    const auto huge = line(true, 0, 0, 1e12, 0);
    EXPECT_EQ(huge.commands.size(), 2u) << "beyond the dash cap a segment is drawn solid";
    Path curve;
    DashLineUtil::addCurveCommands(curve.commands, curve.data, true, false, 0, 0, 1e15, -1e15, 2e15, 0);
    EXPECT_LT(curve.commands.size(), 1000u);
    Path nanCurve;
    DashLineUtil::addCurveCommands(nanCurve.commands, nanCurve.data, true, false, 0, 0, nan, 0, 10, 0);
    EXPECT_TRUE(nanCurve.commands.empty());
}

TEST(DashLineUtil, CurvesAreSampledAndDashedAlongTheirLength) {
    Path solid;
    // The numbers after the two flags are the start, the control point and the end.
    DashLineUtil::addCurveCommands(solid.commands, solid.data, false, false, 0, 0, 50, 100, 100, 0);
    EXPECT_EQ(solid.commands.size(), 103u) << "101 samples and two lines to the end";
    EXPECT_EQ(solid.data[solid.data.size() - 2], 100);

    Path dashed;
    // With the control point on the line from start to end the curve has no bend, so distance
    // along it can be read from x alone.
    DashLineUtil::addCurveCommands(dashed.commands, dashed.data, true, false, 0, 0, 50, 0, 100, 0);
    // Along a straight "curve" every dash and gap is 4 pixels long.
    double runStart = 0;
    int pieces = 0;
    // A dash or gap may consist of several samples, so it ends where the command kind changes; the
    // point just before that, at i - 1, closes the run.
    for (std::size_t i = 1; i < dashed.commands.size(); ++i) {
        const bool switched = dashed.commands[i] != dashed.commands[i - 1];
        if (!switched) continue;
        const double x = dashed.data[2 * (i - 1)];
        // The last run is cut short by the curve's end at 100, so runs that close within the final
        // 4 pixels are not measured.
        if (x < 96) {
            EXPECT_NEAR(x - runStart, 4, 0.02) << i;
        }
        runStart = x;
        ++pieces;
    }
    EXPECT_GT(pieces, 20);
    EXPECT_EQ(dashed.commands.back(), DashLineUtil::LINE);
    EXPECT_EQ(dashed.data[dashed.data.size() - 2], 100) << "ends with a drawn piece at the end";
}

class LineTools : public PitchStage {};

TEST_F(LineTools, ALineFromARecordWritesTheSamePointsAndDrawsItsArrow) {
    auto tool = place(LineArrowTool::create(lineRecord("10,20,110,20")), 100, 100);
    EXPECT_EQ(tool->get_points(), "10,20,110,20");
    EXPECT_EQ(tool->get_angle(), 0);
    EXPECT_EQ(tool->tip->x(), 110);
    EXPECT_EQ(tool->tip->get_size(), 5.75);
    EXPECT_EQ(tool->toolData().arrowStroke, 5) << "the record keeps the stroke, not the tip size";
    EXPECT_FALSE(tool->beginSquare->visible());
    const auto band = tool->drawSprite->getBounds(tool.get());
    EXPECT_NEAR(band.y, 20 - 5.4, 1e-9);
    EXPECT_NEAR(band.bottom(), 20 + 5.4, 1e-9);

    const auto image = app->renderFrame();
    EXPECT_TRUE(platform::colorMatches(platform::pixelAt(image, 160, 120), 0xFFFF0000, 8)) << "the stroke";
    // The tip's origin is at stage x 210 and the head reaches forward from there, so 219 is still
    // coloured. In the next check y 127 is 7 below the line and shows the background.
    EXPECT_TRUE(platform::colorMatches(platform::pixelAt(image, 219, 120), 0xFFFF0000, 8)) << "the arrow head";
    EXPECT_TRUE(platform::colorMatches(platform::pixelAt(image, 160, 127), 0xFFFFFFFF, 8));

    // A press inside the band's half width selects; one just outside does not.
    app->input().mouseDown(160, 125);
    app->input().mouseUp(160, 125);
    EXPECT_TRUE(tool->get_isSelected());
    // The band reaches 5.4 from the line: the press at 125 was 5 away, the next one is 6.5 away.
    // Selection is cleared in between, or the last check would see the earlier one.
    tool->set_isSelected(false);
    app->input().mouseDown(160, 126.5);
    EXPECT_FALSE(tool->get_isSelected());
}

TEST_F(LineTools, DrawnByPressDragAndReleaseThenEditedByItsSquares) {
    auto tool = place(LineArrowTool::create(lineRecord(nullptr, true)), 50, 60);
    EXPECT_EQ(tool->get_points(), "0,0,0,0");
    // While the canvas's pen is shown, presses on objects pass to the stage.
    {
        const testsupport::ScopedHook pen(base::PitchObject::drawingLineModeOn, [] { return true; });
        tool->startDrawing();
        app->input().mouseDown(50, 60);
        app->input().mouseMove(150, 60);
        app->input().mouseMove(150, 160);
        app->input().mouseUp(150, 160);
    }
    // The end is the release point less the tool's position: (150, 160) - (50, 60) = (100, 100).
    // The earlier stop at (150, 60) leaves no trace.
    EXPECT_EQ(*tool->toolData().points, "0,0,100,100");
    EXPECT_NEAR(tool->toolData().angle, std::atan2(100, 100), 1e-12);
    app->input().mouseMove(10, 10);
    app->input().mouseDown(10, 10);
    app->input().mouseUp(10, 10);
    EXPECT_EQ(*tool->toolData().points, "0,0,100,100") << "the drawing has ended";

    tool->set_isSelected(true);
    int canvasPresses = 0;
    canvas->addEventListener(platform::MouseEvent::MOUSE_DOWN, [&] { ++canvasPresses; });
    app->input().mouseDown(150 + 5.5, 160);  // inside the square's larger hit area
    app->input().mouseMove(200, 170);
    app->input().mouseUp(200, 170);
    EXPECT_EQ(canvasPresses, 0) << "a handle press stops at the handle";
    // The end goes to the pointer itself, (200, 170) - (50, 60) = (150, 110); the 5.5 by which the
    // press missed the square's centre is not carried along.
    EXPECT_EQ(*tool->toolData().points, "0,0,150,110");
    app->input().mouseMove(300, 300);
    EXPECT_EQ(*tool->toolData().points, "0,0,150,110");
}

TEST_F(LineTools, MalformedPointsTextsNeverCrashAndDrawNothingWhereNumbersAreMissing) {
    for (const char* text : {"", "1", "1,2,3", "a,b,c,d", "1,2,3,4,5,6", ",,,", "1e400,0,0,0", "nan,1,2,3"}) {
        auto tool = place(LineArrowTool::create(lineRecord(text)));
        SCOPED_TRACE(text);
        // Whether a text is usable is read from the parsed ends: one value that is not finite must
        // leave the drawing empty, and four finite ones must draw something.
        const bool finite = std::isfinite(tool->beginPointX) && std::isfinite(tool->beginPointY) &&
                            std::isfinite(tool->endPointX) && std::isfinite(tool->endPointY);
        EXPECT_EQ(tool->drawSprite->graphics().isEmpty(), !finite);
        app->renderFrame();
    }
}

TEST_F(LineTools, DisposingWhileDrawingOrDraggingLeavesNothingOnTheStage) {
    auto tool = place(LineArrowTool::create(lineRecord()), 50, 60);
    tool->startDrawing();
    app->input().mouseDown(50, 60);
    app->input().mouseMove(80, 60);
    // The button is still down here, so the tool is in the middle of following the mouse. dispose
    // has to end that, because the move and release further down still arrive on the stage.
    tool->dispose();
    canvas->removeChild(tool);
    // With the canvas's and the test's references gone, a listener that still held the tool would
    // keep it alive and the weak pointer would not expire.
    std::weak_ptr<LineArrowTool> weak = tool;
    tool.reset();
    app->input().mouseMove(120, 60);
    app->input().mouseUp(120, 60);
    EXPECT_TRUE(weak.expired());
}

TEST(DashLineUtil, ThinnedSamplesStayWithinToleranceAndKeepDashEnds) {
    constexpr int M = DashLineUtil::MOVE, L = DashLineUtil::LINE;
    // A dash along a gentle arc, a gap of moves, then a dash with a sharp corner.
    std::vector<int> commands{M};
    std::vector<double> data{0, 0};
    for (int i = 1; i <= 40; ++i) {
        commands.push_back(L);
        // The arc bulges to 0.4 at i = 20, since 0.001 * 20 * 20 = 0.4, and comes back to y 0 at x
        // = 10, where the gap begins.
        data.insert(data.end(), {i * 0.25, 0.001 * i * (40 - i)});
    }
    for (int i = 0; i < 5; ++i) {
        commands.push_back(M);
        data.insert(data.end(), {10.0 + i, 0});
    }
    for (const auto& [x, y] : {std::pair{15.0, 0.0}, {16.0, 0.0}, {17.0, 0.0}, {17.0, 1.0}, {17.0, 2.0}, {17.0, 3.0}}) {
        commands.push_back(L);
        data.insert(data.end(), {x, y});
    }
    auto thinCommands = commands;
    auto thinData = data;
    DashLineUtil::thinSamples(thinCommands, thinData, 0.005);
    EXPECT_LT(thinCommands.size(), commands.size() / 2);
    const auto points = [](const std::vector<double>& d, std::size_t from, std::size_t to) {
        return std::vector<double>(d.begin() + std::ptrdiff_t(2 * from), d.begin() + std::ptrdiff_t(2 * to));
    };
    const std::size_t n = thinCommands.size();
    EXPECT_EQ(points(thinData, 0, 2), points(data, 0, 2)) << "the first segment keeps its direction";
    EXPECT_EQ(std::count(thinCommands.begin(), thinCommands.end(), M), 2) << "one move before each dash";
    // The dash leaves the gap at (14, 0). Of its points, (16, 0) and (17, 1) lie on straight
    // stretches and go; (15, 0) and (17, 2) stay, as they fix the direction of the first and last
    // segment.
    EXPECT_EQ(points(thinData, n - 4, n), (std::vector<double>{15, 0, 17, 0, 17, 2, 17, 3}))
        << "the dash's start, its corner and its last segment stay; the points on straight stretches go";
    // Every dropped sample of the arc lies within the tolerance of the line drawn past it.
    const auto movesAt = std::find(thinCommands.begin() + 1, thinCommands.end(), M) - thinCommands.begin();
    // Index of the kept point that starts the segment over x. Since x grows along the arc, the
    // index only moves forward, and movesAt keeps it within the first dash.
    std::size_t drawn = 0;
    for (int i = 1; i <= 40; ++i) {
        const double x = data[2 * i], y = data[2 * i + 1];
        while (drawn + 1 < std::size_t(movesAt) && thinData[2 * (drawn + 1)] < x) ++drawn;
        const double x0 = thinData[2 * drawn], y0 = thinData[2 * drawn + 1];
        const double x1 = thinData[2 * drawn + 2], y1 = thinData[2 * drawn + 3];
        // The cross product divided by the segment's length is the distance of the sample from the
        // line through that segment.
        const double offLine = std::abs((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)) / std::hypot(x1 - x0, y1 - y0);
        EXPECT_LE(offLine, 0.005 + 1e-12) << "sample " << i;
    }

    // A wave without amplitude is one long straight run: thinned in one pass, to its end.
    std::vector<int> straight(200001, L);
    straight[0] = M;
    std::vector<double> along;
    for (std::size_t i = 0; i < straight.size(); ++i) along.insert(along.end(), {i * 0.05, 0});
    DashLineUtil::thinSamples(straight, along, 0.005);
    // 200000 segments of 0.05 make a run of 10000. Being straight, it must shrink to fewer than
    // 25000 points, yet its last x has to be exact.
    EXPECT_LT(straight.size(), 200001u / 8);
    EXPECT_EQ(along[along.size() - 2], 200000 * 0.05);

    // Paths with curves or non-finite numbers are drawn as they are.
    for (auto [c, d] : {std::pair{std::vector<int>{M, L, L, L}, std::vector<double>{0, 0, 1, 0, 2, NAN, 3, 0}},
                        std::pair{std::vector<int>{M, 3, L}, std::vector<double>{0, 0, 1, 1, 2, 0, 3, 0}}}) {
        // One NAN coordinate, or one command other than move and line, switches thinning off for
        // the whole path, even where the rest could be thinned.
        const auto before = c;
        DashLineUtil::thinSamples(c, d, 0.005);
        EXPECT_EQ(c, before);
    }
}

TEST(DashLineUtil, WavesFillTheLineWithWholeWavesNoLongerThanTheWaveLength) {
    struct Case {
        double chord, length;
        int halfWaves;
        double drawnLength;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Whole waves are rounded up: 90 / 30 gives 3 waves or 6 half waves, 91 / 30 gives 4 waves or
    // 8. A chord of 0 or NaN has none. In the last case 1e9 / 10 would be 200 million half waves,
    // but the count stops at 2000.
    for (const Case& c : {Case{90, 30, 6, 30}, {91, 30, 8, 30}, {100, 30, 8, 30}, {0, 30, 0, 30}, {nan, 30, 0, 30},
                          {100, 0, 8, 30}, {100, nan, 8, 30}, {100, 0.5, 8, 30}, {1e9, 10, 2000, 10}}) {
        // halfWaves may rewrite its second argument to the length that is drawn, so it gets a copy
        // of the case's value.
        double length = c.length;
        EXPECT_EQ(DashLineUtil::halfWaves(c.chord, length), c.halfWaves) << c.chord << " / " << c.length;
        EXPECT_EQ(length, c.drawnLength) << "a length below 1 draws with the defaults' 30";
    }
}

TEST_F(LineTools, WavyLinesFollowTheirSlidersAndRecordsAndStayBounded) {
    auto r = lineRecord("0,0,100,0");
    r->type = ToolData::TYPE_WAVE_LINE;
    r->wiggleCount = 45;
    r->wiggleAmplitude = 16;
    auto wave = place(WaveLineArrowTool::create(r), 100, 100);
    EXPECT_EQ(wave->get_points(), "0,0,100,0");
    EXPECT_EQ(wave->wiggleSlider->get_value(), 50) << "shown snapped, drawn as stored";
    EXPECT_EQ(r->wiggleCount, 45);
    const auto band = wave->drawSprite->getBounds(wave.get());
    // Amplitude 16 puts the peak 8 above the line at y 0; with 5.4 of band the top is near -13.4.
    EXPECT_NEAR(band.y, -8 - 5.4, 1.5) << "peaks half the amplitude off the line, plus the band";

    wave->set_isSelected(true);
    int canvasPresses = 0;
    canvas->addEventListener(platform::MouseEvent::MOUSE_DOWN, [&] { ++canvasPresses; });
    const auto knob = wave->amplitudeSlider->button->localToGlobal({0, 0});
    app->input().mouseDown(knob.x, knob.y);
    // 1000 pixels is far past the slider's track, so the value stops at its upper limit, 100.
    app->input().mouseMove(knob.x + 1000, knob.y);
    app->input().mouseUp(knob.x + 1000, knob.y);
    EXPECT_EQ(canvasPresses, 0);
    EXPECT_EQ(r->wiggleAmplitude, 100) << "the record follows the slider live";

    // A one-pixel wave over a very long line is drawn with longer waves, in bounded time.
    wave->set_wiggleCount(1);
    wave->set_points("0,0,100000,0");
    app->renderFrame();
    wave->set_wiggleCount(0);
    // A stored 0 stays 0 in the record; the length of 30 used in its place belongs to drawing
    // alone.
    EXPECT_EQ(r->wiggleCount, 0) << "the record keeps what it was given";
    auto rebuilt = place(WaveLineArrowTool::create(std::make_shared<ToolData>(*r)));
    EXPECT_EQ(rebuilt->get_points(), *r->points);
    EXPECT_EQ(rebuilt->get_wiggleAmplitude(), 100);
}

TEST_F(LineTools, CurvesAreFittedToTheDrawnPathAndBentByTheirControlCircle) {
    auto r = lineRecord();
    r->type = ToolData::TYPE_ARC_LINE;
    auto arc = place(LineArcTool::create(r), 300, 300);
    {
        const testsupport::ScopedHook pen(base::PitchObject::drawingLineModeOn, [] { return true; });
        arc->startDrawing();
        app->input().mouseDown(50, 60);
        app->input().mouseMove(100, 80);
        app->input().mouseMove(102, 81);  // nearer than 5 pixels: not recorded
        app->input().mouseMove(150, 60);
        app->input().mouseUp(150, 60);
    }
    EXPECT_EQ(arc->x(), 50) << "the curve starts at the press";
    // The sample farthest from the chord is (50, 20). A quadratic curve reaches half of the
    // control point's offset from the chord at its middle, so the control point is put at twice
    // that height: 2 * 20 = 40.
    EXPECT_EQ(*r->pointsBezier, "0,0,50,40,100,0") << "through the farthest sample at its middle";
    EXPECT_EQ(*r->pointsArray, "0_0,50_20,100_0");
    EXPECT_EQ(*r->points, "0,0,50,40,100,0");

    arc->set_isSelected(true);
    const auto circle = arc->controlCircle->localToGlobal({7, 0});  // inside the larger hit circle
    app->input().mouseDown(circle.x, circle.y);
    // The pointer ends at the circle's own x and 20 lower, and the control point follows it there,
    // from 40 to 60. The 7 by which the press was off centre is dropped; keeping it would give x
    // 43.
    app->input().mouseMove(circle.x - 7, circle.y + 20);
    app->input().mouseUp(circle.x - 7, circle.y + 20);
    EXPECT_EQ(*r->pointsBezier, "0,0,50,60,100,0");
    auto rebuilt = place(LineArcTool::create(std::make_shared<ToolData>(*r)), 50, 60);
    EXPECT_EQ(rebuilt->get_pointsBezier(), *r->pointsBezier);
    EXPECT_EQ(rebuilt->get_points(), *r->points);
}

// In a window larger than the scene the canvas is scaled up: the control circle still bends the curve and leaves
// the rest where it is. A straight stroke gives a straight curve from its start to its end.
TEST_F(LineTools, TheControlCircleBendsAtAnyScaleAndAStraightStrokeStaysStraight) {
    for (const double scale : {1.0, 1.6, 2.0}) {
        SCOPED_TRACE(scale);
        canvas->setScaleX(scale);
        canvas->setScaleY(scale);
        auto r = lineRecord();
        r->type = ToolData::TYPE_ARC_LINE;
        r->pointsBezier = "0,0,50,40,100,0";
        r->points = "0,0,50,40,100,0";
        auto arc = place(LineArcTool::create(r), 60, 40);
        arc->set_isSelected(true);
        app->renderFrame();
        const auto circle = arc->controlCircle->localToGlobal({0, 0});
        app->input().mouseDown(circle.x, circle.y);
        // On the stage a local distance is multiplied by scale, so 20 * scale of pointer travel is
        // 20 in the curve's own units, and 40 becomes 60 at each scale.
        app->input().mouseMove(circle.x, circle.y + 10 * scale);
        app->input().mouseMove(circle.x, circle.y + 20 * scale);
        app->input().mouseUp(circle.x, circle.y + 20 * scale);
        EXPECT_EQ(*r->pointsBezier, "0,0,50,60,100,0") << "the control point follows the pointer";
        EXPECT_EQ(arc->x(), 60) << "the arrow itself stays";
        EXPECT_EQ(arc->y(), 40);
        canvas->removeChild(arc);
    }
    // The rest of the test counts in stage pixels, which match the canvas's units only at scale 1.
    canvas->setScaleX(1);
    canvas->setScaleY(1);

    auto r = lineRecord();
    r->type = ToolData::TYPE_ARC_LINE;
    auto arc = place(LineArcTool::create(r), 300, 300);
    {
        const testsupport::ScopedHook pen(base::PitchObject::drawingLineModeOn, [] { return true; });
        arc->startDrawing();
        app->input().mouseDown(50, 60);
        // These samples lie on the chord, all at distance 0 from it, so none stands out as the
        // farthest; the control point must still come to x 50.
        for (int x = 60; x <= 150; x += 10) app->input().mouseMove(x, 60);
        app->input().mouseUp(150, 60);
    }
    EXPECT_EQ(*r->pointsBezier, "0,0,50,0,100,0") << "the control point halfway, not past the end";
    EXPECT_NEAR(arc->tip->rotation(), 0, 1) << "the head points on along the stroke";

    // Its control circle lies on the line, over the line's own hit band: a press on it takes the circle.
    arc->set_isSelected(true);
    const auto circle = arc->controlCircle->localToGlobal({0, 0});
    app->input().mouseDown(circle.x, circle.y);
    app->input().mouseMove(circle.x, circle.y + 20);
    app->input().mouseMove(circle.x, circle.y + 40);
    app->input().mouseUp(circle.x, circle.y + 40);
    EXPECT_EQ(*r->pointsBezier, "0,0,50,40,100,0") << "the straight curve bends";
    EXPECT_EQ(arc->x(), 50);
}

// A handle drag that changes the drawing is one command whose undo puts the shape back, drawn, and whose redo
// brings the new one again; a press and release on a handle without moving makes none.
TEST_F(LineTools, AHandleDragIsOneUndoableStep) {
    struct Case {
        const char* name;
        std::shared_ptr<base::ToolObject> tool;
        // Called again after each step, because drag, undo and redo move the handle.
        std::function<platform::Point()> handle;
    };
    auto arcRecord = lineRecord();
    arcRecord->type = ToolData::TYPE_ARC_LINE;
    arcRecord->pointsBezier = "0,0,50,40,100,0";
    arcRecord->points = "0,0,50,40,100,0";
    auto arc = place(LineArcTool::create(arcRecord), 50, 60);
    auto straight = place(LineArrowTool::create(lineRecord("0,0,100,100")), 300, 60);
    auto rectRecord = lineRecord("15,5,100,10,95,90,0,95");
    rectRecord->type = ToolData::TYPE_RECTANGLE_SHAPE;
    auto rect = place(RectangleTool::create(rectRecord), 80, 250);
    auto boxRecord = lineRecord("0,0,120,60");
    boxRecord->type = ToolData::TYPE_TEXT_TOOL_RECTANGLE;
    boxRecord->text = "Go";
    auto box = place(TextTool::create(boxRecord, false), 300, 250);
    const Case cases[] = {
        {"bend", arc, [&] { return arc->controlCircle->localToGlobal({0, 0}); }},
        {"end", straight, [&] { return straight->endSquare->localToGlobal({0, 0}); }},
        {"corner", rect, [&] { return rect->handles[0]->localToGlobal({0, 0}); }},
        {"text box", box, [&] { return box->bottomRightCircle->localToGlobal({0, 0}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<editor::commands::Command>> sent;
        c.tool->addEventListener(editor::commands::events::CommandEvent::COMMAND, [&](platform::Event& e) {
            sent.push_back(static_cast<editor::commands::events::CommandEvent&>(e).command);
        });
        c.tool->set_isSelected(true);
        const auto before = c.tool->shape();
        const auto at = c.handle();
        app->input().mouseDown(at.x, at.y);
        app->input().mouseUp(at.x, at.y);
        EXPECT_TRUE(sent.empty()) << "nothing changed";
        app->input().mouseDown(at.x, at.y);
        app->input().mouseMove(at.x + 10, at.y + 20);
        app->input().mouseMove(at.x + 20, at.y + 30);
        app->input().mouseUp(at.x + 20, at.y + 30);
        // Two moves and a release still send one command. The assert ends the test here if not,
        // since sent[0] is used below.
        ASSERT_EQ(sent.size(), 1u);
        const auto after = c.tool->shape();
        EXPECT_NE(after, before);
        const auto moved = c.handle();
        // The drag has already changed the tool, so the command is first rolled back; commit then
        // acts as the redo.
        sent[0]->rollback();
        EXPECT_EQ(c.tool->shape(), before);
        EXPECT_EQ(c.handle().x, at.x) << "the handle is back with the shape";
        EXPECT_EQ(c.handle().y, at.y);
        sent[0]->commit();
        EXPECT_EQ(c.tool->shape(), after);
        EXPECT_EQ(c.handle().x, moved.x);
        EXPECT_EQ(c.handle().y, moved.y);
    }
}

TEST_F(LineTools, AClickDrawsACollapsedCurveAndOddRecordsNeverCrash) {
    auto r = lineRecord();
    r->type = ToolData::TYPE_ARC_LINE_DASHED;
    r->isDashed = true;
    auto arc = place(LineArcTool::create(r), 300, 300);
    {
        const testsupport::ScopedHook pen(base::PitchObject::drawingLineModeOn, [] { return true; });
        arc->startDrawing();
        app->input().mouseDown(80, 90);
        app->input().mouseUp(80, 90);
    }
    // Start, control point and end all fall on the press, at (0, 0) relative to the curve, and the
    // point list holds just that one sample.
    EXPECT_EQ(*r->pointsBezier, "0,0,0,0,0,0");
    EXPECT_EQ(*r->pointsArray, "0_0");

    struct Case {
        const char* bezier;
        const char* points;
    };
    for (const Case& c : {Case{"0,0,50,40,100,0", nullptr}, {"1,2", "3"}, {"a,b,c,d,e,f", "x,y,z"}, {",,,,,", ",,,,,,"},
                          {nullptr, "1,2,3,4,5,6,7"}}) {
        auto odd = lineRecord();
        odd->type = ToolData::TYPE_ARC_LINE;
        // A null entry leaves the field unset, which is a different case from a broken text.
        if (c.bezier) odd->pointsBezier = c.bezier;
        if (c.points) odd->points = c.points;
        odd->pointsArray = "1_,_2,3";
        auto tool = place(LineArcTool::create(odd), 100, 100);
        tool->set_isSelected(true);
        app->renderFrame();
        // Dragging an end square of a curve that came without a point list.
        const auto end = tool->endSquare->localToGlobal({0, 0});
        // Broken numbers can leave the end square without a finite position; then there is no
        // stage point to press, and the drag is skipped.
        if (std::isfinite(end.x) && std::isfinite(end.y)) {
            app->input().mouseDown(end.x, end.y);
            app->input().mouseMove(end.x + 10, end.y);
            app->input().mouseUp(end.x + 10, end.y);
        }
        tool->dispose();
    }
}
