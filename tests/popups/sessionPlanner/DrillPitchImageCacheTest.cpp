/*
 * Drives a picture cache keyed by preview file path on a stage whose clock moves by app->advance.
 * A key gets its picture in one of two ways: a canvas callback draws it during the call, or a PNG
 * already at that path is decoded on a worker and handed over on the main thread. So tests that
 * draw can check at once, while those that decode go through waitFor. The remaining tests cover
 * how marks and heartbeats end a picture's life, how polling answers, and what removal does to
 * work still pending.
 */
#include "SessionLibrary.h"
#include "common/UiStage.h"
#include "platform/BitmapData.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

namespace {

using popups::sessionPlanner::DrillPitchImageCache;
using Bitmap = DrillPitchImageCache::Bitmap;

class DrillPitchImageCacheTest : public uitest::UiStage {
protected:
    session_test::SessionLibrary lib;
    // Refers to the object held by lib, so it has to stay declared after lib: members are
    // initialised in declaration order.
    DrillPitchImageCache& cache = *lib.cache;
    int renders = 0;
    // A canvas stand-in that counts its renders.
    DrillPitchImageCache::PitchSource canvas = [this](int w, int h) {
        ++renders;
        // Opaque green, while writePng defaults to blue, so one pixel tells a drawn picture from a
        // decoded one.
        return std::make_shared<platform::BitmapData>(w, h, false, 0xFF00AA00);
    };
    std::string key(const std::string& name = "a") const { return lib.cacheFolder() + "/" + name + "_Color.png"; }
    void writePng(const std::string& path, std::uint32_t argb = 0xFF0000FF) const {
        platform::BitmapData picture(DrillPitchImageCache::PICTURE_WIDTH, DrillPitchImageCache::PICTURE_HEIGHT, false, argb);
        const auto bytes = picture.encode(picture.rect(), platform::PngOptions{.fastCompression = true});
        // put takes a path relative to the library folder: the substr cuts off the folder and the
        // slash after it, so path must lie inside lib.library.
        lib.put(path.substr(lib.library.size() + 1), std::string(bytes.begin(), bytes.end()));
    }
    // The decode runs on a worker: wait for its completion to arrive on the main thread.
    bool waitFor(const std::function<bool()>& done) {
        // Gives up after 2000 rounds of 5 ms, about ten seconds of real time, and returns false,
        // so a decode that never arrives fails the caller's ASSERT_TRUE instead of hanging the
        // run.
        for (int i = 0; i < 2000; ++i) {
            app->runUntilIdle();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

TEST_F(DrillPitchImageCacheTest, DrawsOncePerKeyAndServesFromMemory) {
    // With neither a file nor a canvas the answer is false and nothing is stored. The same call
    // returns true further down, once the key has been drawn.
    EXPECT_FALSE(cache.cacheDrillPitch(key()));
    EXPECT_EQ(cache.getBitmapData(key()), nullptr);
    int ready = 0;
    EXPECT_TRUE(cache.cacheDrillPitch(key(), canvas, [&](bool ok, const Bitmap& b) { ready += ok && b; }));
    EXPECT_TRUE(cache.cacheDrillPitch(key(), canvas));
    EXPECT_TRUE(cache.cacheDrillPitch(key())); // drawn before: true without a canvas
    const auto picture = cache.getBitmapData(key());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), DrillPitchImageCache::PICTURE_WIDTH);
    EXPECT_EQ(picture->height(), DrillPitchImageCache::PICTURE_HEIGHT);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(cache.hasBitmapData(key()));
}

// The steps form one sequence over a single key: each starts from the count and picture the step
// before it left, so they can't be reordered or run alone.
TEST_F(DrillPitchImageCacheTest, LifeCountsAndHeartbeats) {
    struct Step {
        const char* what;
        std::function<void()> act;
        bool present;
    };
    const auto alive = DrillPitchImageCache::ALIVE;
    Bitmap handedOut;
    const std::vector<Step> steps{
        {"drawn: alive", [&] { cache.cacheDrillPitch(key(), canvas); handedOut = cache.getBitmapData(key()); }, true},
        {"a heartbeat takes one from an alive count", [&] {
             app->advance(DrillPitchImageCache::HEARTBEAT_MS);
             // Exactly one heartbeat falls within HEARTBEAT_MS, so the count has dropped by one
             // and no more.
             EXPECT_EQ(cache.getCachedImages().at(key()), alive - 1);
         }, true},
        {"marked, then looked up before the heartbeat: kept", [&] {
             cache.markImageForDeletion(key());
             // The lookup is what rescues the picture: getBitmapData undoes the mark, and the
             // heartbeat that follows finds it in use.
             cache.getBitmapData(key());
             app->advance(DrillPitchImageCache::HEARTBEAT_MS);
         }, true},
        {"marked, then only asked whether drawn: dropped", [&] {
             cache.markImageForDeletion(key());
             // Still true because the picture exists, but this question doesn't undo the mark as
             // getBitmapData would, so the next heartbeat drops the picture.
             EXPECT_TRUE(cache.cacheDrillPitch(key()));
             app->advance(DrillPitchImageCache::HEARTBEAT_MS);
         }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // The picture and its life count must come and go together, so both maps are checked after
        // each step.
        EXPECT_EQ(cache.hasBitmapData(key()), step.present);
        EXPECT_EQ(cache.getCachedImages().contains(key()), step.present);
    }
    EXPECT_EQ(handedOut->surface(), nullptr); // a dropped picture is disposed even when handed out
    EXPECT_EQ(renders, 1);
}

// A canvas is passed as well, yet renders stays 0: a preview file at the key's path takes
// precedence over drawing.
TEST_F(DrillPitchImageCacheTest, AnExistingPreviewIsDecodedOffTheMainThread) {
    writePng(key());
    int ready = 0;
    EXPECT_TRUE(cache.cacheDrillPitch(key(), canvas, [&](bool ok, const Bitmap& b) { ready += ok && b; }));
    // The true returned above means a picture is on its way, not that it is there: until the
    // decode is delivered the lookup gives null.
    EXPECT_EQ(cache.getBitmapData(key()), nullptr); // still decoding
    ASSERT_TRUE(waitFor([&] { return cache.hasBitmapData(key()); }));
    const auto picture = cache.getBitmapData(key());
    // getPixel returns the colour without alpha, so the file's 0xFF0000FF reads as 0x0000FF.
    EXPECT_EQ(picture->getPixel(800, 600), 0x0000FFu);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(renders, 0);
}

TEST_F(DrillPitchImageCacheTest, APreviewIsLaidOverWhiteWhateverItsSizeOrTransparency) {
    struct Case {
        const char* what;
        int width, height;
        bool transparent;
        std::uint32_t argb;
        std::uint32_t inside, outside; // the picture at (10, 10) and at (800, 600)
    };
    const int w = DrillPitchImageCache::PICTURE_WIDTH, h = DrillPitchImageCache::PICTURE_HEIGHT;
    // Half transparent red, worked out: alpha 0x80 is 128 of 255, so white contributes the
    // remaining 127 to each channel. Red becomes 128 + 127 = 255, green and blue 0 + 127 = 0x7F,
    // giving 0xFF7F7F. The 100 x 100 case covers (10, 10) but not (800, 600), where plain white
    // must show.
    const std::vector<Case> cases{
        {"full size, opaque", w, h, false, 0xFF123456, 0x123456, 0x123456},
        {"full size, half transparent red", w, h, true, 0x80FF0000, 0xFF7F7F, 0xFF7F7F},
        {"full size, clear", w, h, true, 0x00000000, 0xFFFFFF, 0xFFFFFF},
        {"smaller, half transparent red: white beyond it", 100, 100, true, 0x80FF0000, 0xFF7F7F, 0xFFFFFF},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        // A key of its own for each case, so that no case is answered with the picture of the one
        // before.
        const std::string path = key("over" + std::to_string(i));
        platform::BitmapData preview(c.width, c.height, c.transparent, c.argb);
        const auto bytes = preview.encode(preview.rect(), platform::PngOptions{.fastCompression = true});
        lib.put(path.substr(lib.library.size() + 1), std::string(bytes.begin(), bytes.end()));
        // No canvas here: the picture can only come from the file.
        cache.cacheDrillPitch(path);
        ASSERT_TRUE(waitFor([&] { return cache.hasBitmapData(path); }));
        const auto picture = cache.getBitmapData(path);
        EXPECT_EQ(picture->width(), w);
        EXPECT_EQ(picture->height(), h);
        // getPixel32 includes alpha, so this also requires the result to be opaque, even for a
        // clear preview.
        EXPECT_EQ(picture->getPixel32(10, 10), 0xFF000000 | c.inside);
        EXPECT_EQ(picture->getPixel32(800, 600), 0xFF000000 | c.outside);
    }
}

TEST_F(DrillPitchImageCacheTest, ManyPreviewsAllArriveExceptOneRemovedBeforeItsDecodeStarted) {
    const std::vector<std::string> names{"p0", "p1", "p2", "p3", "p4", "p5"};
    std::map<std::string, int> ready;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Blue values 1 to 6 make each file recognisable, so a picture delivered under the wrong
        // key would show.
        writePng(key(names[i]), 0xFF000000 | std::uint32_t(i + 1));
        // The name is captured by value because the callback runs after this loop has ended, when
        // i no longer exists.
        cache.cacheDrillPitch(key(names[i]), canvas, [&, name = names[i]](bool ok, const Bitmap& b) {
            // Indexing creates the entry even if the load failed, so ready.size() counts the keys
            // that have answered, and an answer of either kind for p5 would leave a trace.
            ready[name] += ok && b;
        });
    }
    cache.remove(key("p5")); // the last to be asked for: still waiting for a decoder
    ASSERT_TRUE(waitFor([&] { return ready.size() == names.size() - 1; }));
    // A few more frames after the five expected answers, so that a late one for p5 could still
    // turn up before the checks below.
    app->runFrames(3);
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(ready[names[i]], 1);
        EXPECT_EQ(cache.getBitmapData(key(names[i]))->getPixel(10, 10), std::uint32_t(i + 1));
    }
    EXPECT_FALSE(ready.contains("p5"));
    EXPECT_FALSE(cache.hasBitmapData(key("p5")));
    EXPECT_EQ(renders, 0);
}

// The callback may run more than once: first inside the call, when the canvas draws, then from the
// first poll tick that finds the picture. Callers must cope with both.
TEST_F(DrillPitchImageCacheTest, WithBitmapDataCallsTwiceForADrawingThenStops) {
    int calls = 0;
    const auto poll = cache.withBitmapData(key(), canvas, [&](bool ok, const Bitmap& b) { calls += ok && b; });
    EXPECT_EQ(calls, 1); // from the drawing
    app->advance(DrillPitchImageCache::POLL_MS);
    EXPECT_EQ(calls, 2); // from the first tick that finds it
    EXPECT_FALSE(poll.active());
    // Twenty further intervals pass without a call, which shows that the polling ended rather than
    // paused.
    app->advance(20 * DrillPitchImageCache::POLL_MS);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(renders, 1);
}

TEST_F(DrillPitchImageCacheTest, WithBitmapDataGivesUpOnceOrIsCancelled) {
    std::vector<bool> answers;
    // With no file and an empty canvas nothing can ever arrive. The returned poll is discarded
    // here, which doesn't stop it: the answer still comes at the limit.
    cache.withBitmapData(key("never"), {}, [&](bool ok, const Bitmap& b) { answers.push_back(ok && b); });
    // Pushes true whatever it is given, so any call after cancel() would break the comparison with
    // a single false.
    auto cancelled = cache.withBitmapData(key("cancelled"), {}, [&](bool, const Bitmap&) { answers.push_back(true); });
    cancelled.cancel();
    // Stops one interval short of the limit, where no answer is due. The next advance ends one
    // interval past it: (limit - 1 interval) + 2 intervals.
    app->advance(DrillPitchImageCache::POLL_LIMIT_MS - DrillPitchImageCache::POLL_MS);
    EXPECT_TRUE(answers.empty());
    app->advance(2 * DrillPitchImageCache::POLL_MS);
    EXPECT_EQ(answers, std::vector<bool>{false});
    app->advance(DrillPitchImageCache::POLL_LIMIT_MS);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(DrillPitchImageCacheTest, RemoveAllAndCleanupEmptyTheCacheAndKeepOneHeartbeat) {
    cache.removeAll(); // empty: nothing happens
    cache.cacheDrillPitch(key("a"), canvas);
    writePng(key("b"));
    // Starts a decode that is still pending at removeAll, so the cache is emptied with one drawn
    // picture and one unfinished decode.
    cache.cacheDrillPitch(key("b"));
    cache.removeAll();
    EXPECT_TRUE(cache.getBitmapDataMap().empty());
    EXPECT_TRUE(cache.getCachedImages().empty());
    EXPECT_FALSE(cache.cacheDrillPitch(key("a"))); // no longer drawn
    // A decode that completes after its key was removed is dropped.
    app->runUntilIdle();
    cache.cleanup();
    cache.cleanup();
    // Gives a key a life count without a picture, which is enough to watch the heartbeat.
    cache.markImageAsAlive(key("c"));
    app->advance(DrillPitchImageCache::HEARTBEAT_MS);
    // One less than ALIVE means a single heartbeat ran. Had the two cleanups left extra ones
    // running, the count would be lower.
    EXPECT_EQ(cache.getCachedImages().at(key("c")), DrillPitchImageCache::ALIVE - 1);
}

TEST_F(DrillPitchImageCacheTest, ADrawingReplacedByItsDecodedPreviewIsReleased) {
    cache.cacheDrillPitch(key(), canvas);
    // A weak pointer, so the test itself doesn't keep the drawing alive and expired() can tell
    // whether the cache let go of it.
    std::weak_ptr<platform::BitmapData> drawn = cache.getBitmapData(key());
    writePng(key()); // the drill's preview was written since
    // True at once because of the drawing, and the same call starts decoding the file that now
    // exists. The drawing keeps being served until the decoded picture replaces it.
    EXPECT_TRUE(cache.cacheDrillPitch(key()));
    ASSERT_TRUE(waitFor([&] { return cache.getBitmapData(key()) != drawn.lock(); }));
    EXPECT_TRUE(drawn.expired());
    EXPECT_EQ(cache.getBitmapData(key())->getPixel(1, 1), 0x0000FFu);
}

TEST_F(DrillPitchImageCacheTest, ATornPreviewIsRemovedAndTheDrillDrawnInstead) {
    // Starts with a valid PNG signature but has no image data after it, so the file exists and yet
    // can't be decoded.
    lib.put("Cache/a_Color.png", "\x89PNG\r\n\x1a\n torn");
    std::vector<bool> answers;
    cache.withBitmapData(key(), {}, [&](bool ok, const Bitmap& b) { answers.push_back(ok && b); });
    // The cache deletes the undecodable file itself. Waiting for that matters, since the drawing
    // below relies on no preview being in the way.
    ASSERT_TRUE(waitFor([&] { return !std::filesystem::exists(key()); }));
    app->advance(2 * DrillPitchImageCache::POLL_MS);
    // A failed decode gives one false answer, not a picture and not a repeated call.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(cache.cacheDrillPitch(key(), canvas));
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(cache.hasBitmapData(key()));
}

} // namespace
