#include "CanvasFixture.h"

#include "platform/Cursor.h"
#include "platform/Input.h"

#include <cmath>
#include <limits>

using editor::pitch::PitchArea;

namespace {

class PitchAreaZoomTest : public pitch_test::CanvasFixture {};

struct GroupState {
    double x, y, scale;
};

GroupState state(const PitchArea& c) { return {c.pitchAreaGroup()->x(), c.pitchAreaGroup()->y(), c.pitchAreaGroup()->scaleX()}; }

} // namespace

// The field smaller than, equal to and larger than the view, on each axis.
TEST_F(PitchAreaZoomTest, PlacementRulesCentreASmallFieldAndNeverShowAGapBesideALargeOne) {
    struct Case {
        double viewW, viewH, zoom;
        GroupState expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {789, 592, 1, {0, 0, 1}},
        {789, 592, 2, {-394.5, -296, 2}},
        {789, 592, 3, {-789, -592, 3}},
        {1000, 800, 1, {105.5, 104, 1}},       // smaller: centred
        {1578, 1184, 2, {0, 0, 2}},            // equal: at 0
        {1000, 592, 2, {-289, -296, 2}},       // wider view, field still larger
        {789, 592, 0, {0, 0, 1}},              // bad factors count as 1
        {789, 592, -2, {0, 0, 1}},
        {789, 592, inf, {0, 0, 1}},
        {789, 592, std::nan(""), {0, 0, 1}},
    };
    for (const auto& c : cases) {
        const auto canvas = PitchArea::create();
        canvas->resize(c.viewW, c.viewH);
        canvas->set_fieldZoom(c.zoom);
        const GroupState s = state(*canvas);
        EXPECT_DOUBLE_EQ(s.x, c.expected.x) << c.viewW << "x" << c.viewH << " zoom " << c.zoom;
        EXPECT_DOUBLE_EQ(s.y, c.expected.y) << c.viewW << "x" << c.viewH << " zoom " << c.zoom;
        EXPECT_DOUBLE_EQ(s.scale, c.expected.scale);
        EXPECT_TRUE(std::isfinite(canvas->viewCenter().x) && std::isfinite(canvas->viewCenter().y));
    }
}

TEST_F(PitchAreaZoomTest, PanningStaysInsideTheFieldAndZoomOneShowsItAll) {
    const auto canvas = onStage();
    canvas->set_fieldZoom(2);
    canvas->set_allowPanning(true);
    for (int drag = 0; drag < 2; ++drag) { // the second drag runs into the limits
        app->input().mouseDown(OFFSET.x + 780, OFFSET.y + 585);
        app->input().mouseMove(OFFSET.x + 2, OFFSET.y + 2);
        app->input().mouseUp(OFFSET.x + 2, OFFSET.y + 2);
        app->runFrames(1);
    }
    EXPECT_EQ(state(*canvas).x, -789);
    EXPECT_EQ(state(*canvas).y, -592);
    EXPECT_FALSE(canvas->get_isPanning());
    EXPECT_DOUBLE_EQ(canvas->viewCenter().x, 591.75);
    EXPECT_DOUBLE_EQ(canvas->viewCenter().y, 444);
    canvas->set_fieldZoom(1);
    EXPECT_EQ(state(*canvas).x, 0);
    EXPECT_EQ(state(*canvas).y, 0);

    // The hand shows over the canvas while panning is allowed.
    app->input().mouseMove(OFFSET.x + 300, OFFSET.y + 300);
    app->runFrames(1);
    EXPECT_EQ(platform::Cursor::current(), "hand");
    app->input().mouseMove(5, 5);
    app->runFrames(1);
    EXPECT_EQ(platform::Cursor::current(), "auto");
}

TEST_F(PitchAreaZoomTest, AnimatedZoomShowsAtOnceAndAResetAnimatesBack) {
    const auto canvas = onStage();
    canvas->storeBeforeZoomAction();
    canvas->set_fieldZoomAnimated(3);
    EXPECT_DOUBLE_EQ(state(*canvas).scale, 3);
    app->runFrames(1);
    EXPECT_DOUBLE_EQ(state(*canvas).scale, 3); // the tween runs from the final values

    canvas->resetZoomAndPan();
    EXPECT_EQ(canvas->get_fieldZoom(), 1);
    app->runFrames(2);
    const double midway = state(*canvas).scale;
    EXPECT_GT(midway, 1);
    EXPECT_LT(midway, 3);

    // A new animated zoom replaces the running reset.
    canvas->set_fieldZoomAnimated(2);
    app->runFrames(10);
    EXPECT_DOUBLE_EQ(state(*canvas).scale, 2);
    EXPECT_DOUBLE_EQ(state(*canvas).x, -394.5);

    // Nothing stored: nothing happens.
    canvas->resetZoomAndPan();
    app->runFrames(10);
    EXPECT_DOUBLE_EQ(state(*canvas).scale, 2);
}

TEST_F(PitchAreaZoomTest, ADrillsPanIsKeptAndBadPanValuesCountAsZero) {
    const auto canvas = PitchArea::create();
    canvas->resize(789, 592);
    canvas->set_fieldZoom(2); // as opening a drill does first
    canvas->setPanning(-100, -50, 2);
    EXPECT_DOUBLE_EQ(canvas->get_panZoomCompXPos(), -100);
    EXPECT_DOUBLE_EQ(canvas->get_panZoomCompYPos(), -50);
    EXPECT_DOUBLE_EQ(state(*canvas).scale, 2);

    canvas->setPanning(std::nan(""), std::numeric_limits<double>::infinity(), 0);
    EXPECT_DOUBLE_EQ(canvas->get_fieldZoom(), 1);
    EXPECT_DOUBLE_EQ(canvas->get_panZoomCompXPos(), 0);
    EXPECT_DOUBLE_EQ(canvas->get_panZoomCompYPos(), 0);
}

// A stored pan comes back to the last digit, so an opened drill is saved again byte for byte.
TEST_F(PitchAreaZoomTest, AStoredPanComesBackExactly) {
    const struct {
        double x, y, zoom;
    } cases[] = {{-99.125, -74, 1.25}, {-263.5, -197.333333333333, 1.66666666666667}, {-0.1, -0.3, 1.1},
                 {-1234.5678901234, -777.777777777777, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        const auto canvas = PitchArea::create();
        canvas->resize(788, 592);
        canvas->set_fieldZoom(c.zoom);
        canvas->setPanning(c.x, c.y, c.zoom);
        EXPECT_EQ(canvas->get_panZoomCompXPos(), c.x);
        EXPECT_EQ(canvas->get_panZoomCompYPos(), c.y);
    }
}
