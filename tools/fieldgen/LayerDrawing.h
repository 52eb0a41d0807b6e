#pragma once

#include "ImageFiles.h"
#include "platform/Geometry.h"

#include <cairo.h>

#include <vector>

namespace fieldgen {

using platform::Point;
using Polygon = std::vector<Point>;

struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
};

// What one layer image shows, in image pixels: filled polygon sets (non-zero winding, so a set is the union of
// its outlines and a reversed inner outline cuts a hole) and stroked polylines, painted in order.
class LayerDrawing {
public:
    void fill(std::vector<Polygon> polygons, Rgba colour);
    void stroke(Polygon polyline, double widthPx, Rgba colour);
    void append(const LayerDrawing& other);
    bool empty() const { return ops_.empty(); }

    void paint(cairo_t* cr) const;
    // Paints into a surface the size of the image's visible part and cuts it to the non-transparent pixels;
    // empty when nothing lands inside imageWidth × imageHeight.
    genkit::Cutout rasterize(int imageWidth, int imageHeight) const;

private:
    struct Op {
        std::vector<Polygon> polygons;
        Rgba colour;
        double strokeWidth = 0; // 0: fill
    };

    std::vector<Op> ops_;
};

} // namespace fieldgen
