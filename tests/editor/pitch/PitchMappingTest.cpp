#include "editor/pitch/PitchMapping.h"

#include <gtest/gtest.h>

using editor::pitch::PitchMapping;
using editor::pitch::PitchMarkers;
using platform::Point;

namespace {

const PitchMarkers TRAPEZOID{{100, 50}, {689, 50}, {789, 550}, {0, 550}};
const char* const FACES[] = {"front", "overheadFront", "horizRight", "horizLeft"};

void expectNear(const Point& actual, const Point& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

} // namespace

TEST(PitchMapping, CornersOfThePitchLandOnTheMarkersByFace) {
    const struct {
        const char* face;
        Point pitch, canvas;
    } cases[] = {
        {"front", {0, 0}, TRAPEZOID.p1},         {"front", {100, 0}, TRAPEZOID.p2},
        {"front", {100, 100}, TRAPEZOID.p3},     {"overheadFront", {0, 100}, TRAPEZOID.p4},
        {"horizLeft", {0, 0}, TRAPEZOID.p1},     {"horizLeft", {100, 0}, TRAPEZOID.p4},
        {"horizRight", {0, 0}, TRAPEZOID.p2},    {"horizRight", {100, 0}, TRAPEZOID.p3},
        {"front", {50, 50}, {394.5, 300}},       {"unknown word", {50, 50}, {394.5, 300}},
    };
    for (const auto& c : cases) {
        const PitchMapping m(TRAPEZOID, c.face);
        expectNear(m.toCanvas(c.pitch), c.canvas, std::string(c.face) + " to canvas");
        expectNear(m.toPitch(c.canvas), c.pitch, std::string(c.face) + " to pitch");
    }
}

TEST(PitchMapping, ForwardThenInverseReturnsThePositionForEveryFace) {
    const PitchMarkers skewed{{-300.25, -120.5}, {1100.75, -120.5}, {640, 900}, {150, 900}};
    for (const PitchMarkers& markers : {TRAPEZOID, skewed}) {
        for (const char* face : FACES) {
            const PitchMapping m(markers, face);
            for (double x : {-25.37, 0.0, 12.34, 50.0, 99.99, 131.07})
                for (double y : {-8.5, 0.01, 33.33, 100.0, 140.26}) {
                    const Point back = m.toPitch(m.toCanvas({x, y}));
                    EXPECT_DOUBLE_EQ(back.x, x) << face << " " << x << "," << y;
                    EXPECT_DOUBLE_EQ(back.y, y) << face << " " << x << "," << y;
                }
        }
    }
}

TEST(PitchMapping, PointsOutsideTheQuadrilateralAreNotClamped) {
    const PitchMapping m(TRAPEZOID, "front");
    expectNear(m.toPitch({0, 50}), {-16.98, 0}, "left of the pitch");
    const Point below = m.toPitch({394.5, 800});
    EXPECT_DOUBLE_EQ(below.y, 150);
}

TEST(PitchMapping, InverseRoundsHalfUpToTwoDecimals) {
    // A unit square of 1000 canvas units: canvas x / 10 is the percent before rounding.
    const PitchMapping m({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, "front");
    const struct {
        double canvasX, percent;
    } cases[] = {{123.45, 12.35}, {-123.45, -12.34}, {12.25, 1.23}, {-12.25, -1.22}, {123.449, 12.34}, {-0.04, 0.0}, {1500, 150}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(m.toPitch({c.canvasX, 0}).x, c.percent) << c.canvasX;
}
