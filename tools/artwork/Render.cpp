/*
 * Injects a generated stylesheet into SVG text, parses the result with librsvg, then measures or
 * draws it through cairo. Tints, hidden parts and the chosen frame are fixed when a Symbol is
 * built, so another look or frame needs another Symbol. The drawing functions take that Symbol and
 * produce image surfaces whose pixels can be counted or saved. Failures to load or draw are thrown
 * as std::runtime_error, while a failed measurement gives an empty box.
 */
#include "Render.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <stdexcept>

namespace artwork {
namespace {

// Large enough for any symbol; without a viewBox librsvg maps user space 1:1 onto it and clips nothing.
const RsvgRectangle kViewport{0, 0, 100, 100};

// Formats 0xRRGGBB as a CSS colour: 0x0000FF gives "#0000ff". The mask keeps the text at seven
// characters, which with the terminator exactly fills buf.
std::string hex(uint32_t rgb) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xFFFFFF);
    return buf;
}

// The suffix is attached to both alternatives, because a comma in CSS starts a separate selector.
// Part "base" with suffix " stop" gives `#base stop, [id^="base__"] stop`. A leading space in the
// suffix selects descendants; without it the condition applies to the part's own element.
std::string selectorFor(const std::string& part, const std::string& suffix) {
    return "#" + part + suffix + ", [id^=\"" + part + "__\"]" + suffix;
}

// A flat tint: every painted fill, stroke and gradient stop of the part takes the colour; alpha stays.
std::string styleFor(const std::vector<Tint>& tints, const std::vector<std::string>& hidden, int frame, int frames) {
    std::string css;
    for (const auto& t : tints) {
        std::string c = hex(t.rgb);
        // Two selectors are needed, one for the part itself and one for the elements inside it.
        // Shapes with fill="none" are left out so that outlines do not turn solid, and !important
        // lets the tint beat colours set in the drawing.
        css += selectorFor(t.part, "[fill]:not([fill=\"none\"])") + ", " + selectorFor(t.part, " [fill]:not([fill=\"none\"])") +
               " { fill: " + c + " !important; }\n";
        css += selectorFor(t.part, "[stroke]:not([stroke=\"none\"])") + ", " +
               selectorFor(t.part, " [stroke]:not([stroke=\"none\"])") + " { stroke: " + c + " !important; }\n";
        css += selectorFor(t.part, " stop") + " { stop-color: " + c + " !important; }\n";
    }
    for (const auto& h : hidden) css += selectorFor(h, "") + " { display: none !important; }\n";
    // Frame 0 means no selection and hides nothing. Otherwise each other frame is hidden by id:
    // frame 2 of 3 hides #frame1 and #frame3, which relies on frames being numbered from 1 without
    // gaps.
    for (int f = 1; frame > 0 && f <= frames; ++f)
        if (f != frame) css += "#frame" + std::to_string(f) + " { display: none !important; }\n";
    return css;
}

// Puts the style element directly after the root's opening tag, so it lies inside the document.
// With no rules the text is returned unchanged, even if it has no root; librsvg then judges it.
std::string withStyle(const std::string& svg, const std::string& css) {
    if (css.empty()) return svg;
    auto open = svg.find("<svg");
    auto close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) throw std::runtime_error("no <svg> element");
    if (svg[close - 1] == '/') return svg;  // empty document
    return svg.substr(0, close + 1) + "<style>" + css + "</style>" + svg.substr(close + 1);
}

}  // namespace

// Owns one reference to the librsvg handle and releases it on destruction. h stays null when
// parsing fails, so the destructor checks it first.
struct Symbol::Handle {
    RsvgHandle* h = nullptr;
    ~Handle() {
        if (h) g_object_unref(h);
    }
};

Symbol::Symbol(const std::string& svgText, const std::vector<Tint>& tints, const std::vector<std::string>& hidden,
               int frame)
    : handle_(std::make_unique<Handle>()) {
    // Frames are counted in the original text, and only when a frame was asked for, which spares
    // whole-symbol drawings the scan.
    std::string text = withStyle(svgText, styleFor(tints, hidden, frame, frame > 0 ? frameCount(svgText) : 0));
    GError* error = nullptr;
    handle_->h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
    if (!handle_->h) {
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error("librsvg: " + message);
    }
}

// The move constructor and destructor are defaulted here because Handle is an incomplete type in
// the header, and unique_ptr needs the full type to delete it.
Symbol::Symbol(Symbol&&) noexcept = default;
Symbol::~Symbol() = default;

// A null id asks librsvg for the whole document; a named element needs the leading '#'. An error,
// such as an id that does not exist, gives an empty Box instead of an exception, so callers can
// test empty().
Box Symbol::ink(const std::string& id) const {
    RsvgRectangle inkRect{}, logical{};
    GError* error = nullptr;
    std::string ref = id.empty() ? "" : "#" + id;
    if (!rsvg_handle_get_geometry_for_layer(handle_->h, id.empty() ? nullptr : ref.c_str(), &kViewport, &inkRect,
                                            &logical, &error)) {
        if (error) g_error_free(error);
        return {};
    }
    return {inkRect.x, inkRect.y, inkRect.width, inkRect.height};
}

// Uses the same fixed viewport as ink(), so measured boxes and drawn positions share one
// coordinate system. Unlike ink(), it throws when the id cannot be drawn.
void Symbol::render(cairo_t* cr, const std::string& id) const {
    GError* error = nullptr;
    std::string ref = "#" + id;
    bool ok = id.empty() ? rsvg_handle_render_document(handle_->h, cr, &kViewport, &error)
                         : rsvg_handle_render_layer(handle_->h, cr, ref.c_str(), &kViewport, &error);
    if (!ok) {
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error("librsvg cannot render " + (id.empty() ? "the document" : id) + ": " + message);
    }
}

void Symbol::renderFitted(cairo_t* cr, double width, double height) const {
    GError* error = nullptr;
    RsvgRectangle viewport{0, 0, width, height};
    if (!rsvg_handle_render_document(handle_->h, cr, &viewport, &error)) {
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error("librsvg cannot render the image: " + message);
    }
}

// Binary mode keeps the bytes exactly as stored. An empty file gives an empty string; a file that
// cannot be opened throws.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts distinct frame numbers, not the highest one, so a repeated id counts once. Nesting is not
// tracked: a frame group counts at whatever depth it stands.
int frameCount(const std::string& svgText) {
    // A plain scan: std::regex over whole SVG texts is far too slow in sanitizer builds.
    std::set<int> frames;
    const std::string idMark = "id=\"frame";
    for (size_t at = svgText.find("<g"); at != std::string::npos; at = svgText.find("<g", at + 2)) {
        // Whitespace must follow "<g", which rules out longer element names such as "<glyph".
        if (at + 2 >= svgText.size() || !std::isspace(static_cast<unsigned char>(svgText[at + 2]))) continue;
        const size_t end = std::min(svgText.find('>', at), svgText.size());
        int found = -1;
        for (size_t id = svgText.find(idMark, at); id != std::string::npos && id < end;
             id = svgText.find(idMark, id + 1)) {
            size_t d = id + idMark.size(), digits = d;
            while (digits < end && std::isdigit(static_cast<unsigned char>(svgText[digits]))) ++digits;
            // The number must run right up to the closing quote: id="frame12" gives 12, while
            // id="frame1_a" and id="frame" are passed over.
            if (digits > d && digits < end && svgText[digits] == '"') found = std::stoi(svgText.substr(d, digits - d));
        }
        if (found >= 0) frames.insert(found);
    }
    return frames.empty() ? 1 : int(frames.size());
}

// Sizes are raised to at least 1, so an empty box still gets a usable surface.
Surface makeSurface(int width, int height) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height)),
              &cairo_surface_destroy);
    return s;
}

// Sizes are rounded up so that a partial pixel at the edge is kept: a 10.5 x 8 box at scale 3
// gives 32 x 24 pixels.
Surface renderBox(const Symbol& symbol, const Box& box, double scale, const std::string& id) {
    Surface s = makeSurface(int(std::ceil(box.w * scale)), int(std::ceil(box.h * scale)));
    cairo_t* cr = cairo_create(s.get());
    // Scaling comes first so that the translation is in symbol units, which puts the box's corner
    // (box.x, box.y) on pixel (0, 0) at any scale.
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -box.x, -box.y);
    symbol.render(cr, id);
    cairo_destroy(cr);
    cairo_surface_flush(s.get());
    return s;
}

int coveredPixels(cairo_surface_t* surface, int threshold) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface), n = 0;
    // ARGB32 pixels are native-endian 32-bit words with alpha in the top byte, so on a
    // little-endian machine alpha is byte 3. Rows are stepped by the stride cairo reports. The
    // comparison adds 0 or 1; a threshold of 255 counts nothing.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) n += data[y * stride + x * 4 + 3] > threshold;
    return n;
}

}  // namespace artwork
