/*
 * Checks how SvgSymbol::parse turns SVG text into numbered frames of nodes, where a node is either
 * a drawable layer or a named part with a transform and children. outline() flattens that tree
 * into one string to compare structure, and probe() draws a single layer and reads one pixel to
 * compare place and colour. Layers are shared by pointer between frames, and between symbols
 * parsed with the same LayerPool. Their rasters are cached, and the cache is measured and emptied
 * through static SvgLayer functions.
 */
#include "platform/SvgSymbol.h"
#include "platform/Xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// A file that cannot be opened gives an empty string, with no error raised here.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(VELLORA_FIXTURES_DIR) + "/lib/placeholder/" + name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// "layer", or the part's name with its children in brackets.
std::string outline(const std::vector<platform::SymbolNode>& nodes) {
    std::string s;
    for (const auto& n : nodes) {
        if (!s.empty()) s += " ";
        // A part with no children is its bare name, as centerPoint is; a shirt holding a base with
        // one layer gives shirt[base[layer]].
        s += n.isPart() ? n.name + (n.children.empty() ? "" : "[" + outline(n.children) + "]") : "layer";
    }
    return s;
}

// ARGB of one pixel of a layer drawn with the given matrix into a 64 x 64 surface.
uint32_t probe(platform::SvgLayer& layer, const cairo_matrix_t& m, int x, int y) {
    // A new ARGB32 surface starts fully transparent, so a pixel the layer does not touch reads as
    // 0. Colours are premultiplied by alpha.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    cairo_t* cr = cairo_create(s);
    cairo_set_matrix(cr, &m);
    layer.draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const uint32_t v = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                                   y * cairo_image_surface_get_stride(s))[x];
    cairo_surface_destroy(s);
    return v;
}

} // namespace

// In a list the rightmost transform acts on a point first. With "translate(10,-5) scale(2)" the
// point (1, 1) becomes (2, 2) and then (12, -3), while "scale(2) translate(10 0)" also scales the
// move, to 20. Rotating by 90 about (10, 0) takes (0, 0) to (10, -10), which is that row's
// translation.
TEST(SvgSymbol, TransformAttribute) {
    const struct {
        const char* text;
        platform::Matrix m;
    } cases[] = {
        {"", {}},
        {"translate(10)", {1, 0, 0, 1, 10, 0}},
        {"translate(10,-5) scale(2)", {2, 0, 0, 2, 10, -5}},
        {"scale(2 3)", {2, 0, 0, 3, 0, 0}},
        {"matrix(1 2 3 4 5 6)", {1, 2, 3, 4, 5, 6}},
        {"rotate(90)", {0, 1, -1, 0, 0, 0}},
        {"rotate(90 10 0)", {0, 1, -1, 0, 10, -10}},
        {"scale(2) translate(10 0)", {2, 0, 0, 2, 20, 0}},
        {"skewX(45)", {1, 0, 1, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto m = platform::parseSvgTransform(c.text);
        // A tolerance is needed because the cosine of 90 degrees does not come out as exactly zero
        // in floating point.
        for (auto [got, want] : {std::pair{m.a, c.m.a}, {m.b, c.m.b}, {m.c, c.m.c}, {m.d, c.m.d}, {m.tx, c.m.tx},
                                 {m.ty, c.m.ty}})
            EXPECT_NEAR(got, want, 1e-9) << c.text;
    }
}

TEST(SvgSymbol, PartsFramesAndSharedContent) {
    const auto symbol = platform::SvgSymbol::parse(fixture("figure.svg"));
    ASSERT_EQ(symbol->totalFrames(), 2);
    // Frames count from 1. The positions in this outline are the indexes used below: the shirt is
    // node 2 in both frames, and centerPoint is node 4 in the first.
    EXPECT_EQ(outline(symbol->frame(1)), "layer shorts[layer] shirt[base[layer] stripes[layer]] layer centerPoint");
    EXPECT_EQ(outline(symbol->frame(2)), "layer shorts[layer] shirt[base[layer]] layer ball[layer] centerPoint");
    EXPECT_EQ(symbol->frame(1)[0].layer, symbol->frame(2)[0].layer) << "content outside frames is shared";
    const auto& shirt2 = symbol->frame(2)[2];
    EXPECT_EQ(shirt2.transform.tx, 4);
    EXPECT_EQ(shirt2.transform.ty, -40);
    const auto& center = symbol->frame(1)[4];
    EXPECT_EQ(center.transform.ty, -30);

    const auto spinner = platform::SvgSymbol::parse(fixture("spinner.svg"));
    EXPECT_EQ(spinner->totalFrames(), 4);
    EXPECT_EQ(outline(spinner->frame(3)), "layer layer");
}

// The viewBox starts at (100, 100) and is smaller than the drawing, yet it neither shifts nor
// crops the layers: the rectangle keeps its place at -10, as moved by the group.
TEST(SvgSymbol, LayersKeepTheirOwnOriginAndInheritedStyle) {
    const auto symbol = platform::SvgSymbol::parse(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="5" height="5"
        viewBox="100 100 5 5"><g fill="#ff0000" transform="translate(-10 -10)"><rect x="0" y="0" width="8" height="4"/>
        <g id="part" transform="translate(20 0)"><rect width="4" height="4"/></g></g></svg>)svg");
    const auto& nodes = symbol->frame(1);
    ASSERT_EQ(outline(nodes), "layer part[layer]");
    auto& wrapperLayer = *nodes[0].layer;
    EXPECT_EQ(wrapperLayer.inkRect(), (platform::Rectangle{-10, -10, 8, 4}));
    // The group's -10 and the part's own 20 add up to 10.
    EXPECT_EQ(nodes[1].transform.tx, 10) << "the unnamed wrapper's move is folded into the part";
    auto& partLayer = *nodes[1].children[0].layer;
    EXPECT_EQ(partLayer.inkRect(), (platform::Rectangle{0, 0, 4, 4})) << "the part draws in its own space";

    // Drawn at scale 2 with the origin at (20, 20): red from (0, 0) to (16, 8), inherited fill kept.
    const cairo_matrix_t m{2, 0, 0, 2, 20, 20};
    EXPECT_EQ(probe(wrapperLayer, m, 1, 1), 0xFFFF0000u);
    EXPECT_EQ(probe(wrapperLayer, m, 15, 7), 0xFFFF0000u);
    EXPECT_EQ(probe(wrapperLayer, m, 17, 4), 0u);
    EXPECT_EQ(probe(wrapperLayer, m, 4, 9), 0u);
    // probe() applies just the given matrix, not the part's transform. Pixel 27 lies at (27 - 20)
    // / 2 = 3.5, inside the 4-wide square.
    EXPECT_EQ(probe(partLayer, m, 27, 27), 0xFFFF0000u);
    EXPECT_TRUE(partLayer.hits(3.5, 0.5));
    EXPECT_FALSE(partLayer.hits(4.5, 0.5));
}

TEST(SvgSymbol, DroppedRastersAreMadeAgainWithTheSamePixels) {
    platform::SvgLayer layer(R"svg(<svg xmlns="http://www.w3.org/2000/svg"><circle cx="8" cy="8" r="6"
        fill="#0000ff"/></svg>)svg");
    // Emptied first, so that the byte count taken below covers just this layer's two rasters.
    platform::SvgLayer::dropCachedRasters();
    const cairo_matrix_t big{3, 0, 0, 3, 0.5, 0}, small{1, 0, 0, 1, 0, 0};
    // At scale 3 the circle's right edge falls at 14 * 3 + 0.5 = 42.5, halfway through pixel 42.
    // That blended pixel would show a small change in placement or smoothing that the solid centre
    // would hide.
    const uint32_t edge = probe(layer, big, 42, 24), inside = probe(layer, small, 8, 8);
    const std::size_t held = platform::SvgLayer::cachedRasterBytes();
    // The circle is 12 units across, so 36 pixels at scale 3, at 4 bytes each. This is a lower
    // bound for the larger raster alone.
    EXPECT_GE(held, std::size_t(36 * 36 * 4)) << "both scales are cached";
    platform::SvgLayer::dropCachedRasters();
    EXPECT_EQ(platform::SvgLayer::cachedRasterBytes(), 0u);
    EXPECT_EQ(probe(layer, big, 42, 24), edge);
    EXPECT_EQ(probe(layer, small, 8, 8), inside);
    EXPECT_EQ(inside, 0xFF0000FFu);
    EXPECT_EQ(platform::SvgLayer::cachedRasterBytes(), held);
    EXPECT_TRUE(layer.hits(8, 8));
}

TEST(SvgSymbol, ReferencedElementsTravelWithTheLayer) {
    const auto symbol = platform::SvgSymbol::parse(fixture("icon_close.svg"));
    const auto& nodes = symbol->frame(1);
    ASSERT_EQ(outline(nodes), "holder[layer]");
    auto& layer = *nodes[0].children[0].layer;
    EXPECT_EQ(layer.inkRect(), (platform::Rectangle{-6, -6, 12, 12})) << "the <use> copy is drawn too";
    // Moves the layer's origin to the middle of the probe surface, as its ink reaches from -6 to 6
    // on both axes.
    const cairo_matrix_t m{1, 0, 0, 1, 32, 32};
    EXPECT_EQ(probe(layer, m, 32 + 4, 32), 0xFF404040u) << "gradient from <defs>";
    EXPECT_EQ(probe(layer, m, 32, 32 + 4), 0xFF404040u) << "rotated copy through <use>";
}

TEST(SvgSymbol, BadDocuments) {
    // Unfinished markup fails as XML, while the next text is well formed but has the wrong root
    // element.
    EXPECT_THROW(platform::SvgSymbol::parse("<svg"), platform::XmlError);
    EXPECT_THROW(platform::SvgSymbol::parse("<html/>"), std::runtime_error);
}

TEST(SvgSymbol, SymbolsOfOneLibraryShareTheirCommonPieces) {
    const std::string shadow = R"(<ellipse cx="0" cy="0" rx="12" ry="5" fill="#000" opacity="0.4"/>)";
    const auto text = [&](const char* body) {
        return R"(<svg xmlns="http://www.w3.org/2000/svg"><g id="frame1">)" + shadow + R"(<g id="shirt">)" + body +
               R"(</g></g><g id="frame2">)" + shadow + "</g></svg>";
    };
    platform::SvgSymbol::LayerPool pool;
    const auto a = platform::SvgSymbol::parse(text(R"(<rect width="4" height="4" fill="red"/>)"), &pool);
    const auto b = platform::SvgSymbol::parse(text(R"(<circle r="3" fill="blue"/>)"), &pool);
    ASSERT_EQ(outline(a->frame(1)), "layer shirt[layer]");
    EXPECT_EQ(a->frame(1)[0].layer, b->frame(1)[0].layer);
    EXPECT_EQ(a->frame(1)[0].layer, a->frame(2)[0].layer);
    EXPECT_NE(a->frame(1)[1].children[0].layer, b->frame(1)[1].children[0].layer);
    // Six pieces were parsed, the ellipse four times and each body once, and they share three
    // entries.
    EXPECT_EQ(pool.size(), 3u);
    // Read on first use: the shared piece still measures and draws as its own.
    EXPECT_NEAR(b->frame(1)[0].layer->inkRect().width, 24, 1);
    // The ellipse is black, so its colour channels are zero even where it is drawn; the shift
    // leaves the alpha, which tells.
    EXPECT_NE(probe(*b->frame(1)[0].layer, {1, 0, 0, 1, 32, 32}, 32, 32) >> 24, 0u);
}
