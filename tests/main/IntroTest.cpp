#include "Intro.h"

#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Image.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

std::shared_ptr<platform::MovieClip> rectangle(double w, double h) {
    auto clip = platform::MovieClip::create();
    clip->graphics().beginFill(0x00AA00);
    clip->graphics().drawRect(0, 0, w, h);
    clip->graphics().endFill();
    return clip;
}

// The intro's artwork: placeholder art under the real ids.
class IntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(library);
        fs::copy_file(std::string(VELLORA_FIXTURES_DIR) + "/lib/placeholder/badge.png", library / "badge.png",
                      fs::copy_options::overwrite_existing);
        std::ofstream(library / "library.json")
            << R"({"symbols": {"vllogo_bitmap": {"file": "badge.png", "kind": "bitmap"}}})";
        platform::Assets::registerLibrary("assets", library.string());
        platform::Assets::registerFactory("assets:gradient_1", [] { return rectangle(100, 100); });
        platform::Assets::registerFactory("assets:intro_pitch", [] { return rectangle(1080, 200); });
        platform::Assets::registerFactory("assets:vllogo_text", [] { return rectangle(356, 170); });
    }
    void TearDown() override { fs::remove_all(library); }

    testsupport::ScopedHook assets = testsupport::scopedAssets();
    fs::path library = fs::temp_directory_path() / ("vellora-intro-" + std::to_string(::getpid()));
    std::shared_ptr<platform::Application> app =
        platform::Application::create({.backend = platform::BackendKind::Headless});
};

struct IntroLayout {
    double w, h, pitchWidth, pitchHeight, pitchY, logoX, rowX;
};

TEST_F(IntroTest, ResizeKeepsThePitchOnTheBottomEdgeAndCentresLogoAndRow) {
    const auto intro = Intro::create();
    EXPECT_DOUBLE_EQ(intro->logo->width(), 276);
    EXPECT_DOUBLE_EQ(intro->logo->height(), 85);
    const std::vector<IntroLayout> cases = {
        {1080, 670, 1080, 200, 470, 402, 440},
        {1080, 900, 1080, 200, 700, 402, 440},
        {1620, 670, 1620, 300, 370, 672, 710},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        intro->resize(c.w, c.h);
        EXPECT_DOUBLE_EQ(intro->gradient->width(), c.w);
        EXPECT_DOUBLE_EQ(intro->gradient->height(), c.h);
        EXPECT_NEAR(intro->pitch->width(), c.pitchWidth, 1e-9);
        EXPECT_NEAR(intro->pitch->height(), c.pitchHeight, 1e-9);
        EXPECT_NEAR(intro->pitch->y(), c.pitchY, 1e-9);
        EXPECT_DOUBLE_EQ(intro->logo->x(), c.logoX);
        EXPECT_DOUBLE_EQ(intro->logo->y(), 110);
        EXPECT_DOUBLE_EQ(intro->progressAnimation->x(), c.rowX);
        EXPECT_DOUBLE_EQ(intro->progressAnimation->y(), 255);
    }
    EXPECT_DOUBLE_EQ(intro->gradient->alpha(), 0.1);
}

TEST_F(IntroTest, TheWaveRunsFromTheMiddleOutwardsAndRestartsWhenAllSquaresFinished) {
    const auto animation = components::ProgressAnimation::create();
    const auto& boxes = animation->boxes();
    for (std::size_t n = 0; n < boxes.size(); ++n) {
        EXPECT_DOUBLE_EQ(boxes[n]->x(), 30.0 * static_cast<double>(n));
        EXPECT_DOUBLE_EQ(boxes[n]->alpha(), 0);
    }
    EXPECT_DOUBLE_EQ(animation->width(), 200);

    // The frame (of 33 ms) in which each square first and then again lights up.
    std::vector<std::vector<int>> lit(7);
    std::vector<double> previous(7, 0);
    for (int frame = 1; frame <= 60; ++frame) {
        app->runFrames(1);
        for (std::size_t n = 0; n < 7; ++n) {
            const double alpha = boxes[n]->alpha();
            if (alpha > previous[n]) lit[n].push_back(frame);
            previous[n] = alpha;
        }
    }
    for (std::size_t n = 0; n < 7; ++n) ASSERT_GE(lit[n].size(), 2u) << n;
    EXPECT_EQ(lit[2][0], lit[4][0]);
    EXPECT_EQ(lit[1][0], lit[5][0]);
    EXPECT_EQ(lit[0][0], lit[6][0]);
    EXPECT_LT(lit[3][0], lit[2][0]);
    EXPECT_LT(lit[2][0], lit[1][0]);
    EXPECT_LT(lit[1][0], lit[0][0]);
    // 0.1 s apart, and the next wave 0.8 s after the first.
    EXPECT_NEAR((lit[2][0] - lit[3][0]) * 1000.0 / 30, 100, 34);
    EXPECT_NEAR((lit[3][1] - lit[3][0]) * 1000.0 / 30, 800, 67);
    EXPECT_LT(lit[0][0], lit[3][1]) << "a wave starts only once the last squares finished";
}

TEST_F(IntroTest, PausedFadesHoldTheWaveAndLeavingTheStageEndsIt) {
    const auto intro = Intro::create();
    app->stage().addChild(intro);
    const auto& middle = intro->progressAnimation->boxes()[3];
    app->runFrames(3);
    intro->progressAnimation->pause();
    const double held = middle->alpha();
    EXPECT_GT(held, 0);
    app->runFrames(30);
    EXPECT_DOUBLE_EQ(middle->alpha(), held);
    intro->progressAnimation->resume();
    app->runFrames(30);
    EXPECT_NE(middle->alpha(), held);

    app->stage().removeChild(intro);
    app->runFrames(60);
    for (const auto& box : intro->progressAnimation->boxes()) EXPECT_FALSE(platform::Tween::isTweening(box));
}

// The program's own intro artwork, drawn at two window sizes: the pitch picture spans the whole bottom edge.
TEST(IntroArtwork, ThePitchPictureRunsAlongTheWholeBottomEdge) {
    const auto assets = testsupport::scopedAssets();
    platform::Assets::registerLibrary("assets", (fs::path(VELLORA_BUILD_DIR) / "lib" / "assets").string());
    for (const auto& [w, h] : {std::pair{1080, 670}, std::pair{1620, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const auto app = platform::Application::create({.width = w, .height = h,
                                                        .backend = platform::BackendKind::Headless});
        const auto intro = Intro::create();
        intro->resize(w, h);
        app->stage().addChild(intro);
        const auto image = app->renderFrame();
        if (std::getenv("VELLORA_KEEP_IMAGES"))
            image.savePng("/tmp/intro-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        EXPECT_NEAR(intro->pitch->width(), w, 1);
        EXPECT_NEAR(intro->pitch->y() + intro->pitch->height(), h, 1);
        // Grass under the left, middle and right of the bottom edge, and none above the picture.
        const auto grass = [&](int x, int y) {
            const std::uint32_t p = image.at(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            return g > r + 40 && g > b + 40;
        };
        for (const int x : {4, w / 2, w - 5}) EXPECT_TRUE(grass(x, h - 3)) << "x " << x;
        EXPECT_FALSE(grass(w - 5, static_cast<int>(intro->pitch->y()) - 3));
        app->stage().removeChild(intro);
    }
}

} // namespace
