#include "platform/Filters.h"

#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <functional>

using platform::BitmapFilter;
using platform::BlurFilter;
using platform::DropShadowFilter;
using platform::GlowFilter;
using platform::Rectangle;
using testing_canvas::near;

namespace {

// A filtered image and where it lies relative to the source.
struct Filtered {
    cairo_surface_t* surface = nullptr;
    int ox = 0, oy = 0;
    ~Filtered() { cairo_surface_destroy(surface); }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    // Unpremultiplied ARGB at source coordinates.
    uint32_t at(int x, int y) const {
        x -= ox, y -= oy;
        if (x < 0 || y < 0 || x >= width() || y >= height())
            return 0;
        cairo_surface_flush(surface);
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                            y * cairo_image_surface_get_stride(surface));
        return platform::unpremultiply(row[x]);
    }
    uint64_t alphaSum() const {
        uint64_t sum = 0;
        for (int y = oy; y < oy + height(); ++y)
            for (int x = ox; x < ox + width(); ++x)
                sum += at(x, y) >> 24;
        return sum;
    }
};

// A 40 × 40 transparent source with an opaque square (10, 10)–(30, 30).
cairo_surface_t* square(uint32_t rgb = 0x000000) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_rectangle(cr, 10, 10, 20, 20);
    cairo_fill(cr);
    cairo_destroy(cr);
    return s;
}

void run(const BitmapFilter& f, Filtered& out, double scale = 1, uint32_t rgb = 0x000000) {
    cairo_surface_t* src = square(rgb);
    out.surface = f.apply(src, scale, out.ox, out.oy);
    cairo_surface_destroy(src);
    // The filtered image covers exactly what extend() promised.
    const Rectangle promised = f.extend({0, 0, 40, 40}, scale);
    EXPECT_EQ(promised, (Rectangle{double(out.ox), double(out.oy), double(out.width()), double(out.height())}));
}

uint32_t alphaOf(uint32_t argb) { return argb >> 24; }

} // namespace

TEST(Filters, BlurSpreadsByItsWidthAndKeepsTheAmount) {
    struct Case { double bx, by; int quality; double scale; int marginX, marginY; };
    const Case cases[] = {
        {4, 4, 1, 1, 2, 2}, {4, 4, 2, 1, 4, 4}, {4, 4, 3, 2, 12, 12}, {0, 6, 1, 1, 0, 3}, {1, 1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        Filtered f;
        run(BlurFilter(c.bx, c.by, c.quality), f, c.scale);
        EXPECT_EQ(f.ox, -c.marginX) << c.bx << " q" << c.quality;
        EXPECT_EQ(f.oy, -c.marginY) << c.by << " q" << c.quality;
        EXPECT_NEAR(double(f.alphaSum()), 400.0 * 255, 400.0 * 255 * 0.01);
        if (c.marginX < 10 && c.marginY < 10) {
            EXPECT_EQ(f.at(20, 20), 0xFF000000u);
        }
        if (c.bx <= 1)  // an axis with blur 0 or 1 is left alone
            EXPECT_EQ(alphaOf(f.at(9, 20)), 0u);
        else
            EXPECT_GT(alphaOf(f.at(9, 20)), 0u);
    }
    Filtered f;
    run(BlurFilter(4, 4, 1), f);
    EXPECT_EQ(alphaOf(f.at(10, 20)), 191u);  // 3 of 4 samples inside
    EXPECT_EQ(alphaOf(f.at(8, 20)), 64u);
    EXPECT_EQ(alphaOf(f.at(7, 20)), 0u);
}

TEST(Filters, GlowOuterInnerKnockout) {
    struct Case {
        const char* name;
        GlowFilter filter;
        uint32_t centre;   // (20, 20)
        bool edgeInside;   // (11, 20) tinted red
        bool edgeOutside;  // (8, 20) has glow
    };
    const Case cases[] = {
        {"outer", GlowFilter(0xFF0000, 1, 6, 6, 2), 0xFF000000, false, true},
        {"outer knockout", GlowFilter(0xFF0000, 1, 6, 6, 2, 1, false, true), 0, false, true},
        {"inner", GlowFilter(0xFF0000, 1, 6, 6, 2, 1, true), 0xFF000000, true, false},
        {"inner knockout", GlowFilter(0xFF0000, 1, 6, 6, 2, 1, true, true), 0, true, false},
        {"alpha 0 draws no glow", GlowFilter(0xFF0000, 0, 6, 6, 2), 0xFF000000, false, false},
    };
    for (const Case& c : cases) {
        Filtered f;
        run(c.filter, f);
        EXPECT_EQ(f.at(20, 20), c.centre) << c.name << std::hex << " " << f.at(20, 20);
        EXPECT_EQ((f.at(11, 20) >> 16 & 0xFF) > 0x40, c.edgeInside) << c.name << std::hex << " " << f.at(11, 20);
        EXPECT_EQ(alphaOf(f.at(8, 20)) > 0, c.edgeOutside) << c.name << std::hex << " " << f.at(8, 20);
        if (c.edgeOutside) {
            EXPECT_EQ(f.at(8, 20) & 0xFFFFFF, 0xFF0000u) << c.name;
        }
    }
    // Strength scales the spread alpha, clamped to opaque.
    Filtered weak, strong;
    run(GlowFilter(0xFF0000, 1, 6, 6, 1), weak);
    run(GlowFilter(0xFF0000, 1, 6, 6, 100), strong);
    EXPECT_LT(alphaOf(weak.at(8, 20)), alphaOf(strong.at(8, 20)));
    EXPECT_EQ(alphaOf(strong.at(8, 20)), 255u);
}

TEST(Filters, DropShadowFallsAlongItsAngle) {
    Filtered f;
    run(DropShadowFilter(6, 45, 0x000000, 1, 2, 2), f, 1, 0xFFFFFF);
    EXPECT_EQ(f.at(20, 20), 0xFFFFFFFFu);  // the object on top
    EXPECT_GT(alphaOf(f.at(31, 31)), 200u);
    EXPECT_EQ(alphaOf(f.at(7, 7)), 0u);

    Filtered up;  // 270°: straight up
    run(DropShadowFilter(6, 270, 0x000000, 1, 2, 2, 1, 1, false, false, true), up, 2, 0xFFFFFF);
    EXPECT_EQ(up.at(20, 10), 0xFF000000u);  // 12 device pixels up at scale 2
    EXPECT_GT(alphaOf(up.at(20, 0)), 200u);
    EXPECT_EQ(alphaOf(up.at(20, 25)), 0u);  // hideObject: the object itself is not drawn
}
