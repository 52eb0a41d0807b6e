/*
 * Applies bitmap filters to small cairo images and checks single pixels, the total alpha and the
 * size of the result. Most tests go through run(), which draws a square, filters it into a
 * Filtered and compares the result's bounds with extend(). Filtered then answers in the source's
 * coordinates, so a test can name the same point whatever margin the filter added. The last test
 * calls apply() itself, to compare two results pixel by pixel.
 */
#include "platform/Filters.h"

#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using platform::BitmapFilter;
using platform::BlurFilter;
using platform::DropShadowFilter;
using platform::GlowFilter;
using platform::Rectangle;
using testing_canvas::near;

namespace {

// A filtered image and where it lies relative to the source.
struct Filtered {
    // The reference returned by apply() is owned here and released by the destructor; destroying a
    // null surface does nothing.
    cairo_surface_t* surface = nullptr;
    // Position of the image's top left pixel in source coordinates, negative when the filter grows
    // the image to the left or upwards.
    int ox = 0, oy = 0;
    ~Filtered() { cairo_surface_destroy(surface); }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    // Unpremultiplied ARGB at source coordinates.
    uint32_t at(int x, int y) const {
        // With ox = -2, source column 8 is image column 10. Points outside the image read as
        // transparent, so tests may probe beyond its edge.
        x -= ox, y -= oy;
        if (x < 0 || y < 0 || x >= width() || y >= height())
            return 0;
        // Cairo requires a flush before the pixels are read directly. The stride counts bytes,
        // which is why the row is found on the byte pointer before the cast to 32-bit pixels.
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
    // A new image surface starts fully transparent. The square's edges lie on whole pixels, so no
    // edge is antialiased and exactly 400 pixels have alpha 255. The caller owns the surface.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_rectangle(cr, 10, 10, 20, 20);
    cairo_fill(cr);
    cairo_destroy(cr);
    return s;
}

// Scale affects the filter and not the source, which stays 40 × 40 pixels. Pass a fresh Filtered
// each time, because its surface is assigned without releasing an earlier one.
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
    // The margin is blur × scale × quality / 2 on each axis: 4 × 2 × 3 / 2 = 12 for the third
    // case. A blur of 1 averages a pixel with itself alone and adds none.
    const Case cases[] = {
        {4, 4, 1, 1, 2, 2}, {4, 4, 2, 1, 4, 4}, {4, 4, 3, 2, 12, 12}, {0, 6, 1, 1, 0, 3}, {1, 1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        Filtered f;
        run(BlurFilter(c.bx, c.by, c.quality), f, c.scale);
        EXPECT_EQ(f.ox, -c.marginX) << c.bx << " q" << c.quality;
        EXPECT_EQ(f.oy, -c.marginY) << c.by << " q" << c.quality;
        // Blurring moves alpha about without losing it: 400 pixels × 255 = 102000, with 1% allowed
        // for rounding. A result cropped too tightly would fall short.
        EXPECT_NEAR(double(f.alphaSum()), 400.0 * 255, 400.0 * 255 * 0.01);
        // The centre is 10 pixels from the square's edges, so it stays fully opaque only while the
        // blur reaches less far than that; the case with margin 12 is left out.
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
    // The four samples for column 10 are columns 9 to 12, three of them in the square: 255 × 3/4
    // rounds to 191. Column 8 takes 7 to 10, one inside, giving 64, and column 7 takes 6 to 9,
    // none inside.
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
    // Blur 6 in one pass reaches 3 pixels, so the probes at columns 8 and 11 lie within reach of
    // the edge at 10 while the centre does not. The last two arguments select an inner glow and
    // knockout, which removes the object and keeps the glow.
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
            // The colour is exact even where the glow is faint, because at() undoes the
            // premultiplication.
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
    // Six pixels at 45° is about 4.24 right and 4.24 down, so the shadow covers roughly 14 to 34
    // on both axes. (31, 31) is in the shadow but outside the square, and (7, 7) is clear of both.
    run(DropShadowFilter(6, 45, 0x000000, 1, 2, 2), f, 1, 0xFFFFFF);
    EXPECT_EQ(f.at(20, 20), 0xFFFFFFFFu);  // the object on top
    EXPECT_GT(alphaOf(f.at(31, 31)), 200u);
    EXPECT_EQ(alphaOf(f.at(7, 7)), 0u);

    Filtered up;  // 270°: straight up
    run(DropShadowFilter(6, 270, 0x000000, 1, 2, 2, 1, 1, false, false, true), up, 2, 0xFFFFFF);
    // The shadow spans rows -2 to 18 and the white square would start at row 10, so black here
    // shows that the square was not drawn over it. Row 25 lies below the shadow and its blur.
    EXPECT_EQ(up.at(20, 10), 0xFF000000u);  // 12 device pixels up at scale 2
    EXPECT_GT(alphaOf(up.at(20, 0)), 200u);
    EXPECT_EQ(alphaOf(up.at(20, 25)), 0u);  // hideObject: the object itself is not drawn
}

// Rows and columns are blurred alike: an uneven shape blurred across gives, turned a quarter, the same pixels as
// the turned shape blurred down (odd and even boxes, one and three passes, a glow's single-channel mask).
TEST(Filters, BlurDownColumnsMatchesBlurAlongRows) {
    constexpr int kSide = 37;
    const auto shape = [](bool turned) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
        cairo_t* cr = cairo_create(s);
        // Nine overlapping, translucent bars with varied tops, colours and fractional positions,
        // so that a swapped channel, a shifted row or different rounding would show. Swapping x
        // with y and w with h mirrors the picture on its diagonal.
        for (int i = 0; i < 9; ++i) {
            const double x = 3 + i * 3.3, y = 2 + (i * i) % 30, w = 2 + i % 4, h = 30 - y;
            cairo_set_source_rgba(cr, i / 9.0, 0.5, 1 - i / 9.0, 0.3 + i / 14.0);
            turned ? cairo_rectangle(cr, y, x, h, w) : cairo_rectangle(cr, x, y, w, h);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        return s;
    };
    struct Case { double blur; int quality; };
    for (const Case c : {Case{5, 1}, Case{4, 3}, Case{9, 2}}) {
        for (const bool glow : {false, true}) {
            // clone() lets one conditional yield either kind of filter. The blur is on one axis in
            // each, and the other axis has 0 and is left alone.
            const auto across = glow ? GlowFilter(0xFF, 1, c.blur, 0, 3, c.quality).clone()
                                     : BlurFilter(c.blur, 0, c.quality).clone();
            const auto down = glow ? GlowFilter(0xFF, 1, 0, c.blur, 3, c.quality).clone()
                                   : BlurFilter(0, c.blur, c.quality).clone();
            cairo_surface_t* plain = shape(false);
            cairo_surface_t* turned = shape(true);
            Filtered a, b;
            a.surface = across->apply(plain, 1, a.ox, a.oy);
            b.surface = down->apply(turned, 1, b.ox, b.oy);
            // Released before the assertions, since a failing ASSERT returns from the test at
            // once; a and b free their own surfaces.
            cairo_surface_destroy(plain);
            cairo_surface_destroy(turned);
            ASSERT_EQ(a.width(), b.height());
            for (int y = a.oy; y < a.oy + a.height(); ++y)
                for (int x = a.ox; x < a.ox + a.width(); ++x)
                    ASSERT_EQ(a.at(x, y), b.at(y, x)) << c.blur << " q" << c.quality << " glow " << glow;
        }
    }
}
