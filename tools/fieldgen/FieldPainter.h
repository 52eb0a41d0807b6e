#pragma once

#include "LayerDrawing.h"
#include "Shapes.h"
#include "ViewProjection.h"

namespace fieldgen {

// The layer drawings of one pitch view, every shape laid out in pitch metres and mapped by the view.
class FieldPainter {
public:
    FieldPainter(const ViewProjection& projection, bool sideways);

    // The grass: playing area and run-off, opaque (the field recolours it).
    LayerDrawing pitch() const;
    // Mowing bands, every other one lightened: along u (constant u, running up the screen) or along v.
    LayerDrawing grass(bool constantU) const;
    // Touchlines and goal lines.
    LayerDrawing boundary() const;
    // Halfway line, centre circle and spot, penalty and goal areas, penalty spots and arcs, corner arcs.
    LayerDrawing markings() const;
    // Both goals: upright in angled views, seen from above in top-down views.
    LayerDrawing goals() const;

private:
    void markEnd(LayerDrawing& d, double goalLine, double out) const;
    LayerDrawing uprightGoal(double goalLine, double out) const;
    LayerDrawing flatGoal(double goalLine, double out) const;
    LayerDrawing netPanel(const Vec3& c0, const Vec3& c1, const Vec3& c2, const Vec3& c3) const;
    void frameBar(LayerDrawing& d, const Vec3& a, const Vec3& b, double widthPx) const;
    Polygon path3(const Vec3& a, const Vec3& b, int samples) const;

    const ViewProjection& p_;
    Shapes shapes_;
    bool sideways_;
};

} // namespace fieldgen
