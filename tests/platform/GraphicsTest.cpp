/*
 * Records drawing commands in a Graphics and checks them in three ways: pixels read back from a
 * Canvas, hitTest() answers and bounds(). A typical test sets a line style or fill, adds shapes
 * and hands the object to rendered(), which replays it through cairo onto a new canvas, optionally
 * under a matrix. Pixel (x, y) covers the square from (x, y) to (x + 1, y + 1), so its centre lies
 * at .5; many line positions and probes are chosen by that rule.
 */
#include "platform/Graphics.h"

#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Graphics;
using platform::Matrix;
using platform::Rectangle;
using testing_canvas::Canvas;
using testing_canvas::near;

namespace {

// Pixels read back carry alpha in the top byte, while the drawing calls take a colour without it
// and the alpha as a separate argument.
constexpr uint32_t White = 0xFFFFFFFF, Black = 0xFF000000, Red = 0xFFFF0000, Blue = 0xFF0000FF;

// The matrix maps local to device coordinates, so a probe into the result is in device pixels even
// when the shape was drawn under a scale.
Canvas rendered(const Graphics& g, int w = 120, int h = 120, const Matrix& m = {}) {
    Canvas c(w, h);
    c.paint([&](cairo_t* cr) { g.render(cr); }, m);
    return c;
}

// Looks at the blue byte alone, which is enough for black on white. An edge pixel counts as dark
// once it is more than about half covered.
bool dark(uint32_t argb) { return (argb & 0xFF) < 0x80; }

Matrix scaled(double s) {
    Matrix m;
    m.scale(s, s);
    return m;
}

} // namespace

TEST(Graphics, FillsUseEvenOddAndAlphaZeroStillHits) {
    Graphics band;
    band.beginFill(0xFF0000);
    band.drawRect(0, 0, 100, 100);
    // Both rectangles belong to one fill, so a point in the inner one is enclosed twice and
    // even-odd leaves it empty. Hit testing follows the same rule: the hole does not hit.
    band.drawRect(25, 25, 50, 50);
    band.endFill();
    const Canvas c = rendered(band);
    c.keep("graphics_band");
    EXPECT_EQ(c.at(10, 10), Red);
    EXPECT_EQ(c.at(50, 50), White);
    EXPECT_TRUE(band.hitTest(10, 10));
    EXPECT_FALSE(band.hitTest(50, 50));

    Graphics invisible;
    // With alpha 0 the canvas stays white, yet the shape still takes hits, so hit testing must go
    // by the geometry and not by painted pixels. No endFill() follows: an open fill is rendered
    // and hit as well.
    invisible.beginFill(0x00FF00, 0);
    invisible.drawRect(0, 0, 50, 50);
    const Canvas ci = rendered(invisible);
    EXPECT_EQ(ci.at(25, 25), White);
    EXPECT_TRUE(invisible.hitTest(25, 25));
    EXPECT_FALSE(invisible.hitTest(60, 25));
}

TEST(Graphics, HairlineIsOneDevicePixelAtAnyScale) {
    for (double scale : {1.0, 4.0}) {
        Graphics g;
        g.lineStyle(0, 0x000000);
        // Local y chosen so that the line runs along a device pixel centre.
        const double y = (40.5) / scale;
        g.moveTo(0, y);
        g.lineTo(100 / scale, y);
        // At scale 4 the local y is 10.125, which maps back to 40.5. A stroke one device pixel
        // wide then covers row 40 exactly, leaving rows 39 and 41 pure white.
        const Canvas c = rendered(g, 120, 120, scaled(scale));
        EXPECT_EQ(c.at(50, 40), Black) << scale;
        EXPECT_EQ(c.at(50, 39), White) << scale;
        EXPECT_EQ(c.at(50, 41), White) << scale;
    }
}

TEST(Graphics, LineThicknessScalesUnlessScaleModeNone) {
    struct Case { const char* mode; int rowsCovered; };
    for (const Case& k : {Case{"normal", 6}, Case{"none", 2}}) {
        Graphics g;
        g.lineStyle(2, 0x000000, 1, false, k.mode, "none");
        g.moveTo(0, 10);
        g.lineTo(30, 10);
        // The line lies at device y 30. Normal mode gives 2 * 3 = 6 rows, 27 to 32; mode none
        // keeps 2 rows, 29 and 30. Both strokes end on whole pixels, so counting exact black works
        // without a tolerance.
        const Canvas c = rendered(g, 120, 120, scaled(3));
        int covered = 0;
        for (int y = 0; y < 60; ++y)
            covered += c.at(45, y) == Black;
        EXPECT_EQ(covered, k.rowsCovered) << k.mode;
    }
}

TEST(Graphics, PixelHintingSnapsStraightLinesToPixelCentres) {
    for (bool hinted : {false, true}) {
        Graphics g;
        g.lineStyle(1, 0x000000, 1, hinted);
        g.moveTo(0, 10);
        g.lineTo(100, 10);
        // Unhinted, the stroke spans y 9.5 to 10.5 and half covers rows 9 and 10, giving mid grey
        // in both. Hinting moves it to 10.5, so it fills row 10 alone.
        const Canvas c = rendered(g);
        if (hinted) {
            EXPECT_EQ(c.at(50, 10), Black);
            EXPECT_EQ(c.at(50, 9), White);
        } else {  // an integer coordinate is blurred over two rows
            EXPECT_TRUE(near(c.at(50, 9), 0xFF808080, 12)) << std::hex << c.at(50, 9);
            EXPECT_TRUE(near(c.at(50, 10), 0xFF808080, 12)) << std::hex << c.at(50, 10);
        }
    }
}

TEST(Graphics, CapsAndJoints) {
    struct Case { const char* caps; bool pastEnd; };
    for (const Case& k : {Case{"none", false}, Case{"square", true}, Case{"round", true}}) {
        Graphics g;
        g.lineStyle(10, 0x000000, 1, false, "normal", k.caps);
        g.moveTo(20, 50);
        g.lineTo(80, 50);
        const Canvas c = rendered(g);
        // The half width is 5, so a cap reaches from x = 20 back to 15 and covers pixel 17.
        EXPECT_EQ(c.at(17, 50) == Black, k.pastEnd) << k.caps;
        // Pixel (16, 45) separates square from round: its centre (16.5, 45.5) is about 5.7 from
        // the line's end, outside a round cap of radius 5 but inside the square one.
        EXPECT_EQ(c.at(16, 45) == Black, std::string(k.caps) == "square") << k.caps;
    }
    // A right-angle corner: a mitre fills the outer corner square, a bevel cuts it.
    for (const char* joint : {"miter", "bevel"}) {
        Graphics g;
        g.lineStyle(10, 0x000000, 1, false, "normal", "none", joint);
        g.moveTo(20, 50);
        g.lineTo(80, 50);
        g.lineTo(80, 100);
        const Canvas c = rendered(g);
        // The outer corner square spans x 80 to 85 and y 45 to 50. A bevel cuts it from (80, 45)
        // to (85, 50), which leaves pixel (84, 46) outside.
        EXPECT_EQ(c.at(84, 46) == Black, std::string(joint) == "miter") << joint;
    }
}

TEST(Graphics, ShapeSizesRadiiAndDiameters) {
    struct Probe { int x, y; bool inside; };
    struct Case {
        const char* name;
        void (*draw)(Graphics&);
        std::vector<Probe> probes;
    };
    // Probes sit a pixel or two either side of the expected edge, so a radius taken for a diameter
    // shows at once: a circle of radius 20 round y = 50 has its top at 30, with row 31 inside and
    // row 28 outside. The four complex radii start with the top left corner, and 100 is cut to 15
    // on a side of 30.
    const Case cases[] = {
        {"circle takes a radius", [](Graphics& g) { g.drawCircle(50, 50, 20); },
         {{50, 31, true}, {50, 28, false}, {69, 50, true}, {71, 50, false}}},
        {"ellipse takes a box of diameters", [](Graphics& g) { g.drawEllipse(10, 10, 40, 20); },
         {{30, 11, true}, {30, 9, false}, {49, 20, true}, {51, 20, false}, {30, 29, true}, {30, 31, false}}},
        {"negative rect extends up-left", [](Graphics& g) { g.drawRect(50, 50, -20, -10); },
         {{31, 41, true}, {49, 49, true}, {51, 45, false}, {29, 45, false}}},
        {"round rect diameters make a pill", [](Graphics& g) { g.drawRoundRect(0, 0, 100, 30, 30); },
         {{1, 1, false}, {3, 15, true}, {15, 1, true}, {98, 28, false}}},
        {"round rect diameter clamped to the size", [](Graphics& g) { g.drawRoundRect(0, 0, 100, 30, 500, 500); },
         {{50, 1, true}, {3, 3, false}, {1, 15, true}}},
        {"complex radii", [](Graphics& g) { g.drawRoundRectComplex(0, 0, 100, 60, 30, 0, 0, 0); },
         {{3, 3, false}, {98, 1, true}, {1, 58, true}, {98, 58, true}}},
        {"complex radii clamped to half the short side",
         [](Graphics& g) { g.drawRoundRectComplex(0, 0, 100, 30, 100, 100, 100, 100); },
         {{50, 1, true}, {1, 15, true}, {2, 2, false}}},
    };
    for (const Case& k : cases) {
        Graphics g;
        g.beginFill(0x000000);
        k.draw(g);
        g.endFill();
        const Canvas c = rendered(g);
        for (const Probe& p : k.probes) {
            EXPECT_EQ(dark(c.at(p.x, p.y)), p.inside) << k.name << " at " << p.x << "," << p.y;
            // Adding 0.5 asks about the pixel's centre, so the painted and the hit-tested shape
            // are compared at the same place.
            EXPECT_EQ(g.hitTest(p.x + 0.5, p.y + 0.5), p.inside) << k.name << " hit " << p.x << "," << p.y;
        }
    }
    // A pill from diameters is the same shape as one from half-height radii.
    Graphics a, b;
    a.beginFill(0);
    // A single corner value serves both axes. A diameter of 30 makes a radius of 15, the value
    // given four times to the other shape.
    a.drawRoundRect(10, 10, 100, 30, 30);
    b.beginFill(0);
    b.drawRoundRectComplex(10, 10, 100, 30, 15, 15, 15, 15);
    // The pixels must match exactly, antialiased edges included; ASSERT stops at the first
    // difference instead of reporting thousands.
    const Canvas ca = rendered(a), cb = rendered(b);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(ca.at(x, y), cb.at(x, y)) << x << "," << y;
}

TEST(Graphics, BoundsWidenByHalfTheStrokeAtLeastOnePixel) {
    struct Case { const char* name; double thickness; Rectangle withStrokes; };
    const Case cases[] = {
        {"no line", Graphics::NoLine, {0, 0, 58, 4}},
        {"1 px", 1, {-1, -1, 60, 6}},
        {"4 px", 4, {-2, -2, 62, 8}},
        {"hairline", 0, {-1, -1, 60, 6}},
        {"10 px", 10, {-5, -5, 68, 14}},
    };
    for (const Case& k : cases) {
        Graphics g;
        g.lineStyle(k.thickness, 0);
        g.drawRoundRect(0, 0, 58, 4, 4);
        // The margin is max(thickness / 2, 1) on each side. A 1 px line has a half width of 0.5,
        // raised to 1, so 58 by 4 becomes 60 by 6; at 10 px it is 5, giving 68 by 14. NoLine adds
        // nothing, unlike thickness 0, which is a hairline.
        EXPECT_EQ(g.bounds(true), k.withStrokes) << k.name;
        EXPECT_EQ(g.bounds(false), (Rectangle{0, 0, 58, 4})) << k.name;
    }
}

TEST(Graphics, BoundsCoverStyleLessPathsAndCurveExtrema) {
    Graphics empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.bounds(true), Rectangle{});

    Graphics bare;  // neither fill nor line: measured, never painted, never hit
    bare.drawRect(10, 20, 30, 40);
    EXPECT_FALSE(bare.isEmpty());
    EXPECT_EQ(bare.bounds(true), (Rectangle{10, 20, 30, 40}));
    EXPECT_FALSE(bare.hitTest(20, 30));
    EXPECT_EQ(rendered(bare).at(20, 30), White);

    Graphics curve;  // the extremum of the curve, not its control point
    curve.beginFill(0);
    curve.moveTo(0, 0);
    curve.curveTo(50, 100, 100, 0);
    // At the middle of the curve y is 0.5 * 100 = 50, half the control point's height.
    EXPECT_EQ(curve.bounds(false), (Rectangle{0, 0, 100, 50}));

    Graphics lone;  // a move alone draws nothing
    lone.lineStyle(1, 0);
    lone.moveTo(500, 500);
    lone.lineTo(10, 10);
    lone.moveTo(-300, -300);
    // The box runs from 10 to 500. The first move counts because a line starts there; the last, at
    // -300, has nothing after it and must not stretch the box.
    EXPECT_EQ(lone.bounds(false), (Rectangle{10, 10, 490, 490}));
}

TEST(Graphics, NonFiniteCoordinatesAreSkipped) {
    const double nan = std::nan(""), inf = INFINITY;
    Graphics g;
    g.lineStyle(2, 0);
    g.beginFill(0xFF0000);
    g.moveTo(10, 10);
    // A skipped point also breaks the path, so the next lineTo() acts as a move. Otherwise a
    // segment would join (10, 10) to (50, 10), and the hit test at (30, 10) below would find it.
    g.lineTo(nan, 50);
    g.lineTo(50, 10);  // the pen jumps here: no segment from (10, 10)
    g.lineTo(50, 50);
    g.drawRect(inf, 0, 10, 10);
    g.drawCircle(0, nan, 5);
    g.curveTo(nan, 0, 90, 90);
    g.drawPath({1, 2, 3}, {0, 0, nan, 0});  // a lone move; the curve lacks its numbers
    g.endFill();
    // What remains is the single vertical segment from (50, 10) to (50, 50), so the width is 0 and
    // the height 40.
    EXPECT_EQ(g.bounds(false), (Rectangle{50, 10, 0, 40}));
    EXPECT_FALSE(g.hitTest(30, 10));
    // No pixel is checked here: the point is that painting what remains runs through.
    rendered(g);
}

TEST(Graphics, StrokeHitsWithinHalfItsWidth) {
    struct Case { double thickness; double inside, outside; };
    // A hairline is hit as if it were 1 wide, so 0.4 is inside and 0.6 outside. The bounds allow
    // it a full pixel on each side, but hits do not.
    for (const Case& k : {Case{10, 4.5, 5.5}, Case{0, 0.4, 0.6}, Case{1, 0.4, 0.6}}) {
        Graphics g;
        g.lineStyle(k.thickness, 0);
        g.moveTo(0, 0);
        g.lineTo(100, 0);
        EXPECT_TRUE(g.hitTest(50, k.inside)) << k.thickness;
        EXPECT_TRUE(g.hitTest(50, -k.inside)) << k.thickness;
        EXPECT_FALSE(g.hitTest(50, k.outside)) << k.thickness;
    }
}

// Hit testing skips the drawing when the point is out of reach: miter tips and square caps reach further than the
// stroke bounds, and measurements follow every change.
TEST(Graphics, HitsBeyondTheStrokeBoundsStillFoundAndMeasuresFollowChanges) {
    Graphics miter;
    miter.lineStyle(10, 0, 1, false, "normal", "none", "miter", 10);
    miter.moveTo(0, 0);
    miter.lineTo(100, 30);
    miter.lineTo(0, 60);
    // The bounds add just the half width, 100 + 5. The join's tip reaches 5 / sin(16.7°), about
    // 17.4, beyond the corner to x = 117.4, so a quick rejection by these bounds would lose the
    // hit at 112.
    EXPECT_EQ(miter.bounds(true).right(), 105);
    EXPECT_TRUE(miter.hitTest(112, 30)) << "the sharp join's tip lies beyond the bounds";
    EXPECT_FALSE(miter.hitTest(-20, 30));
    Graphics square;
    square.lineStyle(10, 0, 1, false, "normal", "square");
    square.moveTo(0, 0);
    square.lineTo(50, 50);
    // On a 45 degree line the cap's corner lies 5 * sqrt(2), about 7.07, below the end point, at y
    // = 57.07; the stroke bounds stop at 55.
    EXPECT_TRUE(square.hitTest(50, 56.5)) << "a square cap's corner";
    EXPECT_FALSE(square.hitTest(50, 60));

    Graphics g;
    // Queries alternate with changes from here on, so a measure kept from an earlier query would
    // give a wrong answer: (25, 5) misses until the second rectangle is added, and (5, 5) misses
    // again after clear().
    EXPECT_FALSE(g.hitTest(0, 0));
    g.beginFill(0xFF0000);
    g.drawRect(0, 0, 10, 10);
    EXPECT_TRUE(g.hitTest(5, 5));
    EXPECT_FALSE(g.hitTest(25, 5));
    g.drawRect(20, 0, 10, 10);
    EXPECT_TRUE(g.hitTest(25, 5));
    EXPECT_EQ(g.bounds(false), (Rectangle{0, 0, 30, 10}));
    g.clear();
    EXPECT_FALSE(g.hitTest(5, 5));
    EXPECT_EQ(g.bounds(false), Rectangle{});
    g.drawPath({1, 2}, {0, 0, 40, 40});
    EXPECT_EQ(g.bounds(false), (Rectangle{0, 0, 40, 40}));
}

TEST(Graphics, PaintingFollowsTheCommands) {
    // A fill's outline lies above it; a later fill covers an earlier stroke.
    Graphics g;
    g.lineStyle(6, 0x0000FF);
    g.beginFill(0xFF0000);
    g.drawRect(10, 10, 50, 50);
    g.endFill();
    // Called without arguments it turns the line off, so the black rectangle gets no outline.
    g.lineStyle();
    g.beginFill(0x000000);
    g.drawRect(55, 30, 20, 10);
    g.endFill();
    const Canvas c = rendered(g);
    c.keep("graphics_order");
    // The blue stroke straddles the edge, covering x 7 to 13 on the left and 57 to 63 on the
    // right. The black rectangle, drawn later, hides it at (60, 35) but leaves it visible at (60,
    // 20).
    EXPECT_EQ(c.at(10, 30), Blue);
    EXPECT_EQ(c.at(30, 30), Red);
    EXPECT_EQ(c.at(60, 35), Black);
    EXPECT_EQ(c.at(60, 20), Blue);
}

TEST(Graphics, EndFillClosesTheOutlineAndDrawPathContinuesFromThePen) {
    Graphics g;
    g.lineStyle(4, 0x000000);
    g.beginFill(0xFF0000);
    g.moveTo(10, 10);
    g.drawPath({2, 2}, {90, 10, 90, 90});  // starts with lineTo: continues from (10, 10)
    g.endFill();                           // the closing edge back to (10, 10) is stroked too
    const Canvas c = rendered(g);
    EXPECT_EQ(c.at(70, 40), Red);
    EXPECT_EQ(c.at(50, 50), Black);  // on the diagonal from (90, 90) to (10, 10)
    EXPECT_EQ(c.at(30, 60), White);
}

TEST(Graphics, GradientSpansTheMappedUnitSquare) {
    Matrix box;
    box.createBox(100, 20, 0, 10, 10);
    Graphics g;
    // The box maps the unit square to x 10 to 110 and y 10 to 30. Ratios 0 and 255 sit at its left
    // and right edges, so x = 60 is halfway and mixes both colours equally.
    g.beginGradientFill("linear", {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, box);
    g.drawRect(0, 0, 120, 40);
    const Canvas c = rendered(g);
    EXPECT_EQ(c.at(2, 20), Red);  // padded beyond the box
    EXPECT_EQ(c.at(118, 20), Blue);
    EXPECT_TRUE(near(c.at(60, 20), 0xFF7F0080, 3)) << std::hex << c.at(60, 20);

    Graphics r;
    Matrix circle;
    circle.createBox(100, 100, 0, 0, 0);
    // The unit square becomes a circle with centre (50, 50) and radius 50. The corner pixel lies
    // about 69 from the centre, past the last stop, and takes that stop's colour.
    r.beginGradientFill("radial", {0xFFFFFF, 0x000000}, {1, 1}, {0, 255}, circle);
    r.drawRect(0, 0, 100, 100);
    const Canvas cr = rendered(r);
    EXPECT_TRUE(near(cr.at(50, 50), White, 8));
    EXPECT_EQ(cr.at(1, 1), Black);
}

TEST(Graphics, ClearAndChangeNotifications) {
    Graphics g;
    int changes = 0;
    g.setChangeListener([&] { ++changes; });
    g.lineStyle(1, 0);
    g.beginFill(0);
    g.drawRect(0, 0, 10, 10);
    g.endFill();
    // One notification per call, including the style calls and endFill(), which add no geometry by
    // themselves.
    EXPECT_EQ(changes, 4);
    g.clear();
    EXPECT_EQ(changes, 5);
    EXPECT_TRUE(g.isEmpty());
    g.moveTo(0, 0);
    g.lineTo(10, 10);  // no line style after clear: only measured
    EXPECT_EQ(rendered(g).at(5, 5), White);
}
