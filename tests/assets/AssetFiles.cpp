/*
 * Reads the generated assets for the tests and supplies the small cairo operations used to inspect
 * and compare them. Readers take a full file name, which path() builds from a name under the
 * build's assets directory. Images are handed out as owning CairoSurface values, while raw
 * cairo_surface_t* parameters are only borrowed. The pixel readers expect 32-bit ARGB, the format
 * loadPng delivers whatever the file holds.
 */
#include "AssetFiles.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assetfiles {

std::string path(const std::string& relative) { return std::string(VELLORA_BUILD_DIR) + "/assets/" + relative; }

std::string readText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool isPng(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A missing file, or one shorter than eight bytes, leaves the stream failed and so counts as
    // no PNG.
    return in && std::string(sig, 8) == "\x89PNG\r\n\x1a\n";
}

std::pair<int, int> pngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // A PNG begins with 8 signature bytes and a 4-byte length, so the first chunk's type stands at
    // byte 12, its width at 16 and its height at 20.
    if (!in || !isPng(file) || std::string(reinterpret_cast<char*>(head + 12), 4) != "IHDR") return {0, 0};
    // PNG numbers are big-endian: the bytes 00 00 10 00 give 4096.
    auto be32 = [&](int at) { return int(head[at]) << 24 | int(head[at + 1]) << 16 | int(head[at + 2]) << 8 | int(head[at + 3]); };
    return {be32(16), be32(20)};
}

CairoSurface loadPng(const std::string& file) {
    CairoSurface s(cairo_image_surface_create_from_png(file.c_str()));
    // On failure cairo returns a surface in an error state rather than a null pointer, so the
    // status has to be asked.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    if (cairo_image_surface_get_format(s.get()) == CAIRO_FORMAT_ARGB32) return s;
    // Other formats are repainted; a source without alpha comes out with alpha 255.
    CairoSurface argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width(s.get()), height(s.get())));
    cairo_t* cr = cairo_create(argb.get());
    cairo_set_source_surface(cr, s.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return argb;
}

int width(cairo_surface_t* s) { return cairo_image_surface_get_width(s); }
int height(cairo_surface_t* s) { return cairo_image_surface_get_height(s); }

int alphaAt(cairo_surface_t* s, int x, int y) {
    if (x < 0 || y < 0 || x >= width(s) || y >= height(s)) return 0;
    // Cairo requires a flush before its pixel memory is read directly.
    cairo_surface_flush(s);
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
    return static_cast<int>(row[x] >> 24);
}

const editor::pitch::FieldGeometry& fieldGeometry() {
    // Parsed on the first call and kept for the rest of the process. If reading throws, the next
    // call tries again.
    static const editor::pitch::FieldGeometry g = editor::pitch::FieldGeometry::parse(readText(path("img/field/fields.json")));
    return g;
}

CairoSurface composeView(int fieldId, const editor::pitch::FieldSettings& settings) {
    const auto& g = fieldGeometry();
    const auto* entry = g.find(fieldId);
    if (!entry) throw std::runtime_error("no view " + std::to_string(fieldId));
    return editor::pitch::FieldCompositor::compose(*entry, settings, g.width, g.height, [](const std::string& name) {
        return loadPng(path("img/field/" + name));
    });
}

namespace {

CairoSurface scaleOnce(cairo_surface_t* s, int w, int h, cairo_filter_t filter) {
    CairoSurface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(out.get());
    // The scale must be set before the source, because cairo fixes a pattern to the coordinate
    // system in force when it is set.
    cairo_scale(cr, double(w) / width(s), double(h) / height(s));
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    // Repeats the edge pixels outwards, so that filtering does not mix transparency into the
    // border.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

} // namespace

CairoSurface shrink(cairo_surface_t* s, int w, int h) {
    CairoSurface step;
    cairo_surface_t* current = s;
    // Halves while both sides are at least four times the target, which must be positive. From
    // 4096x3072 to 400x300 it passes 2048x1536 and 1024x768, and the last call does the rest.
    while (width(current) >= 4 * w && height(current) >= 4 * h) {
        // The new image is finished before the assignment releases the previous one that current
        // pointed to.
        step = scaleOnce(current, width(current) / 2, height(current) / 2, CAIRO_FILTER_BILINEAR);
        current = step.get();
    }
    return scaleOnce(current, w, h, CAIRO_FILTER_GOOD);
}

double meanDifference(cairo_surface_t* a, cairo_surface_t* b) {
    if (width(a) != width(b) || height(a) != height(b)) throw std::runtime_error("sizes differ");
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    double sum = 0;
    for (int y = 0; y < height(a); ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
        const auto* rb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < width(a); ++x)
            for (int shift : {0, 8, 16, 24}) sum += std::abs(int((ra[x] >> shift) & 0xFF) - int((rb[x] >> shift) & 0xFF));
    }
    // Averages over all four channels: in a 2x1 image, a single channel differing by 16 gives 16 /
    // 8 = 2.
    return sum / (4.0 * width(a) * height(a));
}

CairoSurface crop(cairo_surface_t* s, int x, int y, int w, int h) {
    CairoSurface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(out.get());
    // The negative offset moves source pixel (x, y) to (0, 0); anything beyond the source stays
    // transparent.
    cairo_set_source_surface(cr, s, -x, -y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

} // namespace assetfiles
