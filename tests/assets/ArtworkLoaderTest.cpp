/*
 * Loads the built symbol libraries through the program's Assets loader and checks the live display
 * objects that come out: the parts present in each frame, the figures' centre points, and tints
 * reaching rendered pixels. The fixture registers the libraries before each test, so a test can
 * ask for a clip by id and reach nested children by a slash-separated path. Expected ids,
 * structures and offsets come from the shared artwork_test helpers.
 */
#include "ArtworkFiles.h"

#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/ColorTransform.h"
#include "platform/Image.h"
#include "platform/MovieClip.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

using platform::Assets;
using platform::MovieClip;
using namespace artwork_test;

namespace {

// The built libraries through the program's own symbol loader, registered as the program registers them.
class ArtworkLoader : public ::testing::Test {
protected:
    // As a fixture member this lives from before SetUp until after the test body, so the
    // registrations below fall within its lifetime.
    testsupport::ScopedHook assets = testsupport::scopedAssets();

    void SetUp() override {
        for (const char* library : {"assets", "field", "players", "items", "tools", "filelist", "profile",
                                    "notifications", "help"})
            Assets::registerLibrary(library, (buildDir() / "lib" / (std::string(library) + ".zip")).string());
    }

    static std::shared_ptr<platform::DisplayObject> part(const std::shared_ptr<MovieClip>& clip,
                                                         const std::string& path) {
        std::shared_ptr<platform::DisplayObject> found = clip;
        // For "shirt/base" the first pass looks up "shirt" (start 0, slash 5) and the second looks
        // up "base" from 6. With no slash left the length is huge and substr clips it to the rest.
        // A missing child, or a step into something that is no container, ends the walk with null.
        for (size_t start = 0; found;) {
            auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(found);
            auto slash = path.find('/', start);
            found = container ? container->getChildByName(path.substr(start, slash - start)) : nullptr;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return found;
    }
};

}  // namespace

TEST_F(ArtworkLoader, LoadsEverySymbolWithThePartsOfEachFrame) {
    for (const auto& id : allIds()) {
        SCOPED_TRACE(id);
        auto clip = Assets::getMovieClip(id);
        ASSERT_TRUE(clip);
        for (const auto& s : structures()) {
            // An id that matches no pattern is still checked for loading.
            if (!std::regex_match(id, s.id)) continue;
            EXPECT_EQ(clip->totalFrames(), s.frames);
            for (int f = 1; f <= s.frames; ++f) {
                // Parts are looked up anew after each jump, so one missing from a single frame is
                // reported with that frame's number.
                clip->gotoAndStop(f);
                for (const auto& path : s.parts)
                    EXPECT_TRUE(std::dynamic_pointer_cast<MovieClip>(part(clip, path))) << path << " in frame " << f;
            }
        }
    }
}

// Both placement rules of the sprite definitions agree: the centre point lies at minus the table offset.
TEST_F(ArtworkLoader, FigureCentrePointsAreAtMinusTheirOffsets) {
    for (const auto& fig : figures()) {
        SCOPED_TRACE(fig.id);
        auto clip = Assets::getMovieClip(fig.id);
        ASSERT_TRUE(clip);
        auto centre = std::dynamic_pointer_cast<MovieClip>(clip->getChildByName("centerPoint"));
        ASSERT_TRUE(centre);
        EXPECT_NEAR(centre->x(), -fig.offsetX, 1e-9);
        EXPECT_NEAR(centre->y(), -fig.offsetY, 1e-9);
        EXPECT_EQ(centre->width(), 0) << "never drawn";
    }
}

TEST_F(ArtworkLoader, KitTintsReachThePixelsOfAFigure) {
    auto app =
        platform::Application::create({.width = 120, .height = 120, .backend = platform::BackendKind::Headless});
    auto clip = Assets::getMovieClip("players:southFront");
    ASSERT_TRUE(clip);
    platform::ColorTransform blue, red;
    blue.setColor(0x0000FF);
    red.setColor(0xFF0000);
    part(clip, "shirt/base")->setColorTransform(blue);
    part(clip, "shirt/vstripes")->setColorTransform(red);
    part(clip, "shirt/hstripes")->setVisible(false);
    // Puts the clip's local point (19, 84) on stage point (60, 100), inside the 120 by 120 stage.
    clip->setX(60 - 19);
    clip->setY(100 - 84);
    app->stage().addChild(clip);
    auto image = app->renderFrame();
    // The search colours carry an alpha byte in front: 0xFF0000FF is the 0x0000FF tint at full
    // opacity.
    auto shirt = platform::colorBounds(image, 0xFF0000FF);
    auto stripes = platform::colorBounds(image, 0xFFFF0000);
    EXPECT_GT(shirt.width, 8) << "the shirt shows its colour";
    EXPECT_GT(stripes.width, 4) << "the stripes show theirs";
    // One pixel of slack on either side allows for blended edge pixels.
    EXPECT_GE(stripes.x, shirt.x - 1);
    EXPECT_LE(stripes.x + stripes.width, shirt.x + shirt.width + 1) << "stripes stay on the shirt";
}
