#include "platform/SvgLayer.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

using namespace platform;

namespace {

std::shared_ptr<SvgLayer> square(int side) {
    return std::make_shared<SvgLayer>(R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width=")" +
                                      std::to_string(side) + R"(" height=")" + std::to_string(side) +
                                      R"(" fill="#c03"/></svg>)");
}

// Polls until the rasters in [first, last) are made; the workers' own pace decides how long that takes.
bool madeWithin(const SvgLayer::Batch& batch, std::size_t first, std::size_t last) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!batch.ready(first, last, false)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

// A picture drawn over several frames asks whether a piece's rasters are ready before drawing it: they are once a
// worker made them, and a raster no worker will begin (no worker runs, or the memory window holds it back behind
// rasters not yet taken) counts as ready only to a caller that will make it itself.
TEST(SvgLayerThreads, ARasterIsReadyOnceMadeOrWhenNoWorkerWillBeginIt) {
    const cairo_matrix_t identity{1, 0, 0, 1, 0, 0};
    {
        const auto small = square(40);
        SvgLayer::Batch batch;
        batch.want(*small, identity);
        ASSERT_EQ(batch.size(), 1u);
        // Not started: no worker will make it.
        EXPECT_FALSE(batch.ready(0, 1, false));
        EXPECT_TRUE(batch.ready(0, 1, true));
        batch.startQuietly();
        EXPECT_TRUE(madeWithin(batch, 0, 1));
        EXPECT_TRUE(batch.ready(0, 0, false)) << "an empty range";
    }
    {
        // Each raster about 9.6 MB: the second waits until the first is taken.
        const auto first = square(1550), second = square(1551);
        SvgLayer::Batch batch;
        batch.want(*first, identity);
        batch.want(*second, identity);
        ASSERT_EQ(batch.size(), 2u);
        batch.startQuietly();
        ASSERT_TRUE(madeWithin(batch, 0, 1));
        EXPECT_FALSE(batch.ready(1, 2, false));
        EXPECT_TRUE(batch.ready(1, 2, true)) << "held back by the window: the caller makes it";
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1600, 1600);
        cairo_t* cr = cairo_create(target);
        {
            const SvgLayer::Batch::Use use(batch);
            first->draw(cr);
        }
        EXPECT_TRUE(madeWithin(batch, 1, 2)) << "begun once the first was taken";
        {
            const SvgLayer::Batch::Use use(batch);
            second->draw(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(target);
        const auto* row = cairo_image_surface_get_data(target) + 1550 * cairo_image_surface_get_stride(target);
        EXPECT_EQ(reinterpret_cast<const uint32_t*>(row)[1550], 0xFFCC0033u) << "the second drawn from the batch";
        cairo_surface_destroy(target);
    }
}

// A large image listed for a render is made clear on the batch's worker, one ahead of the render: the next is begun
// once the one before is taken, and until then counts as ready only to a caller that will make it itself. Each is
// taken once, by its key and size; a small one is not listed, and one not listed is not given.
TEST(SvgLayerThreads, ALargeImageIsMadeClearOneAheadAndTakenOnce) {
    int first = 0, second = 0;
    SvgLayer::Batch batch;
    batch.wantImage(&first, 1024, 512);
    batch.wantImage(&second, 64, 64);
    batch.wantImage(&second, 700, 600);
    ASSERT_EQ(batch.size(), 2u) << "the small image is not listed";
    EXPECT_FALSE(batch.ready(0, 1, false));
    EXPECT_TRUE(batch.ready(0, 1, true)) << "not started: the caller makes it";
    batch.startQuietly();
    ASSERT_TRUE(madeWithin(batch, 0, 1));
    EXPECT_FALSE(batch.ready(1, 2, false));
    EXPECT_TRUE(batch.ready(1, 2, true)) << "the first not taken yet: the caller makes the second";
    {
        const SvgLayer::Batch::Use use(batch);
        EXPECT_EQ(SvgLayer::Batch::takeImage(&second, 64, 64), nullptr);
        EXPECT_EQ(SvgLayer::Batch::takeImage(&first, 1024, 513), nullptr) << "another size";
        cairo_surface_t* image = SvgLayer::Batch::takeImage(&first, 1024, 512);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(cairo_image_surface_get_width(image), 1024);
        EXPECT_EQ(cairo_image_surface_get_height(image), 512);
        cairo_surface_flush(image);
        const auto* data = cairo_image_surface_get_data(image);
        const std::size_t bytes = std::size_t(cairo_image_surface_get_stride(image)) * 512;
        EXPECT_TRUE(std::all_of(data, data + bytes, [](unsigned char b) { return b == 0; })) << "clear";
        SvgLayer::Batch::giveBack(image);
        EXPECT_EQ(SvgLayer::Batch::takeImage(&first, 1024, 512), nullptr) << "taken already";
    }
    EXPECT_TRUE(madeWithin(batch, 1, 2)) << "begun once the first was taken";
    const SvgLayer::Batch::Use use(batch);
    cairo_surface_t* image = SvgLayer::Batch::takeImage(&second, 700, 600);
    ASSERT_NE(image, nullptr);
    SvgLayer::Batch::giveBack(image);
}
