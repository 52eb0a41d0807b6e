#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/Filters.h"
#include "platform/Renderer.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/SvgLayer.h"
#include "platform/SymbolLayer.h"
#include "platform/RenderContext.h"
#include "support/Box.h"
#include "support/FreshFrame.h"
#include "support/ImageMatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using namespace platform;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

std::shared_ptr<Shape> rect(Rectangle r, uint32_t rgb, double alpha = 1) {
    auto s = Shape::create();
    s->graphics().beginFill(rgb, alpha);
    s->graphics().drawRect(r.x, r.y, r.width, r.height);
    s->graphics().endFill();
    return s;
}

struct Render : ::testing::Test {
    std::shared_ptr<Application> app = Application::create({.width = 120, .height = 80, .backend = BackendKind::Headless});
    Stage& stage = app->stage();
};

// A box that counts the times its content is drawn (never kept as a raster).
struct CountedBox : testing_support::Box {
    int draws = 0;
    void renderContent(RenderContext& ctx) override {
        ++draws;
        Box::renderContent(ctx);
    }
};

Image renderAlone(DisplayObject& o, int w, int h, const Matrix& m = {}, bool smoothing = false) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    renderDisplayObject(cr, o, m, smoothing);
    cairo_destroy(cr);
    Image img = Image::fromSurface(s);
    cairo_surface_destroy(s);
    return img;
}

} // namespace

TEST_F(Render, OnlyChangedAreasAreRedrawnAndAnIdleFrameDrawsNothing) {
    auto a = rect({0, 0, 10, 10}, 0xFF0000);
    auto b = rect({0, 0, 10, 10}, 0x0000FF);
    b->setX(80);
    stage.addChild(a);
    stage.addChild(b);
    Image first = app->renderFrame();
    EXPECT_EQ(pixelAt(first, 5, 5), kRed);
    EXPECT_EQ(pixelAt(first, 85, 5), kBlue);
    EXPECT_TRUE(app->renderer().render().empty());
    a->setX(30);
    const auto damage = app->renderer().render();
    ASSERT_FALSE(damage.empty());
    for (const PixelRect& r : damage) EXPECT_LT(r.x + r.width, 80) << "the blue square was not touched";
    Image moved = Image::fromSurface(app->renderer().backBuffer());
    EXPECT_EQ(pixelAt(moved, 5, 5), kWhite);
    EXPECT_EQ(pixelAt(moved, 35, 5), kRed);
    stage.removeChild(b);
    EXPECT_EQ(pixelAt(app->renderFrame(), 85, 5), kWhite);
}

TEST_F(Render, ChildMovesWithItsParentAndHiddenObjectsVanish) {
    auto parent = Sprite::create();
    auto child = rect({0, 0, 10, 10}, 0xFF0000);
    parent->addChild(child);
    stage.addChild(parent);
    app->renderFrame();
    parent->setX(50);
    Image img = app->renderFrame();
    EXPECT_EQ(pixelAt(img, 5, 5), kWhite);
    EXPECT_EQ(pixelAt(img, 55, 5), kRed);
    child->setX(20); // the child's recorded area moved with its parent
    img = app->renderFrame();
    EXPECT_EQ(pixelAt(img, 55, 5), kWhite);
    EXPECT_EQ(pixelAt(img, 75, 5), kRed);
    parent->setVisible(false);
    EXPECT_EQ(countPixels(app->renderFrame(), kRed), 0);
}

TEST_F(Render, AChangeUnderAHiddenParentDrawsNothingUntilTheParentShows) {
    auto parent = Sprite::create();
    auto child = rect({0, 0, 10, 10}, 0xFF0000);
    parent->addChild(child);
    stage.addChild(parent);
    app->renderFrame();
    parent->setVisible(false);
    EXPECT_EQ(countPixels(app->renderFrame(), kRed), 0);
    child->setX(40); // a hidden spinner's frames
    child->setAlpha(0.5);
    EXPECT_TRUE(app->renderer().render().empty());
    child->setAlpha(1);
    parent->setVisible(true);
    const Image shown = app->renderFrame();
    EXPECT_EQ(pixelAt(shown, 5, 5), kWhite);
    EXPECT_EQ(pixelAt(shown, 45, 5), kRed);
    child->setX(60); // visible again: its moves are drawn
    const Image moved = app->renderFrame();
    EXPECT_EQ(pixelAt(moved, 45, 5), kWhite);
    EXPECT_EQ(pixelAt(moved, 65, 5), kRed);
}

TEST_F(Render, AlphaMaskAndColourTransform) {
    auto half = rect({0, 0, 20, 20}, 0x000000);
    half->setAlpha(0.5);
    stage.addChild(half);

    auto masked = Sprite::create();
    masked->addChild(rect({40, 0, 40, 40}, 0x0000FF));
    auto m = rect({50, 10, 10, 10}, 0x00FF00, 0.3); // colour of the mask does not show
    masked->addChild(m);
    masked->setMask(m);
    stage.addChild(masked);

    auto tinted = rect({90, 0, 20, 20}, 0x00FF00, 0.5);
    ColorTransform ct;
    ct.setColor(0xFF0000);
    tinted->setColorTransform(ct);
    tinted->setAlpha(0.5);
    stage.addChild(tinted);

    Image img = app->renderFrame();
    EXPECT_TRUE(colorMatches(pixelAt(img, 10, 10), 0xFF808080, 2)) << std::hex << pixelAt(img, 10, 10);
    EXPECT_EQ(colorBounds(img, kBlue, 0).x, 50);
    EXPECT_EQ(colorBounds(img, kBlue, 0).width, 10);
    EXPECT_EQ(countPixels(img, 0xFF00FF00, 10), 0);
    // Tint keeps the fill's alpha (0.5) and multiplies with the object's alpha (0.5).
    EXPECT_TRUE(colorMatches(pixelAt(img, 100, 10), 0xFFFFBFBF, 2)) << std::hex << pixelAt(img, 100, 10);
}

TEST_F(Render, GlowDrawsAroundTheObjectAndIsRemovedAgain) {
    auto s = rect({40, 30, 20, 20}, 0x0000FF);
    stage.addChild(s);
    s->setFilters({std::make_shared<GlowFilter>(0xFF0000, 1, 8, 8, 2)});
    Image img = app->renderFrame();
    EXPECT_EQ(pixelAt(img, 50, 40), kBlue);
    const uint32_t near = pixelAt(img, 38, 40);
    EXPECT_GT((near >> 16) & 255, (near >> 8) & 255) << std::hex << near; // reddish halo
    s->setFilters({});
    EXPECT_EQ(pixelAt(app->renderFrame(), 38, 40), kWhite);
}

// A glowing object keeps its filtered image while it only moves: after moves it must look exactly as one drawn at
// its last place; the same filters again change nothing, other settings show at once.
TEST_F(Render, AMovedGlowLooksAsIfDrawnThereAndNewSettingsShow) {
    const auto glow = [](uint32_t colour) { return std::make_shared<GlowFilter>(colour, 1, 8, 8, 2); };
    auto moved = rect({0, 0, 20, 20}, 0x0000FF);
    moved->setFilters({glow(0xFF0000)});
    stage.addChild(moved);
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{10.5, 12}, {33.5, 40}, {60.25, 30}}) {
        moved->setX(x);
        moved->setY(y);
        app->renderFrame();
    }
    const Image afterMoves = app->renderFrame();
    stage.removeChild(moved);
    auto fresh = rect({0, 0, 20, 20}, 0x0000FF);
    fresh->setX(60.25);
    fresh->setY(30);
    fresh->setFilters({glow(0xFF0000)});
    stage.addChild(fresh);
    EXPECT_EQ(app->renderFrame().pixels, afterMoves.pixels);

    fresh->setFilters({glow(0xFF0000)});
    EXPECT_EQ(app->renderFrame().pixels, afterMoves.pixels);
    fresh->setFilters({glow(0x00FF00)});
    const uint32_t halo = pixelAt(app->renderFrame(), 58, 40);
    EXPECT_GT((halo >> 8) & 255, (halo >> 16) & 255) << std::hex << halo; // greenish now
}

// A picture drawn off the stage in bands of rows equals one drawn whole: a glowing object outside a band whose glow
// reaches into it is drawn there.
TEST_F(Render, APictureDrawnInBandsShowsEveryGlowThatReachesIntoABand) {
    auto root = Sprite::create();
    for (const double y : {4.0, 31.0, 62.0}) {
        auto s = rect({0, 0, 20, 14}, 0x0000FF);
        s->setX(10 + y);
        s->setY(y);
        s->setFilters({std::make_shared<GlowFilter>(0xFF0000, 1, 12, 12, 2)});
        root->addChild(s);
    }
    const Matrix m{1.5, 0, 0, 1.5, 0, 0};
    BitmapData whole(160, 120, false, 0xFFFFFFFF), banded(160, 120, false, 0xFFFFFFFF);
    whole.draw(*root, m);
    for (const auto& [top, bottom] : std::vector<std::pair<int, int>>{{0, 37}, {37, 44}, {44, 85}, {85, 120}}) {
        const Rectangle band{0, double(top), 160, double(bottom - top)};
        banded.draw(*root, m, nullptr, "normal", &band);
    }
    // The band (37, 44) holds no object: only the glows of the first two reach into it.
    bool glowInThinBand = false;
    for (int y = 37; y < 44; ++y)
        for (int x = 0; x < 160; ++x) glowInThinBand |= whole.getPixel32(x, y) != 0xFFFFFFFF;
    ASSERT_TRUE(glowInThinBand);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_EQ(banded.getPixel32(x, y), whole.getPixel32(x, y)) << x << ", " << y;
}

TEST_F(Render, SubtreeRenderIgnoresTheObjectsOwnTransformAndEffects) {
    auto root = Sprite::create();
    root->setX(500);
    root->setScaleX(3);
    root->setAlpha(0.2);
    root->setVisible(false);
    root->setColorTransform([] { ColorTransform c; c.setColor(0x00FF00); return c; }());
    auto child = rect({0, 0, 10, 10}, 0xFF0000);
    child->setX(5);
    root->addChild(child);
    auto hidden = rect({0, 0, 5, 5}, 0x0000FF);
    hidden->setVisible(false);
    root->addChild(hidden);
    Image img = renderAlone(*root, 40, 40, Matrix{2, 0, 0, 2, 0, 0});
    EXPECT_EQ(colorBounds(img, kRed), (Rectangle{10, 0, 20, 20}));
    EXPECT_EQ(countPixels(img, kBlue), 0);
}

TEST_F(Render, BitmapShowsItsDataScaledAndFollowsVersionChanges) {
    auto data = std::make_shared<BitmapData>(40, 20, false, 0xFF00FF00);
    data->fillRect({0, 0, 20, 20}, 0xFFFF0000);
    auto bmp = Bitmap::create(data, "auto", true);
    bmp->setScaleX(0.5);
    bmp->setScaleY(0.5);
    stage.addChild(bmp);
    for (int frame = 0; frame < 3; ++frame) { // direct, then resampled once, then from the kept copy
        bmp->setX(frame);
        Image img = app->renderFrame();
        EXPECT_EQ(pixelAt(img, frame + 3, 5), kRed) << frame;
        EXPECT_EQ(pixelAt(img, frame + 17, 5), 0xFF00FF00) << frame;
        EXPECT_EQ(pixelAt(img, frame + 25, 5), kWhite) << frame;
    }
    // Bitmaps made and freed around the shown one leave the frame's walk over every bitmap.
    std::vector<std::shared_ptr<Bitmap>> around;
    for (int i = 0; i < 3; ++i) around.push_back(Bitmap::create(data));
    around.erase(around.begin());
    around.pop_back();
    data->fillRect({0, 0, 40, 20}, 0xFF0000FF);
    EXPECT_EQ(pixelAt(app->renderFrame(), 5, 5), kBlue);
    EXPECT_EQ(bmp->width(), 20);
    around.clear();
    data->fillRect({0, 0, 40, 20}, 0xFFFF0000);
    EXPECT_EQ(pixelAt(app->renderFrame(), 5, 5), kRed);
}

TEST_F(Render, BitmapsSharingMipLevelsDrawAsABitmapOfItsOwnAndFollowChanges) {
    auto data = std::make_shared<BitmapData>(64, 64, false, 0xFF00FF00);
    data->fillRect({0, 0, 32, 64}, 0xFFFF0000);
    data->fillRect({8, 8, 16, 16}, 0xFF0000FF);
    const auto shown = [&](bool shares, double x) {
        auto b = Bitmap::create(data, "auto", true);
        b->setSharesMipLevels(shares);
        b->setScaleX(0.25);
        b->setScaleY(0.25);
        b->setX(x);
        stage.addChild(b);
        return b;
    };
    const auto sameAs = [](const Image& img, int x, int from) {
        for (int dy = 0; dy < 16; ++dy)
            for (int dx = 0; dx < 16; ++dx)
                if (pixelAt(img, x + dx, dy) != pixelAt(img, from + dx, dy)) return false;
        return true;
    };
    shown(false, 0);
    shown(true, 20);
    auto second = shown(true, 40);
    Image img = app->renderFrame();
    EXPECT_TRUE(sameAs(img, 20, 0));
    EXPECT_TRUE(sameAs(img, 40, 0));
    data->fillRect({0, 0, 64, 64}, 0xFF0000FF);
    stage.removeChild(second);
    shown(true, 60); // a new bitmap never draws from the levels of the old pixels
    img = app->renderFrame();
    for (int x : {5, 25, 65}) EXPECT_EQ(pixelAt(img, x, 5), kBlue) << x;
}

// Levels are made down to the smallest one drawn from so far: levels shared by a bitmap drawn large are added to
// when another draws the data smaller, and draw as levels of its own would.
TEST_F(Render, SharedMipLevelsAreAddedToForASmallerScale) {
    auto data = std::make_shared<BitmapData>(128, 64, false, 0xFF00FF00);
    data->fillRect({0, 0, 40, 64}, 0xFFFF0000);
    data->fillRect({50, 10, 30, 30}, 0xFF0000FF);
    for (const double scale : {0.4, 0.1, 0.3}) { // one level, then three, then the first of them again
        stage.removeChildren();
        for (const bool shares : {false, true}) {
            auto b = Bitmap::create(data, "auto", true);
            b->setSharesMipLevels(shares);
            b->setScaleX(scale);
            b->setScaleY(scale);
            b->setY(shares ? 40 : 0);
            stage.addChild(b);
        }
        const Image img = app->renderFrame();
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 52; ++x)
                ASSERT_EQ(pixelAt(img, x, y + 40), pixelAt(img, x, y)) << scale << " at " << x << "," << y;
    }
}

// Full-size pixels drawn from smaller levels can be let go: the shared levels stay and draw as before, and a draw
// at full size makes the pixels again, which can be let go again.
TEST_F(Render, SharedLevelsOutliveTheReleaseOfTheFullSize) {
    int paints = 0;
    const auto paint = [&paints](BitmapData& b) {
        ++paints;
        b.fillRect({0, 0, 40, 64}, 0xFFFF0000);
        b.fillRect({50, 10, 30, 30}, 0xFF0000FF);
    };
    auto data = BitmapData::remakeable(128, 64, false, 0xFF00FF00, paint);
    const auto reference = std::make_shared<BitmapData>(128, 64, false, 0xFF00FF00);
    paint(*reference);
    const auto drawn = [&](const std::shared_ptr<BitmapData>& d, double scale) {
        auto b = Bitmap::create(d, "auto", true);
        b->setSharesMipLevels(true);
        return renderAlone(*b, 128, 64, Matrix{scale, 0, 0, scale, 0, 0}, true);
    };
    const auto same = [](const Image& a, const Image& b) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x)
                if (pixelAt(a, x, y) != pixelAt(b, x, y)) return false;
        return true;
    };
    EXPECT_FALSE(Bitmap::releaseFullSize(*data)); // no level yet
    const Image small = drawn(data, 0.3);
    paints = 0;
    ASSERT_TRUE(Bitmap::releaseFullSize(*data));
    EXPECT_FALSE(data->pixelsMade());
    EXPECT_TRUE(same(drawn(data, 0.3), small));
    EXPECT_TRUE(same(drawn(data, 0.2), drawn(reference, 0.2))); // a smaller level, made from the kept one
    EXPECT_EQ(paints, 0);
    EXPECT_FALSE(Bitmap::drawnAtFullSize(*data));
    EXPECT_TRUE(same(drawn(data, 0.8), drawn(reference, 0.8)));
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(Bitmap::drawnAtFullSize(*data));
    // Drawn at full size, let go all the same: the levels still stand for it, and the note of that draw stays.
    ASSERT_TRUE(Bitmap::releaseFullSize(*data));
    EXPECT_TRUE(same(drawn(data, 0.3), small));
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(Bitmap::drawnAtFullSize(*data));
    // Levels a bitmap of its own made are not shared: nothing stands for the pixels.
    auto own = BitmapData::remakeable(128, 64, false, 0xFF00FF00, paint);
    renderAlone(*Bitmap::create(own, "auto", true), 128, 64, Matrix{0.3, 0, 0, 0.3, 0, 0}, true);
    EXPECT_FALSE(Bitmap::releaseFullSize(*own));
}

TEST_F(Render, SceneMatchesGolden) {
    auto frame = Sprite::create();
    frame->graphics().lineStyle(2, 0x1E5AA8);
    frame->graphics().beginFill(0xF2C14E);
    frame->graphics().drawRoundRect(10, 10, 100, 60, 20);
    frame->graphics().endFill();
    auto dot = Shape::create();
    dot->graphics().beginFill(0xC0392B, 0.8);
    dot->graphics().drawCircle(0, 0, 14);
    dot->setX(60);
    dot->setY(40);
    frame->addChild(dot);
    frame->setRotation(5);
    stage.addChild(frame);
    testing_support::expectImageMatches(app->renderFrame(), "tests/golden/render_scene.png");
}

TEST_F(Render, VectorContentIsRasterisedOncePerContentAndScale) {
    struct Counting : testing_support::Box {
        int draws = 0;
        bool contentCacheable() const override { return true; }
        void renderContent(RenderContext& ctx) override {
            ++draws;
            Box::renderContent(ctx);
        }
    };
    auto box = std::shared_ptr<Counting>(new Counting());
    box->setRect({0, 0, 10, 10});
    box->setArgb(0xFFFF0000);
    stage.addChild(box);
    app->renderFrame();
    box->setX(40); // a pure move reuses the raster
    Image moved = app->renderFrame();
    EXPECT_EQ(box->draws, 1);
    EXPECT_EQ(colorBounds(moved, kRed), (Rectangle{40, 0, 10, 10}));
    box->setArgb(0xFF0000FF);
    app->renderFrame();
    box->setScaleX(2);
    Image scaled = app->renderFrame();
    EXPECT_EQ(box->draws, 3);
    EXPECT_EQ(colorBounds(scaled, kBlue), (Rectangle{40, 0, 20, 10}));
}

// A long list behind a mask, scrolled by fractions and with rows changing on the way: every frame drawn from the
// damage alone equals the whole stage drawn afresh.
TEST_F(Render, ScrolledMaskedListEqualsAFreshDrawingEveryFrame) {
    auto view = Sprite::create();
    auto clip = rect({0, 3, 90, 60}, 0x000000);
    auto list = Sprite::create();
    std::vector<std::shared_ptr<Shape>> rows;
    for (int i = 0; i < 300; ++i) {
        auto row = rect({0, 0, 90, 9}, i % 2 ? 0xFF0000 : 0x0000FF);
        row->setY(i * 10);
        list->addChild(row);
        rows.push_back(row);
    }
    view->addChild(clip);
    view->addChild(list);
    view->setMask(clip);
    view->setX(10.5);
    stage.addChild(view);
    app->renderFrame();
    for (int step = 0; step < 12; ++step) {
        list->setY(list->y() - 37.25);
        rows[size_t(8 + step * 4)]->setVisible(step % 2 == 0);
        if (step == 5) list->removeChild(rows[20]);
        const Image incremental = app->renderFrame();
        stage.addDamage({0, 0, 120, 80});
        const Image fresh = app->renderFrame();
        ASSERT_EQ(incremental.pixels, fresh.pixels) << "step " << step;
    }
}

// Rows wholly outside a mask are not measured while they cannot show; each change that can bring them into view
// must measure them again. Every frame equals the one drawn after the view is taken off and put back.
TEST_F(Render, RowsOutsideTheMaskShowWhenAChangeBringsThemIn) {
    auto view = Sprite::create();
    auto clip = rect({0, 3, 90, 40}, 0x000000);
    auto list = Sprite::create();
    std::vector<std::shared_ptr<Shape>> rows;
    for (int i = 0; i < 200; ++i) {
        auto row = rect({0, 0, 90, 9}, i % 2 ? 0xFF0000 : 0x0000FF);
        row->setY(i * 10);
        list->addChild(row);
        rows.push_back(row);
    }
    view->addChild(clip);
    view->addChild(list);
    view->setMask(clip);
    stage.addChild(view);
    app->renderFrame();
    auto redraw = [](Shape& s, Rectangle r, uint32_t rgb) {
        s.graphics().clear();
        s.graphics().beginFill(rgb);
        s.graphics().drawRect(r.x, r.y, r.width, r.height);
        s.graphics().endFill();
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"scroll", [&] { list->setY(-37.25); }},
        {"a hidden row changes", [&] { redraw(*rows[100], {0, 0, 90, 25}, 0x00FF00); }},
        {"a hidden row moves up", [&] { rows[120]->setY(45); }},
        {"scroll to the changed row", [&] { list->setY(-990.5); }},
        {"the mask grows", [&] { redraw(*clip, {0, 3, 90, 70}, 0x000000); }},
        {"the mask moves", [&] { clip->setY(-2.5); }},
        {"the view moves", [&] { view->setX(7.25); }},
        {"the list is hidden and shown", [&] { list->setVisible(false); }},
        {"", [&] { list->setVisible(true); list->setY(-400); }},
        {"the mask leaves the view", [&] { view->removeChild(clip); }},
    };
    for (const auto& [name, change] : steps) {
        change();
        const Image incremental = app->renderFrame();
        stage.removeChild(view);
        stage.addChild(view);
        const Image fresh = app->renderFrame();
        ASSERT_EQ(incremental.pixels, fresh.pixels) << name;
    }
}

// A filtered container keeps its filtered image until something in it changes: taking a child out is a change.
TEST_F(Render, RemovingAChildFromAFilteredContainerRedrawsIt) {
    auto group = Sprite::create();
    auto left = rect({10, 10, 20, 20}, 0x0000FF);
    auto right = rect({60, 10, 20, 20}, 0xFF0000);
    group->addChild(left);
    group->addChild(right);
    group->setFilters({std::make_shared<GlowFilter>(0x00FF00, 1, 4, 4, 2)});
    stage.addChild(group);
    EXPECT_EQ(pixelAt(app->renderFrame(), 70, 20), kRed);
    group->removeChild(right);
    const Image after = app->renderFrame();
    EXPECT_EQ(pixelAt(after, 70, 20), kWhite);
    EXPECT_EQ(pixelAt(after, 20, 20), kBlue);
}

// Made ahead for a one-off render, the rasters leave the cache as it was; kept (each save's thumbnail), they are
// cached as a render in place caches them, and a render after finds them there.
TEST_F(Render, SymbolRastersMadeAheadGiveTheSamePixelsAndStayCachedOnlyWhenKept) {
    const auto layer = [](const char* body) {
        return std::make_shared<SvgLayer>(std::string(R"(<svg xmlns="http://www.w3.org/2000/svg">)") + body + "</svg>");
    };
    const std::shared_ptr<SvgLayer> layers[] = {
        layer(R"(<circle cx="6" cy="6" r="5" fill="#c03" stroke="#000" stroke-width="1.5"/>)"),
        layer(R"(<path d="M0 0 L14 3 Q7 12 2 9 Z" fill="#3a6" opacity="0.7"/>)"),
        layer(R"(<rect x="1" y="1" width="9" height="4" rx="1" fill="none" stroke="#00f"/>)"),
    };
    // Plain, colour-transformed, glowing and masked groups; scales, fractional places and repeated draws.
    auto scene = Sprite::create();
    auto tinted = Sprite::create(), glowing = Sprite::create(), masked = Sprite::create();
    ColorTransform ct;
    ct.setColor(0x2040FF);
    tinted->setColorTransform(ct);
    glowing->setFilters({std::make_shared<GlowFilter>(0xFFCC00, 1, 4, 4)});
    const auto cover = rect({0, 0, 30, 20}, 0);
    masked->addChild(cover);
    masked->setMask(cover);
    for (const auto& group : {scene, tinted, glowing, masked}) {
        for (int i = 0; i < 12; ++i) {
            auto symbol = SymbolLayer::create(layers[i % 3]);
            symbol->setX(i % 6 * 9.37 + (i == 7 ? 0 : i * 0.13));
            symbol->setY(i / 6 * 11.61);
            symbol->setScaleX(1 + i % 3 * 0.25);
            symbol->setScaleY(1 + i % 3 * 0.25);
            group->addChild(symbol);
        }
        if (group != scene) scene->addChild(group);
    }
    tinted->setY(30);
    glowing->setX(60);
    masked->setX(60);
    masked->setY(30);
    const Matrix large{3.7, 0, 0, 3.7, 0.4, 0.7};

    SvgLayer::dropCachedRasters();
    const Image inPlace = renderAlone(*scene, 480, 260, large);
    const std::size_t kept = SvgLayer::cachedRasterBytes();
    ASSERT_GT(kept, 0u);
    const Image small = renderAlone(*scene, 120, 70); // the screen's rasters at scale 1 join the cache
    const std::size_t screen = SvgLayer::cachedRasterBytes();
    Image ahead;
    {
        const SvgLayer::RastersAhead scope;
        ahead = renderAlone(*scene, 480, 260, large);
    }
    ASSERT_EQ(ahead.pixels.size(), inPlace.pixels.size());
    EXPECT_TRUE(ahead.pixels == inPlace.pixels);
    EXPECT_EQ(SvgLayer::cachedRasterBytes(), screen);
    EXPECT_TRUE(renderAlone(*scene, 120, 70).pixels == small.pixels);

    SvgLayer::dropCachedRasters();
    {
        const SvgLayer::RastersAhead scope(SvgLayer::Rasters::Kept);
        ahead = renderAlone(*scene, 480, 260, large);
        EXPECT_EQ(SvgLayer::cachedRasterBytes(), kept);
        EXPECT_TRUE(renderAlone(*scene, 480, 260, large).pixels == inPlace.pixels) << "drawn from the cache";
        EXPECT_EQ(SvgLayer::cachedRasterBytes(), kept);
    }
    EXPECT_TRUE(ahead.pixels == inPlace.pixels);
}

// Rasters listed for a kept render and made on workers before it begins (a thumbnail's, while a drill is shown) are
// taken by that render where it draws the same layer at the same matrix and offset, and made again where it does
// not: the picture is the one drawn in place, also when symbols moved, turned, and one went with its layer while
// another layer came meanwhile.
TEST_F(Render, AKeptRenderTakesTheRastersListedBeforeItAndDrawsThePictureInPlace) {
    const auto layer = [](const std::string& body) {
        return std::make_shared<SvgLayer>(R"(<svg xmlns="http://www.w3.org/2000/svg">)" + body + "</svg>");
    };
    const Matrix m{2.6, 0, 0, 2.6, 0.3, 0.45};
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed after the listing" : "unchanged");
        const std::shared_ptr<SvgLayer> shared[] = {
            layer(R"(<circle cx="6" cy="6" r="5" fill="#c03" stroke="#000" stroke-width="1.5"/>)"),
            layer(R"(<path d="M0 0 L14 3 Q7 12 2 9 Z" fill="#3a6" opacity="0.7"/>)"),
        };
        auto scene = Sprite::create();
        std::vector<std::shared_ptr<SymbolLayer>> symbols;
        // Enough rasters that workers make them.
        for (int i = 0; i < 40; ++i) {
            symbols.push_back(SymbolLayer::create(shared[i % 2]));
            symbols.back()->setX(i % 8 * 7.37 + i * 0.11);
            symbols.back()->setY(i / 8 * 8.2 + i * 0.07);
            scene->addChild(symbols.back());
        }
        auto gone = SymbolLayer::create(layer(R"(<rect x="1" y="1" width="9" height="6" fill="#00f"/>)"));
        gone->setX(20.4);
        gone->setY(30.3);
        scene->addChild(gone);

        SvgLayer::dropCachedRasters();
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 160, 120);
        cairo_t* cr = cairo_create(s);
        SvgLayer::Batch before(SvgLayer::Rasters::Kept);
        planDisplayObject(cr, *scene, m, false, before);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        ASSERT_GT(before.size(), 20u);
        before.startQuietly();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!before.ready(0, before.size(), false) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(before.ready(0, before.size(), false));
        if (changed) {
            symbols[1]->setX(symbols[1]->x() + 0.3);
            symbols[2]->setRotation(20);
            symbols[3]->setScaleY(1.3);
            // The freed layer's place may well be reused by the next one made.
            scene->removeChild(gone);
            gone.reset();
            auto came = SymbolLayer::create(layer(R"(<ellipse cx="6" cy="4" rx="6" ry="4" fill="#fa0"/>)"));
            came->setX(20.4);
            came->setY(30.3);
            scene->addChild(came);
        }
        Image ahead;
        {
            const SvgLayer::Batch::Adopt adopt(before);
            const SvgLayer::RastersAhead kept(SvgLayer::Rasters::Kept);
            ahead = renderAlone(*scene, 160, 120, m);
        }
        const std::size_t cached = SvgLayer::cachedRasterBytes();
        SvgLayer::dropCachedRasters();
        const Image inPlace = renderAlone(*scene, 160, 120, m);
        EXPECT_EQ(cached, SvgLayer::cachedRasterBytes()) << "what it took is cached as its own";
        ASSERT_EQ(ahead.pixels.size(), inPlace.pixels.size());
        EXPECT_TRUE(ahead.pixels == inPlace.pixels);
    }
}

// A large image a group is drawn into (for its glow, shown or switched off) is made ahead by the batch, as are the
// group's rasters, and the large ones are freed on the batch's worker after use: drawn from the batch once all is
// made, the picture is the one drawn in place.
TEST_F(Render, AGroupDrawnIntoAnImageMadeAheadGivesThePictureDrawnInPlace) {
    const auto layer = std::make_shared<SvgLayer>(
        R"(<svg xmlns="http://www.w3.org/2000/svg"><circle cx="40" cy="30" r="27" fill="#c03" opacity="0.8"/>)"
        R"(<rect x="5" y="5" width="70" height="50" fill="none" stroke="#00f" stroke-width="3"/></svg>)");
    const struct {
        const char* name;
        double glowAlpha;
    } cases[] = {{"switched-off glow", 0}, {"shown glow", 1}};
    // The group some 760 x 570 pixels: its image and its raster more than a megabyte each.
    const Matrix large{9.5, 0, 0, 9.5, 0.4, 0.7};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = Sprite::create(), group = Sprite::create();
        group->setFilters({std::make_shared<GlowFilter>(0xFFCC00, c.glowAlpha, 4, 4)});
        group->addChild(rect({0, 0, 80, 60}, 0x3366AA, 0.5));
        group->addChild(SymbolLayer::create(layer));
        group->setX(3.3);
        group->setY(2.6);
        scene->addChild(group);
        SvgLayer::dropCachedRasters();
        const Image inPlace = renderAlone(*scene, 820, 640, large);
        SvgLayer::dropCachedRasters();

        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 820, 640);
        cairo_t* cr = cairo_create(s);
        {
            SvgLayer::Batch batch;
            planDisplayObject(cr, *scene, large, false, batch);
            ASSERT_EQ(batch.size(), 2u) << "the group's image and its symbol's raster";
            batch.startQuietly();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!batch.ready(0, batch.size(), false) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_TRUE(batch.ready(0, batch.size(), false));
            const SvgLayer::Batch::Use use(batch);
            renderDisplayObject(cr, *scene, large, false);
        }
        cairo_destroy(cr);
        const Image ahead = Image::fromSurface(s);
        cairo_surface_destroy(s);
        ASSERT_EQ(ahead.pixels.size(), inPlace.pixels.size());
        EXPECT_TRUE(ahead.pixels == inPlace.pixels);
    }
}

// A mask that is one filled rectangle on whole pixels is drawn as a clip; every mask must draw exactly as the same
// coverage given through a child shape (which always takes the masking pass), whatever the group's alpha, tint
// and placement. Masks that are not such a rectangle must not be taken for one.
TEST_F(Render, ARectangularMaskOnWholePixelsDrawsAsTheSameMaskThroughAChild) {
    using Draw = std::function<void(Graphics&)>;
    const auto fill = [](double alpha, Draw path) {
        return [=](Graphics& g) {
            g.beginFill(0x336699, alpha);
            path(g);
            g.endFill();
        };
    };
    const Draw box = [](Graphics& g) { g.drawRect(10, 5, 60, 40); };
    const std::vector<std::pair<const char*, Draw>> masks = {
        {"rectangle", fill(1, box)},
        {"rectangle by lines, counter-clockwise", fill(1, [](Graphics& g) {
             g.moveTo(70, 45);
             g.lineTo(70, 5);
             g.lineTo(10, 5);
             g.lineTo(10, 45);
         })},
        {"translucent fill", fill(0.3, box)},
        {"invisible fill", fill(0, box)},
        {"half-pixel edge", fill(1, [](Graphics& g) { g.drawRect(10.5, 5, 60, 40); })},
        {"with an outline", [](Graphics& g) {
             g.lineStyle(3, 0);
             g.beginFill(0);
             g.drawRect(10, 5, 60, 40);
             g.endFill();
         }},
        {"two rectangles", fill(1, [](Graphics& g) {
             g.drawRect(10, 5, 30, 40);
             g.drawRect(50, 5, 20, 40);
         })},
        {"slanted quadrilateral", fill(1, [](Graphics& g) {
             g.moveTo(10, 5);
             g.lineTo(70, 5);
             g.lineTo(75, 45);
             g.lineTo(10, 45);
         })},
    };
    struct Placement {
        const char* name;
        double alpha;
        bool tinted;
        bool maskIsChild;
        Matrix parent;
    };
    const Placement placements[] = {
        {"plain", 1, false, true, {}},
        {"half alpha", 0.5, false, true, {}},
        {"tinted", 1, true, false, {}},
        {"moved and scaled", 0.8, false, false, {2, 0, 0, 1, 3, 2}},
        {"moved by a fraction", 1, false, true, {1, 0, 0, 1, 0.25, 0}},
    };
    const auto scene = [&](const Placement& p, const Draw& mask, bool throughChild) {
        auto holder = Sprite::create();
        holder->setTransformMatrix(p.parent);
        auto view = Sprite::create();
        view->addChild(rect({0, 0, 80, 60}, 0x0000FF));
        auto ball = Shape::create();
        ball->graphics().beginFill(0xFF0000, 0.6);
        ball->graphics().drawCircle(68, 40, 9.3);
        ball->graphics().endFill();
        view->addChild(ball);
        view->addChild(rect({5, 30, 20, 20}, 0x00FF00, 0.4));
        view->setAlpha(p.alpha);
        if (p.tinted) {
            ColorTransform ct;
            ct.setColor(0xCC3300);
            view->setColorTransform(ct);
        }
        std::shared_ptr<Sprite> m = Sprite::create();
        if (throughChild) {
            auto inner = Shape::create();
            mask(inner->graphics());
            m->addChild(inner);
        } else {
            mask(m->graphics());
        }
        (p.maskIsChild ? *view : *holder).addChild(m);
        holder->addChild(view);
        view->setMask(m);
        return holder;
    };
    for (const Placement& p : placements) {
        for (const auto& [name, mask] : masks) {
            auto direct = scene(p, mask, false);
            stage.addChild(direct);
            const Image clipped = app->renderFrame();
            stage.removeChild(direct);
            auto twin = scene(p, mask, true);
            stage.addChild(twin);
            const Image covered = app->renderFrame();
            stage.removeChild(twin);
            ASSERT_EQ(clipped.pixels, covered.pixels) << p.name << ", " << name;
        }
    }
}

// A masked, translucent group cached as a bitmap is blitted while it stays the same and drawn afresh when it, its
// mask or its place changes: every frame equals the one drawn without the cache.
TEST_F(Render, AGroupCachedAsABitmapDrawsAsItWouldUncached) {
    auto view = Sprite::create();
    auto clip = rect({4, 3, 90, 60}, 0x000000);
    auto list = Sprite::create();
    std::vector<std::shared_ptr<Shape>> rows;
    for (int i = 0; i < 12; ++i) {
        auto row = rect({0, 0, 70, 9}, i % 2 ? 0xFF0000 : 0x0000FF, i % 3 ? 1 : 0.5);
        row->setY(i * 10);
        row->setX(i * 2.5);
        list->addChild(row);
        rows.push_back(row);
    }
    rows[3]->setFilters({std::make_shared<GlowFilter>(0x00FF00, 1, 4, 4, 2)});
    view->addChild(clip);
    view->addChild(list);
    view->setMask(clip);
    view->setAlpha(0.9);
    view->setCacheAsBitmap(true);
    auto cover = Shape::create();
    stage.addChild(view);
    stage.addChild(cover);
    const auto drawCover = [&](double w) {
        cover->graphics().clear();
        cover->graphics().lineStyle(1, 0x000000, 0.5);
        cover->graphics().beginFill(0x0000FF, 0.3);
        cover->graphics().drawRect(2, 2, w, 70);
        cover->graphics().endFill();
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"first", [] {}},
        {"the cover grows", [&] { drawCover(100); }},
        {"the cover grows again, the group kept", [&] { drawCover(101); }},
        {"and again", [&] { drawCover(60); }},
        {"a row moves", [&] { rows[2]->setX(30.5); }},
        {"steady again", [&] { drawCover(99); }},
        {"kept", [&] { drawCover(98); }},
        {"a row is recoloured", [&] { rows[5]->graphics().clear(); }},
        {"the mask moves", [&] { clip->setY(9.5); }},
        {"kept", [&] { drawCover(97); }},
        {"kept", [&] { drawCover(96); }},
        {"the view moves a whole pixel", [&] { view->setX(3); }},
        {"kept", [&] { drawCover(95); }},
        {"the view moves by a fraction", [&] { view->setX(3.25); }},
        {"kept", [&] { drawCover(94); }},
        {"kept", [&] { drawCover(93); }},
        {"the alpha changes", [&] { view->setAlpha(0.4); }},
        {"kept", [&] { drawCover(92); }},
        {"the glow changes", [&] { rows[3]->setFilters({std::make_shared<GlowFilter>(0xFF00FF, 1, 6, 6, 2)}); }},
        {"kept", [&] { drawCover(91); }},
    };
    for (const auto& [name, change] : steps) {
        change();
        const Image incremental = app->renderFrame();
        view->setCacheAsBitmap(false);
        stage.addDamage({0, 0, 120, 80});
        const Image fresh = app->renderFrame();
        view->setCacheAsBitmap(true);
        ASSERT_EQ(incremental.pixels, fresh.pixels) << name;
        // Drawn again over the kept raster, after one more frame with nothing changed in the group.
        stage.addDamage({0, 0, 120, 80});
        ASSERT_EQ(app->renderFrame().pixels, fresh.pixels) << name << ", redrawn";
    }
}

// Damage in areas far apart (a panel across the window from a title) is drawn area by area: what lies between them
// is not drawn at all, what spans them is drawn in each, and every frame equals the stage drawn afresh.
TEST_F(Render, DamageFarApartIsDrawnAreaByAreaAndNothingBetweenIsDrawn) {
    stage.addChild(rect({0, 20, 120, 30}, 0x00FF00, 0.5));
    auto between = std::shared_ptr<CountedBox>(new CountedBox());
    between->setRect({50, 0, 20, 20});
    stage.addChild(between);
    auto left = rect({0, 0, 10, 10}, 0xFF0000);
    auto right = rect({0, 0, 10, 10}, 0x0000FF, 0.7);
    right->setX(110);
    stage.addChild(left);
    stage.addChild(right);
    app->renderFrame();
    const std::vector<std::tuple<const char*, std::function<void()>, bool>> steps = {
        {"both ends move over the band", [&] { left->setY(25); right->setY(33.5); }, false},
        {"one end is hidden, the other recoloured", [&] { left->setVisible(false); right->setAlpha(0.3); }, false},
        {"one end comes back", [&] { left->setVisible(true); }, false},
        {"an end reaches the middle: one area", [&] { left->setX(45); }, true},
        {"apart again", [&] { left->setX(0); right->setY(0); }, true},
        {"apart, the middle untouched", [&] { left->setY(0); right->setY(12); }, false},
    };
    for (const auto& [name, change, middleDrawn] : steps) {
        change();
        const int before = between->draws;
        const std::vector<PixelRect> damage = app->renderer().render();
        const Image incremental = Image::fromSurface(app->renderer().backBuffer());
        if (!middleDrawn) {
            EXPECT_EQ(between->draws, before) << name;
            for (const PixelRect& r : damage) EXPECT_TRUE(r.x >= 72 || r.x + r.width <= 48) << name;
        }
        ASSERT_EQ(incremental.pixels, test_support::freshFrame(*app).pixels) << name;
    }
}

// A group kept as a bitmap that changes in every frame is drawn as it is in every area of a frame, never also made
// into its kept raster there; once it holds still it is kept, whichever area draws it.
TEST_F(Render, AKeptGroupDecidesOncePerFrameWhateverTheAreasItIsDrawnIn) {
    auto view = Sprite::create();
    view->addChild(rect({0, 30, 120, 20}, 0x00FF00));
    auto ticking = std::shared_ptr<CountedBox>(new CountedBox());
    ticking->setRect({0, 0, 10, 10});
    view->addChild(ticking);
    view->setAlpha(0.9);
    view->setCacheAsBitmap(true);
    auto far = rect({0, 30, 10, 10}, 0x0000FF);
    far->setX(110);
    stage.addChild(view);
    stage.addChild(far);
    app->renderFrame();
    const auto frame = [&](const char* name, int draws) {
        const int before = ticking->draws;
        app->renderer().render();
        EXPECT_EQ(ticking->draws - before, draws) << name;
        const Image shown = Image::fromSurface(app->renderer().backBuffer());
        ASSERT_EQ(shown.pixels, test_support::freshFrame(*app).pixels) << name;
    };
    for (const uint32_t argb : {0xFFFF0000u, 0xFF0000FFu, 0xFFFF00FFu}) {
        ticking->setArgb(argb);
        far->setY(far->y() + 1);
        frame("the group changes, an area apart too: drawn once, as it is", 1);
    }
    far->setY(far->y() + 1);
    frame("held still: its kept raster is made", 1);
    far->setY(far->y() + 1);
    frame("and drawn from", 0);
}

// A smoothed bitmap drawn while its size changed, then resampled in a frame whose damage covers only part of it, is
// drawn whole from the resampled copy in the next frame: no edge runs between the two drawings.
TEST_F(Render, ABitmapResampledInPartOfAFrameIsDrawnWholeFromItInTheNext) {
    auto data = std::make_shared<BitmapData>(200, 100, false, 0xFF2E7D32);
    for (int x = 0; x < 200; x += 3) data->fillRect({double(x), 0, 1, 100}, 0xFFFFFFFF);
    auto field = Bitmap::create(data, "auto", true);
    field->setScaleX(0.373);
    field->setScaleY(0.373);
    field->setX(10.3);
    stage.addChild(field);
    auto marker = rect({12, 2, 4, 4}, 0xFF0000);
    stage.addChild(marker);
    app->renderFrame();
    marker->setX(1);
    app->renderer().render(); // the marker's corner only: the field is resampled there
    app->renderer().render();
    const Image shown = Image::fromSurface(app->renderer().backBuffer());
    EXPECT_EQ(shown.pixels, test_support::freshFrame(*app).pixels);
}

// Dragged siblings are drawn from one image per run of them; whatever the drag does to them, each frame equals
// the frame drawn afresh, and once the drag ends the frame is the one drawn child by child again.
TEST_F(Render, DraggedSiblingsDrawAsAFreshFrameWouldDrawThem) {
    stage.addChild(rect({0, 0, 120, 80}, 0x808080));
    auto holder = Sprite::create();
    stage.addChild(holder);
    auto piece = Sprite::create();
    piece->addChild(rect({0, 0, 16, 12}, 0x00FF00, 0.7));
    piece->addChild(rect({6.5, 4.25, 14, 10}, 0xFF00FF, 0.5));
    piece->getChildAt(1)->setFilters({std::make_shared<GlowFilter>(0x000000, 0.8, 4, 4, 2)});
    piece->setX(20);
    piece->setY(15);
    auto glowing = rect({40.5, 30, 12, 12}, 0xFFFF00, 0.8);
    glowing->setFilters({std::make_shared<GlowFilter>(0x0000FF, 1, 6, 6, 2)});
    const std::vector<std::shared_ptr<DisplayObject>> children = {
        rect({10, 10, 30, 20}, 0xFF0000, 0.6), piece, rect({25.5, 20.25, 20, 14}, 0x00FFFF, 0.5),
        rect({35, 12, 18, 30}, 0x0000FF, 0.5), glowing, rect({60, 40, 10, 10}, 0x000000)};
    for (const auto& c : children) holder->addChild(c);
    // Two runs, with a sibling that stays between them.
    const std::vector<std::shared_ptr<DisplayObject>> dragged = {children[1], children[2], children[4], children[5]};
    const auto drag = [&](double dx, double dy) {
        for (const auto& d : dragged) {
            d->setX(d->x() + dx);
            d->setY(d->y() + dy);
        }
    };
    const auto recolour = [&](uint32_t rgb) {
        auto& g = static_cast<Shape&>(*children[2]).graphics();
        g.clear();
        g.beginFill(rgb, 0.5);
        g.drawRect(25.5, 20.25, 20, 14);
        g.endFill();
    };
    const auto shrinkPart = [&] {
        auto& g = static_cast<Shape&>(*piece->getChildAt(0)).graphics();
        g.clear();
        g.beginFill(0x00FF00, 0.7);
        g.drawRect(0, 0, 5, 4);
        g.endFill();
    };
    std::shared_ptr<DisplayObject> takenOut;
    const auto mask = rect({38, 0, 82, 80}, 0x000000);
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"nothing dragged yet", [] {}},
        {"the drag starts", [&] { for (const auto& d : dragged) d->setDragged(true); }},
        {"a whole pixel", [&] { drag(1, 0); }},
        {"whole pixels again", [&] { drag(-3, 2); }},
        {"over the sibling between", [&] { drag(8, -3); }},
        {"a fraction", [&] { drag(0.5, 0.25); }},
        {"whole pixels after the fraction", [&] { drag(2, 1); }},
        {"a part of a member shrinks", shrinkPart},
        {"moved after it shrank", [&] { drag(1, 0); }},
        {"moved again", [&] { drag(6, 4); }},
        {"a part of a member is taken out", [&] { takenOut = piece->removeChildAt(1); }},
        {"and put back", [&] { piece->addChildAt(takenOut, 1); }},
        {"mostly off the stage", [&] { drag(-70, 0); }},
        {"back in", [&] { drag(70, 0); }},
        {"a member recoloured", [&] { recolour(0xFF8000); }},
        {"a member hidden", [&] { children[4]->setVisible(false); }},
        {"moved while hidden", [&] { drag(1, 1); }},
        {"shown again", [&] { children[4]->setVisible(true); }},
        {"the parent is masked", [&] {
             stage.addChild(mask);
             holder->setMask(mask);
         }},
        {"a part wholly outside the mask", [&] { drag(-10, 0); }},
        {"that part reaches further out", [&] {
             auto& g = static_cast<Shape&>(*piece->getChildAt(0)).graphics();
             g.clear();
             g.beginFill(0x00FF00, 0.7);
             g.drawRect(-14, 0, 6, 4);
             g.endFill();
         }},
        {"moved with it outside", [&] { drag(-1, 0); }},
        {"back inside the mask", [&] { drag(26, 0); }},
        {"inside it", [&] { drag(1, 0); }},
        {"the mask is taken off", [&] {
             holder->setMask(nullptr);
             stage.removeChild(mask);
         }},
        {"the parent moves", [&] { holder->setX(holder->x() + 2); }},
        {"the parent scales", [&] { holder->setScaleX(1.25); }},
        {"one member is no longer dragged", [&] { children[5]->setDragged(false); }},
        {"the drag ends", [&] { for (const auto& d : dragged) d->setDragged(false); }},
        {"a move after the drag", [&] { drag(1, 0); }},
    };
    for (const auto& [name, change] : steps) {
        change();
        const Image incremental = app->renderFrame();
        ASSERT_TRUE(incremental.pixels == test_support::freshFrame(*app).pixels) << name;
        stage.addDamage({0, 0, 120, 80});
        ASSERT_TRUE(app->renderFrame().pixels == incremental.pixels) << name << ", redrawn from the kept images";
    }
}

// A picture only ever shown below half its size can be kept as its first halving shown at twice the scale: every
// pixel on screen is the same, whether drawn from the levels (the first frame at a size) or resampled once the
// size holds (the next).
TEST(RenderHalvings, AHalvedPictureAtTwiceTheScaleDrawsAsThePicture) {
    auto shownApp = Application::create({.width = 420, .height = 300, .backend = BackendKind::Headless});
    auto picture = std::make_shared<BitmapData>(880, 660, true, 0xFF2060C0);
    auto figure = Shape::create();
    figure->graphics().beginFill(0x30C030, 0.8);
    figure->graphics().drawCircle(370, 330, 220);
    figure->graphics().endFill();
    figure->graphics().lineStyle(9, 0xFFFFFF);
    figure->graphics().moveTo(30, 620);
    figure->graphics().lineTo(850, 41);
    picture->draw(*figure);
    picture->fillRect({0, 0, 877, 3}, 0x80FF0000);
    const auto half = picture->halved();
    ASSERT_EQ(half->width(), 440);
    ASSERT_EQ(half->height(), 330);
    EXPECT_TRUE(half->transparent());
    // Two frames of a new bitmap at a scale: the first drawn from the levels, the second resampled.
    const auto frames = [&](const std::shared_ptr<BitmapData>& data, double scale) {
        shownApp->stage().removeChildren();
        auto b = Bitmap::create(data, "auto", true);
        b->setScaleX(scale);
        b->setScaleY(scale);
        b->setX(3.25);
        b->setY(0.5);
        shownApp->stage().addChild(b);
        std::vector<Image> shown;
        for (int frame = 0; frame < 2; ++frame) {
            shownApp->stage().addDamage({0, 0, 420, 300});
            shown.push_back(shownApp->renderFrame());
        }
        return shown;
    };
    for (const double scale : {1.0 / 12, 1.58 / 12, 0.3, 0.45}) {
        const auto before = frames(picture, scale), after = frames(half, 2 * scale);
        for (int frame = 0; frame < 2; ++frame)
            for (int y = 0; y < 300; ++y)
                for (int x = 0; x < 420; ++x)
                    ASSERT_EQ(pixelAt(after[frame], x, y), pixelAt(before[frame], x, y))
                        << "scale " << scale << ", frame " << frame << " at " << x << "," << y;
    }
}
