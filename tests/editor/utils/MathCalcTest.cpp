/*
 * Checks bearings from the origin to eleven points, with y growing downwards, so (0, -10) reads 0
 * and (10, 0) reads 90.
 */
#include "editor/utils/MathCalc.h"

#include <gtest/gtest.h>

TEST(MathCalc, InclineGradesIsACompassBearingWithItsOwnDegreeDivisor) {
    struct Case {
        double x, y, expected;
    };
    // Diagonals land about 0.12 off 45, and equal points read 180.
    for (const Case& c : {Case{10, 0, 90}, {-10, 0, 270}, {0, -10, 0}, {0, 10, 180}, {0, 0, 180},
                          {10, 10, 134.87989505128274}, {10, -10, 45.12010494871725}, {-10, 10, 225.12010494871726},
                          {-10, -10, 314.87989505128274}, {1, -1000, 0.29735273553116315},
                          {1, 1000, 179.70264726446885}})
        EXPECT_NEAR(editor::utils::MathCalc::inclineGrades({0, 0}, {c.x, c.y}), c.expected, 1e-9)
            << c.x << "," << c.y;
}
