#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Drawing symbol files with librsvg the way the program shows them: user space (0, 0) is the symbol's origin,
// one unit one pixel; named parts can be tinted flat or hidden, and one frame shown at a time.
namespace artwork {

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

struct Tint {
    std::string part;  // part name; matches ids "<part>" and "<part>__…"
    uint32_t rgb = 0;
};

class Symbol {
public:
    // Parses the SVG text; throws std::runtime_error when librsvg refuses it.
    explicit Symbol(const std::string& svgText, const std::vector<Tint>& tints = {},
                    const std::vector<std::string>& hidden = {}, int frame = 0);
    Symbol(Symbol&&) noexcept;
    ~Symbol();

    // Ink bounds of the whole symbol, or of the element with this id.
    Box ink(const std::string& id = "") const;
    // Draws the whole symbol, or one element with its ancestors' transforms, into cr's user space.
    void render(cairo_t* cr, const std::string& id = "") const;
    // Draws the document's viewBox fitted into a width x height viewport at cr's origin (for images).
    void renderFitted(cairo_t* cr, double width, double height) const;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

std::string readFile(const std::string& path);
// Number of frame groups ("frame1", "frame2", …) directly under the root; 1 when there are none.
int frameCount(const std::string& svgText);

// An ARGB image surface, cleared to transparent.
using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
Surface makeSurface(int width, int height);
// Renders the symbol scaled so that `box` (in symbol units) fills a surface of box × scale pixels.
Surface renderBox(const Symbol& symbol, const Box& box, double scale, const std::string& id = "");
// Pixels with alpha above the threshold (0-255).
int coveredPixels(cairo_surface_t* surface, int threshold = 0);

}  // namespace artwork
