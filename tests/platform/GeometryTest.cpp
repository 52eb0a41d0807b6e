/*
 * Checks rectangle, matrix and point arithmetic against values worked out by hand, with a small
 * tolerance for results of rotations.
 */
#include "platform/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Matrix;
using platform::Point;
using platform::Rectangle;

TEST(Geometry, RectangleEdgesAreHalfOpen) {
    // Spans x 10 to 40 and y 20 to 60. The left and top edges belong to it, the right and bottom
    // do not, so a point on a shared edge falls in one neighbour.
    const Rectangle r{10, 20, 30, 40};
    struct Case { double x, y; bool inside; };
    for (const Case& c : {Case{10, 20, true}, Case{39.99, 59.99, true}, Case{40, 30, false}, Case{20, 60, false},
                          Case{9.99, 30, false}}) {
        EXPECT_EQ(r.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

TEST(Geometry, RectangleIntersectionAndUnion) {
    const Rectangle a{0, 0, 10, 10};
    EXPECT_FALSE(a.intersects({10, 0, 5, 5}));  // touching edges have no area
    // Without overlap the result is the empty rectangle at the origin, not a zero-width one at x =
    // 10.
    EXPECT_EQ(a.intersection({10, 0, 5, 5}), Rectangle{});
    EXPECT_EQ(a.intersection({5, 5, 10, 10}), (Rectangle{5, 5, 5, 5}));
    EXPECT_EQ(a.unionWith({}), a);
    EXPECT_EQ(Rectangle{}.unionWith({}), Rectangle{});
    // x runs from 0 to 25 and y from -5 to 10, hence the height of 15.
    EXPECT_EQ(a.unionWith({20, -5, 5, 5}), (Rectangle{0, -5, 25, 15}));
}

TEST(Geometry, MatrixOperationsAppend) {
    Matrix m;
    m.scale(2, 2);
    // The translation applies after the scale: 1 * 2 + 10 = 12. In the other order x would be (1 +
    // 10) * 2 = 22.
    m.translate(10, 0);
    EXPECT_EQ(m.transformPoint({1, 1}), (Point{12, 2}));

    Matrix r;
    r.rotate(M_PI / 2);
    const Point p = r.transformPoint({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);

    Matrix box;
    box.createBox(2, 3, 0, 5, 7);
    EXPECT_EQ(box.transformPoint({1, 1}), (Point{7, 10}));
    Matrix inv = box.inverted();
    const Point back = inv.transformPoint({7, 10});
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 1, 1e-12);

    // The determinant is 0, so no inverse exists; the result is the identity, and the translation
    // 3, 4 is dropped too.
    Matrix singular{0, 0, 0, 0, 3, 4};
    singular.invert();
    EXPECT_EQ(singular, Matrix{});
}

TEST(Geometry, TransformedRectangleBoundsAreTheCornersBox) {
    Matrix m;
    m.rotate(M_PI / 4);
    // The corners land on (0, 0), (7.07, 7.07), (-7.07, 7.07) and (0, 14.14), so the box is 14.14
    // wide and starts at -7.07.
    const Rectangle b = m.transformRect({0, 0, 10, 10});
    EXPECT_NEAR(b.width, 10 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(b.x, -10 / std::sqrt(2.0), 1e-9);
}

TEST(Geometry, PointHelpers) {
    // The fraction weighs the first point: 1 gives the first, 0 the second.
    EXPECT_EQ(Point::interpolate({0, 0}, {10, 10}, 1), (Point{0, 0}));
    EXPECT_EQ(Point::interpolate({0, 0}, {10, 10}, 0), (Point{10, 10}));
    Point p{3, 4};
    // Rescales the length from 5 to 10, which doubles x to 6.
    p.normalize(10);
    EXPECT_NEAR(p.x, 6, 1e-12);
    Point z{};
    // A zero vector has no direction and stays zero instead of turning into NaN.
    z.normalize(5);
    EXPECT_EQ(z, Point{});
}
