#pragma once

#include "LayerDrawing.h"
#include "ViewProjection.h"

#include <vector>

namespace fieldgen {

// Pitch markings as thin polygons: outlined in pitch metres, mapped point by point, so their width follows the
// view; where the view would make them thinner than minPx image pixels they are widened to that.
class Shapes {
public:
    explicit Shapes(const ViewProjection& projection) : p_(projection) {}

    // A straight line from a to b (pitch metres), its ends squared off half its width beyond a and b.
    Polygon line(Point a, Point b, double width, double minPx) const;
    // A band along the circle about centre from angle a0 to a1 (radians, from +x towards +y). A whole turn gives
    // a ring: the outer outline and the inner one reversed.
    std::vector<Polygon> arc(Point centre, double radius, double a0, double a1, double width, double minPx) const;
    Polygon disc(Point centre, double radius, double minRadiusPx) const;
    // An axis-aligned rectangle on the ground; its edges stay straight in every view.
    Polygon groundRect(double x0, double y0, double x1, double y1) const;

private:
    // Half the line width at p for a line whose side steps along the unit normal n.
    double halfWidth(Point p, Point n, double width, double minPx) const;
    int samplesFor(double screenLength, double pxPerSample) const;

    const ViewProjection& p_;
};

} // namespace fieldgen
