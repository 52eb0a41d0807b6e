#include "platform/BitmapData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using platform::BitmapData;

namespace {

// A remakeable 64 × 48 bitmap made once and released; its paint counts where it ran. The counts are shared with
// the paint: a worker may still run it after the bitmap let go of what it makes.
struct Remade {
    struct Counts {
        std::atomic<int> onMain{0}, elsewhere{0};
        std::atomic<bool> fail{false};
        std::thread::id main = std::this_thread::get_id();
    };
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();
    std::shared_ptr<BitmapData> bitmap =
        BitmapData::remakeable(64, 48, true, 0x80FFFFFF, [c = counts](BitmapData& b) {
            ++(std::this_thread::get_id() == c->main ? c->onMain : c->elsewhere);
            if (c->fail) throw std::runtime_error("no file");
            b.fillRect({10, 5, 20, 30}, 0xFF112233);
        });
    uint64_t version = 0;
    Remade() {
        bitmap->getPixel32(0, 0);
        version = bitmap->version();
        EXPECT_TRUE(bitmap->releasePixels());
        counts->onMain = 0;
    }
    int onMain() const { return counts->onMain; }
    int elsewhere() const { return counts->elsewhere; }
    // The pixels as the paint makes them.
    void expectAsPainted() const {
        EXPECT_EQ(bitmap->getPixel32(12, 7), 0xFF112233u);
        EXPECT_EQ(bitmap->getPixel32(40, 40), 0x80FFFFFFu);
        EXPECT_TRUE(bitmap->pixelsMade());
        EXPECT_EQ(bitmap->version(), version);
    }
    bool waitForWorker() const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (bitmap->remakingAhead()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

} // namespace

// Released pixels made again on a worker are taken as the paint's own: the same pixels and version, no paint on the
// main thread, and let go again like pixels made there. A use before the worker is done waits for it instead of
// painting a second time.
TEST(BitmapDataThreads, PixelsRemadeAheadAreTakenAsMadeHere) {
    {
        Remade r;
        r.bitmap->remakeAhead();
        r.bitmap->remakeAhead(); // one worker only
        ASSERT_TRUE(r.waitForWorker());
        EXPECT_TRUE(r.bitmap->pixelsMade());
        r.expectAsPainted();
        EXPECT_EQ(r.elsewhere(), 1);
        EXPECT_EQ(r.onMain(), 0);
        EXPECT_TRUE(r.bitmap->releasePixels());
        r.bitmap->remakeAhead();
        EXPECT_EQ(r.bitmap->getPixel32(12, 7), 0xFF112233u); // taken at once, or waited for
        r.expectAsPainted();
        EXPECT_EQ(r.elsewhere(), 2);
        EXPECT_EQ(r.onMain(), 0);
        r.bitmap->remakeAhead(); // made: nothing to do
        EXPECT_FALSE(r.bitmap->remakingAhead());
        EXPECT_EQ(r.elsewhere(), 2);
    }
    {
        // Released again while the worker makes them: its pixels go, and the next use paints.
        Remade r;
        r.bitmap->remakeAhead();
        EXPECT_TRUE(r.bitmap->releasePixels());
        EXPECT_FALSE(r.bitmap->remakingAhead());
        EXPECT_FALSE(r.bitmap->pixelsMade());
        r.expectAsPainted();
        EXPECT_EQ(r.onMain(), 1);
    }
    {
        // A paint that fails on the worker leaves the use to paint, and to meet the fault, itself.
        Remade r;
        r.counts->fail = true;
        r.bitmap->remakeAhead();
        ASSERT_TRUE(r.waitForWorker());
        EXPECT_FALSE(r.bitmap->pixelsMade());
        EXPECT_THROW(r.bitmap->getPixel32(0, 0), std::runtime_error);
        r.counts->fail = false;
        r.expectAsPainted();
        EXPECT_EQ(r.onMain(), 2);
    }
    {
        // Disposed of while being made: nothing is taken, and nothing waits for it.
        Remade r;
        r.bitmap->remakeAhead();
        r.bitmap->dispose();
        EXPECT_TRUE(r.bitmap->disposed());
        EXPECT_FALSE(r.bitmap->remakingAhead());
        EXPECT_EQ(r.bitmap->getPixel32(12, 7), 0u);
    }
}

// A deferred bitmap's first pixels made on a worker are the ones a use would make (fill, then paint there), and stay
// its own: not remakeable, so never let go.
TEST(BitmapDataThreads, DeferredPixelsMadeAheadAreTheFirstUsesOwn) {
    std::atomic<int> elsewhere{0};
    const auto main = std::this_thread::get_id();
    const auto paint = [&](BitmapData& b) {
        if (std::this_thread::get_id() != main) ++elsewhere;
        b.fillRect({10, 5, 20, 30}, 0xFF112233);
    };
    const auto atOnce = BitmapData::deferred(64, 48, true, 0xFFFFFFFF, paint);
    const auto ahead = BitmapData::deferred(64, 48, true, 0xFFFFFFFF, paint);
    ahead->makeAhead();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ahead->remakingAhead() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(ahead->pixelsMade());
    EXPECT_EQ(elsewhere, 1);
    for (const auto& [x, y] : {std::pair{12, 7}, {40, 40}, {0, 0}})
        EXPECT_EQ(ahead->getPixel32(x, y), atOnce->getPixel32(x, y));
    EXPECT_EQ(ahead->version(), atOnce->version());
    EXPECT_FALSE(ahead->releasePixels());
    EXPECT_TRUE(ahead->pixelsMade());
    ahead->makeAhead(); // made: nothing to do
    EXPECT_FALSE(ahead->remakingAhead());
}
