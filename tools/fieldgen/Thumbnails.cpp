/*
 * Maps pitch ids to thumbnail image paths, and fits a rendered field into a thumbnail over a
 * scaled backdrop.
 */
#include "Thumbnails.h"

#include <array>
#include <stdexcept>

namespace fieldgen {

namespace {

// Numbers in the names of the 3D tab, in list order (ids 1 to 22).
constexpr std::array<int, 22> THREE_D_NUMBERS{1, 2, 18, 19, 3, 4, 20, 21, 22, 5, 8, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17};

} // namespace

std::string thumbnailPath(int pitchId) {
    // The table is indexed from 0, ids from 1: id 3 reads entry 2 and gives 3DBtn18.png.
    if (pitchId >= 1 && pitchId <= 22) return "pitch/3d/3DBtn" + std::to_string(THREE_D_NUMBERS[pitchId - 1]) + ".png";
    if (pitchId >= 23 && pitchId <= 36) return "pitch/3deye/3DBtn" + std::to_string(pitchId) + ".png";
    if (pitchId >= 37 && pitchId <= 49) return "pitch/2d/2DBtn" + std::to_string(pitchId - 36) + ".png";
    throw std::out_of_range("no thumbnail for pitch id " + std::to_string(pitchId));
}

genkit::CairoSurface fitField(cairo_surface_t* field, cairo_surface_t* backdrop, int width, int height) {
    const double fieldW = cairo_image_surface_get_width(field), fieldH = cairo_image_surface_get_height(field);
    // The smaller ratio keeps the whole field visible: 400 x 200 into 100 x 100 scales by 0.25 to
    // 100 x 50, centred with 25 px of backdrop above and below.
    const double scale = std::min(width / fieldW, height / fieldH);
    genkit::CairoSurface out = genkit::scaledTo(backdrop, width, height);
    cairo_t* cr = cairo_create(out.get());
    cairo_translate(cr, (width - fieldW * scale) / 2, (height - fieldH * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, field, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, fieldW, fieldH);
    cairo_fill(cr);
    cairo_destroy(cr);
    return out;
}

} // namespace fieldgen
