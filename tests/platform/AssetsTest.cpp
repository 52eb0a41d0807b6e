/*
 * Loads symbols, bitmaps, text and JSON through Assets from a fixture library and checks the clips
 * that come back: their named parts, frames, pixels and hit areas. The fixture registers the
 * library before each test and collects trace lines, which is how failed lookups are observed.
 * Direct lookups answer at once, while preloading and loadMovieClip answer from a later pass, so
 * those tests must run frames before looking at the result. Failed lookups give null or empty
 * results, and preload hands its failures to the completion callback.
 */
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/ColorTransform.h"
#include "platform/Image.h"
#include "platform/MovieClip.h"
#include "platform/Trace.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::Assets;
using platform::MovieClip;

namespace {

const std::string kLibrary = std::string(VELLORA_FIXTURES_DIR) + "/lib/placeholder";

// Member order matters, since members are destroyed in reverse: the trace hook goes before the
// vector it writes to, and the assets hook goes last, after the application. SetUp runs once all
// members exist.
class AssetsTest : public ::testing::Test {
protected:
    testsupport::ScopedHook assets = testsupport::scopedAssets();

    void SetUp() override { Assets::registerLibrary("placeholder", kLibrary); }
    // Walks down one child name at a time, so {"shirt", "stripes"} means the stripes inside the
    // shirt. The result is null when a name is missing, when a step on the way is not a container,
    // or when the last object is not a MovieClip.
    static std::shared_ptr<MovieClip> part(const std::shared_ptr<platform::DisplayObject>& from,
                                           std::initializer_list<const char*> names) {
        auto o = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(from);
        std::shared_ptr<platform::DisplayObject> found = o;
        for (const char* n : names) {
            if (!o) return nullptr;
            found = o->getChildByName(n);
            o = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(found);
        }
        return std::dynamic_pointer_cast<MovieClip>(found);
    }
    // Shows the clip just long enough to draw one frame. The clip leaves the stage again but keeps
    // the position and scale it was given, which later hit tests depend on.
    platform::Image render(const std::shared_ptr<MovieClip>& clip, double x, double y, double scale = 1) {
        clip->setX(x);
        clip->setY(y);
        clip->setScaleX(scale);
        clip->setScaleY(scale);
        app->stage().addChild(clip);
        auto image = app->renderFrame();
        app->stage().removeChild(clip);
        return image;
    }

    std::shared_ptr<platform::Application> app =
        platform::Application::create({.width = 120, .height = 120, .backend = platform::BackendKind::Headless});
    std::vector<std::string> traces;
    const testsupport::ScopedHook traceSink =
        testsupport::scopedTraceSink([this](const std::string& l) { traces.push_back(l); });
};

} // namespace

TEST_F(AssetsTest, NamedPartsFramesAndCenterPoint) {
    auto clip = Assets::getMovieClip("placeholder:figure");
    ASSERT_TRUE(clip);
    EXPECT_NE(clip, Assets::getMovieClip("placeholder:figure")) << "a new clip on every call";
    EXPECT_EQ(clip->className(), "MovieClip");
    EXPECT_EQ(clip->totalFrames(), 2);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());

    auto shirt = part(clip, {"shirt"});
    ASSERT_TRUE(shirt);
    EXPECT_EQ(shirt->y(), -40);
    auto stripes = part(clip, {"shirt", "stripes"});
    ASSERT_TRUE(stripes);
    EXPECT_TRUE(part(clip, {"shirt", "base"}));
    EXPECT_FALSE(part(clip, {"ball"}));
    auto center = part(clip, {"centerPoint"});
    ASSERT_TRUE(center);
    EXPECT_EQ(center->y(), -30);
    EXPECT_TRUE(center->visible());
    EXPECT_EQ(center->width(), 0);

    // What code sets on a part survives frame changes.
    shirt->setAlpha(0.5);
    int clicks = 0;
    shirt->addEventListener("click", [&] { ++clicks; });
    auto added = MovieClip::create();
    added->setName("number");
    shirt->addChild(added);

    clip->gotoAndStop(2);
    EXPECT_EQ(clip->currentFrame(), 2);
    // The part is the same object after the frame change, not a rebuilt one. That is why its
    // alpha, its listener and the child added by code are still there, while its x follows the new
    // frame.
    EXPECT_EQ(part(clip, {"shirt"}), shirt);
    EXPECT_EQ(shirt->x(), 4) << "placement comes from the new frame";
    EXPECT_EQ(shirt->alpha(), 0.5);
    EXPECT_EQ(part(clip, {"shirt", "number"}), added);
    // Stripes belong to frame 1 only and the ball to frame 2 only, so stepping between the frames
    // swaps them while the shirt stays.
    EXPECT_FALSE(part(clip, {"shirt", "stripes"}));
    EXPECT_TRUE(part(clip, {"ball"}));
    EXPECT_TRUE(shirt->hasEventListener("click"));

    clip->gotoAndStop(1);
    EXPECT_EQ(part(clip, {"shirt", "stripes"}), stripes) << "kept for the frame that has it";
    EXPECT_FALSE(part(clip, {"ball"}));
    // Frame numbers start at 1 and are clamped to the clip's two frames: 0 and -3 show frame 1, 99
    // shows frame 2.
    const struct {
        int asked, shown;
    } clamps[] = {{0, 1}, {-3, 1}, {2, 2}, {99, 2}};
    for (const auto& c : clamps) {
        clip->gotoAndStop(c.asked);
        EXPECT_EQ(clip->currentFrame(), c.shown) << c.asked;
    }
}

TEST_F(AssetsTest, RendersTintsAndHitsAtTheDisplayedScale) {
    auto clip = Assets::getMovieClip("placeholder:figure");
    ASSERT_TRUE(clip);
    // Feet at (50, 80): shirt 40..60 x 40..60 with the white stripe at 48..52, shorts 42..58 x 60..70.
    auto image = render(clip, 50, 80);
    EXPECT_EQ(platform::pixelAt(image, 44, 50), 0xFF999999u);
    EXPECT_EQ(platform::pixelAt(image, 50, 50), 0xFFFFFFFFu);
    EXPECT_EQ(platform::pixelAt(image, 50, 65), 0xFFCCCCCCu);
    // A point outside the figure is white too, so the white at (50, 50) counts as the stripe only
    // because the grey beside it was found.
    EXPECT_EQ(platform::pixelAt(image, 30, 50), 0xFFFFFFFFu);
    EXPECT_EQ(platform::colorBounds(image, 0xFF999999), (platform::Rectangle{40, 40, 20, 20}));

    platform::ColorTransform red;
    // The colour is replaced and not multiplied: grey 999999 turns into full FF0000, where
    // multiplying would leave 990000.
    red.setColor(0xFF0000);
    part(clip, {"shirt"})->setColorTransform(red);
    image = render(clip, 50, 80);
    EXPECT_EQ(platform::pixelAt(image, 44, 50), 0xFFFF0000u);
    EXPECT_EQ(platform::pixelAt(image, 50, 50), 0xFFFF0000u) << "the whole part is tinted";
    EXPECT_EQ(platform::pixelAt(image, 50, 65), 0xFFCCCCCCu);
    EXPECT_EQ(platform::pixelAt(image, 50, 32), 0xFFF0C8A0u) << "the head is not part of the shirt";

    // Twice the size, drawn from a raster made at that size: the stripe edges stay sharp.
    image = render(clip, 60, 120, 2);
    EXPECT_EQ(platform::pixelAt(image, 56, 60), 0xFFFF0000u);
    EXPECT_EQ(platform::pixelAt(image, 64, 90), 0xFFCCCCCCu);
    // The shorts lie 8 to either side of the feet and 20 to 10 above them. Doubled around (60,
    // 120), that gives x from 44 to 76 and y from 80 to 100.
    EXPECT_EQ(platform::colorBounds(image, 0xFFCCCCCC, 0), (platform::Rectangle{44, 80, 32, 20}));

    // Called for its side effect: it puts position and scale back after the doubled drawing. The
    // clip must then be added again, because render took it off the stage.
    render(clip, 50, 80);
    app->stage().addChild(clip);
    // With true the drawn shape decides, with false the bounding box is enough.
    EXPECT_TRUE(clip->hitTestPoint(50, 50, true));
    EXPECT_FALSE(clip->hitTestPoint(39, 35, true)) << "inside the bounds but transparent";
    EXPECT_TRUE(clip->hitTestPoint(39, 35, false));

    std::string target;
    app->stage().addEventListener("click", [&](platform::Event& e) {
        if (auto* o = e.targetAs<platform::DisplayObject>()) target = o->name();
    });
    app->input().click(44, 50);
    app->runUntilIdle();
    EXPECT_EQ(target, "base") << "a click on a layer goes to the part that holds it";
}

TEST_F(AssetsTest, AnimatedSymbolsPlayAndLoop) {
    auto spinner = Assets::getMovieClip("placeholder:spinner");
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isPlaying());
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        app->runFrames(1);
        frames.push_back(spinner->currentFrame());
    }
    // The spinner advances one frame per application frame without being on the stage, starting
    // from frame 1 and going from its fourth frame back to the first.
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 1, 2}));
    spinner->stop();
    app->runFrames(2);
    EXPECT_EQ(spinner->currentFrame(), 2);
}

TEST_F(AssetsTest, UnknownIdsAreNullAndTracedOnce) {
    EXPECT_FALSE(Assets::getMovieClip("placeholder:nothing"));
    EXPECT_FALSE(Assets::getMovieClip("placeholder:nothing"));
    EXPECT_FALSE(Assets::getMovieClip("elsewhere:figure"));
    EXPECT_FALSE(Assets::getMovieClip("placeholder:../placeholder/figure"));
    // Four lookups leave three traces because the repeated id is reported once. The id with ".."
    // is refused even though that path would lead back to the existing figure.
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_NE(traces[0].find("placeholder:nothing"), std::string::npos) << traces[0];
    EXPECT_NE(traces[1].find("elsewhere"), std::string::npos) << traces[1];

    EXPECT_TRUE(Assets::getMovieClip("placeholder:icon_close")) << "a symbol without an entry: <name>.svg";
    EXPECT_TRUE(Assets::getMovieClip("placeholder:icon_close.svg"));
    // No library called "generated" is registered; the factory alone answers for this id.
    Assets::registerFactory("generated:dot", [] { return MovieClip::create(); });
    EXPECT_TRUE(Assets::getMovieClip("generated:dot"));
}

TEST_F(AssetsTest, PreloadReportsLibrariesThatCannotBeLoaded) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path bad = fs::temp_directory_path() / ("badlib-" + std::to_string(::getpid()));
    fs::create_directories(bad);
    // The temporary stream closes at the end of the statement, so the cut-off JSON is on disk
    // before the library is registered.
    std::ofstream(bad / "library.json") << "{\"symbols\": [";
    Assets::registerLibrary("broken", bad.string());
    Assets::registerLibrary("absent", "/nonexistent/lib/absent");
    Assets::registerLibrary("zipped", kLibrary + ".zip"); // a missing archive means the folder beside it

    std::vector<std::string> progress;
    std::vector<platform::LibraryFailure> failures;
    bool completed = false;
    Assets::preload(
        {"placeholder", "broken", "absent", "zipped"},
        [&](int done, int total) { progress.push_back(std::to_string(done) + "/" + std::to_string(total)); },
        [&](const std::vector<platform::LibraryFailure>& f) {
            failures = f;
            completed = true;
        });
    EXPECT_FALSE(completed) << "callbacks come from later passes";
    app->runFrames(10);
    ASSERT_TRUE(completed);
    // Failed libraries count as done too, so progress reaches 4/4 with two failures, which are
    // listed in the order requested.
    EXPECT_EQ(progress, (std::vector<std::string>{"1/4", "2/4", "3/4", "4/4"}));
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].name, "broken");
    EXPECT_NE(failures[0].reason.find("parse error"), std::string::npos) << failures[0].reason;
    EXPECT_EQ(failures[1].name, "absent");
    EXPECT_NE(failures[1].reason.find("/nonexistent/lib/absent"), std::string::npos);
    EXPECT_TRUE(Assets::getMovieClip("zipped:figure"));
    fs::remove_all(bad);

    std::shared_ptr<MovieClip> loaded;
    Assets::loadMovieClip("placeholder:figure", [&](std::shared_ptr<MovieClip> c) { loaded = std::move(c); });
    // The library is already loaded by now, and the callback still waits for a later pass.
    EXPECT_FALSE(loaded);
    app->runFrames(1);
    EXPECT_TRUE(loaded);
}

TEST_F(AssetsTest, BitmapsWithAndWithoutTheCache) {
    auto badge = Assets::getBitmapData("placeholder:badge");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->width(), 4);
    EXPECT_EQ(badge->getPixel32(1, 1), 0xFF3366CCu);
    EXPECT_EQ(Assets::getBitmapData("placeholder:badge"), badge);
    EXPECT_NE(Assets::getBitmapData("placeholder:badge", false), badge);
    // Disposing a cached bitmap must not leave it to be handed out again: the next lookup loads a
    // new one. The test still holds the old object, so the two pointers can be told apart.
    badge->dispose();
    auto again = Assets::getBitmapData("placeholder:badge");
    ASSERT_TRUE(again);
    EXPECT_NE(again, badge);
    EXPECT_EQ(again->getPixel32(0, 0), 0xFF3366CCu);

    EXPECT_TRUE(Assets::getBitmapData(kLibrary + "/badge.png"));
    // The file exists but is not a bitmap format, so the result is null and not a rasterized
    // drawing.
    EXPECT_FALSE(Assets::getBitmapData(kLibrary + "/figure.svg"));
    auto clip = Assets::getMovieClip("placeholder:badge");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->width(), 4);

    Assets::setRoot(kLibrary);
    EXPECT_TRUE(Assets::getBitmapData("badge.png")) << "plain paths resolve beside the program";
    EXPECT_EQ(Assets::getJson("library.json")["symbols"]["spinner"]["play"], true);
    // An existing file that is not JSON gives a null value, so callers can test the result without
    // catching a parse error.
    EXPECT_TRUE(Assets::getJson("figure.svg").is_null());
    EXPECT_FALSE(Assets::getText("missing.txt"));
}
