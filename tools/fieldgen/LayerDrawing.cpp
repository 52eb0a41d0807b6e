/*
 * Records fills and strokes as a list of operations and replays them through cairo in the order
 * they were added, so later ones cover earlier ones. paint() draws in whole-image coordinates;
 * rasterize() finds the area the shapes touch, shifts the origin there and calls paint() on a
 * surface of just that size.
 */
#include "LayerDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fieldgen {

void LayerDrawing::fill(std::vector<Polygon> polygons, Rgba colour) { ops_.push_back({std::move(polygons), colour, 0}); }

// widthPx must not be 0, since paint() reads that as a fill.
void LayerDrawing::stroke(Polygon polyline, double widthPx, Rgba colour) {
    ops_.push_back({{std::move(polyline)}, colour, widthPx});
}

void LayerDrawing::append(const LayerDrawing& other) { ops_.insert(ops_.end(), other.ops_.begin(), other.ops_.end()); }

void LayerDrawing::paint(cairo_t* cr) const {
    for (const Op& op : ops_) {
        // The polygons of one operation join a single path, so a translucent colour tints their
        // overlaps once, not twice.
        for (const Polygon& poly : op.polygons) {
            if (poly.empty()) continue;
            cairo_move_to(cr, poly[0].x, poly[0].y);
            for (size_t i = 1; i < poly.size(); ++i) cairo_line_to(cr, poly[i].x, poly[i].y);
            if (op.strokeWidth == 0) cairo_close_path(cr);
        }
        cairo_set_source_rgba(cr, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
        if (op.strokeWidth == 0) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, op.strokeWidth);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        }
    }
}

genkit::Cutout LayerDrawing::rasterize(int imageWidth, int imageHeight) const {
    double left = std::numeric_limits<double>::max(), top = left, right = -left, bottom = -left;
    for (const Op& op : ops_)
        for (const Polygon& poly : op.polygons)
            for (const Point& p : poly) {
                // Half the stroke width would reach the line's edge; the full width leaves room to
                // spare for round caps and joins.
                left = std::min(left, p.x - op.strokeWidth), right = std::max(right, p.x + op.strokeWidth);
                top = std::min(top, p.y - op.strokeWidth), bottom = std::max(bottom, p.y + op.strokeWidth);
            }
    // One extra pixel on each side leaves room for soft edges: a left of 10.4 gives x0 = 9.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(top)) - 1);
    const int x1 = std::min(imageWidth, static_cast<int>(std::ceil(right)) + 1);
    const int y1 = std::min(imageHeight, static_cast<int>(std::ceil(bottom)) + 1);
    if (x1 <= x0 || y1 <= y0) return {};
    genkit::CairoSurface surface = genkit::newSurface(x1 - x0, y1 - y0);
    cairo_t* cr = cairo_create(surface.get());
    cairo_translate(cr, -x0, -y0);
    paint(cr);
    cairo_destroy(cr);
    return genkit::cropToContent(surface.get(), x0, y0);
}

} // namespace fieldgen
