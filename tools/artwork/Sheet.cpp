/*
 * Collects labelled images into rows and paints them onto one PNG. Adding a cell decides at once
 * which row it belongs to, so write() only has to measure the finished rows, create a surface of
 * that size and draw them. Measuring, wrapping and drawing share the same cell size functions,
 * which keeps the layout consistent. The sheet owns the images it is given, and writing leaves
 * them intact.
 */
#include "Sheet.h"

#include <algorithm>
#include <stdexcept>

namespace artwork {
namespace {

// Pixels: the gap around images and between cells, the strip below an image for its label, and the
// height of a heading line.
constexpr int kPad = 6, kLabel = 13, kHeading = 16;

// (x, y) is the left end of the baseline, not the top of the text. The call replaces the context's
// source colour, so callers set their own before the next fill.
void text(cairo_t* cr, double x, double y, const std::string& s, double size, double grey) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

// The floor of 64 leaves room for a label under a tiny image: 40 pixels wide gives a 64-pixel
// cell, 100 gives 112.
int width(const Cell& c) { return std::max(cairo_image_surface_get_width(c.image.get()) + 2 * kPad, 64); }
int height(const Cell& c) { return cairo_image_surface_get_height(c.image.get()) + 2 * kPad + kLabel; }

}  // namespace

void Sheet::newRow(const std::string& heading) { rows_.push_back({heading, {}}); }

void Sheet::add(Cell cell) {
    if (rows_.empty()) newRow();
    int used = kPad;
    // Adds up the current row, gaps included. With 112-pixel cells and a limit of 1800, the 15th
    // still fits (1770) and the 16th starts a new row (1888).
    for (const auto& c : rows_.back().cells) used += width(c) + kPad;
    // An empty row accepts a cell of whatever width, so an oversized image does not leave a blank
    // row behind. A continuation row has no heading.
    if (!rows_.back().cells.empty() && used + width(cell) > maxWidth_) newRow();
    rows_.back().cells.push_back(std::move(cell));
}

void Sheet::write(const std::string& path) const {
    // The first pass computes the size, starting from a minimum width and the title line. Its
    // height sums must match the steps of y in the drawing pass below, or the last rows would be
    // cut off.
    int w = 400, h = kHeading + 2 * kPad;
    for (const auto& r : rows_) {
        int rw = kPad, rh = 0;
        for (const auto& c : r.cells) rw += width(c) + kPad, rh = std::max(rh, height(c));
        w = std::max(w, rw);
        h += (r.heading.empty() ? 0 : kHeading) + rh + kPad;
    }
    Surface sheet = makeSurface(w, h);
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_paint(cr);
    text(cr, kPad, kHeading, title_, 14, 0.1);
    int y = kHeading + kPad;
    for (const auto& r : rows_) {
        if (!r.heading.empty()) text(cr, kPad, y + kHeading - 4, r.heading, 12, 0.2), y += kHeading;
        int x = kPad, rh = 0;
        for (const auto& c : r.cells) {
            int cw = width(c), ch = height(c);
            // Splits 0xRRGGBB into cairo's 0 to 1 range: 0x4A8F3C becomes 74/255, 143/255 and
            // 60/255. The fill stops above the label strip.
            cairo_set_source_rgb(cr, ((c.ground >> 16) & 255) / 255.0, ((c.ground >> 8) & 255) / 255.0,
                                 (c.ground & 255) / 255.0);
            cairo_rectangle(cr, x, y, cw, ch - kLabel);
            cairo_fill(cr);
            // Centres the image across the cell, which matters only for cells widened to the
            // minimum: a 40-pixel image in 64 sits 12 pixels in.
            cairo_set_source_surface(cr, c.image.get(), x + (cw - cairo_image_surface_get_width(c.image.get())) / 2,
                                     y + kPad);
            cairo_paint(cr);
            text(cr, x + 1, y + ch - 3, c.label, 9, 0.25);
            x += cw + kPad;
            rh = std::max(rh, ch);
        }
        y += rh + kPad;
    }
    cairo_destroy(cr);
    if (cairo_surface_write_to_png(sheet.get(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace artwork
