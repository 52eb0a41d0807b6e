#include "AssetFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>

using namespace assetfiles;

namespace {

struct Frame {
    int x, y, w, h;
    CairoSurface image;
    double centreX() const { return x + w / 2.0; }
};

// Frame index shown for an angle n in 0..143: (n + 71) mod 144; index 71 is the front view.
int indexOfAngle(int angle) { return (angle + 71) % 144; }

class Goal3DFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        table_ = nlohmann::json::parse(readText(path("3d/goals/goal3d.json")));
        for (const auto& e : table_.at("images")) {
            const auto& r = e.at("cropRect");
            frames_.push_back({r.at("x").get<int>(), r.at("y").get<int>(), r.at("width").get<int>(), r.at("height").get<int>(),
                               loadPng(path("3d/goals/" + e.at("name").get<std::string>() + ".png"))});
        }
    }
    static void TearDownTestSuite() { frames_.clear(); }

    static const Frame& atAngle(int angle) { return frames_[indexOfAngle(angle)]; }

    static nlohmann::json table_;
    static std::vector<Frame> frames_;
};

nlohmann::json Goal3DFrames::table_;
std::vector<Frame> Goal3DFrames::frames_;

CairoSurface mirrored(cairo_surface_t* s) {
    CairoSurface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width(s), height(s)));
    cairo_t* cr = cairo_create(out.get());
    cairo_translate(cr, width(s), 0);
    cairo_scale(cr, -1, 1);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

} // namespace

TEST_F(Goal3DFrames, TableListsTheFramesInOrderAtTheirCroppedSizes) {
    EXPECT_EQ(table_.at("resolution"), (nlohmann::json{{"width", 960}, {"height", 540}}));
    ASSERT_EQ(frames_.size(), 144u);
    for (int i = 0; i < 144; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "goals3d%04d", i + 1);
        EXPECT_EQ(table_["images"][i]["name"], name);
        EXPECT_TRUE(isPng(path(std::string("3d/goals/") + name + ".png"))) << name;
        const Frame& f = frames_[i];
        ASSERT_TRUE(f.image) << name;
        EXPECT_EQ(width(f.image.get()), f.w) << name;
        EXPECT_EQ(height(f.image.get()), f.h) << name;
        EXPECT_GE(f.x, 0) << name;
        EXPECT_GE(f.y, 0) << name;
        EXPECT_LE(f.x + f.w, 960) << name;
        EXPECT_LE(f.y + f.h, 540) << name;
    }
}

TEST_F(Goal3DFrames, CropsAreTight) {
    for (const Frame& f : frames_) {
        auto rowHas = [&](int y) {
            for (int x = 0; x < f.w; ++x)
                if (alphaAt(f.image.get(), x, y) > 0) return true;
            return false;
        };
        auto columnHas = [&](int x) {
            for (int y = 0; y < f.h; ++y)
                if (alphaAt(f.image.get(), x, y) > 0) return true;
            return false;
        };
        EXPECT_TRUE(rowHas(0) && rowHas(f.h - 1) && columnHas(0) && columnHas(f.w - 1)) << f.x << "," << f.y;
    }
}

TEST_F(Goal3DFrames, FrontAndBackViewsAreSymmetricAboutTheFrameCentre) {
    for (int angle : {0, 72}) {
        const Frame& f = atAngle(angle);
        EXPECT_NEAR(f.centreX(), 480, 1.0) << "angle " << angle;
        const CairoSurface flipped = mirrored(f.image.get());
        EXPECT_LT(meanDifference(f.image.get(), flipped.get()), 2.0) << "angle " << angle;
    }
}

TEST_F(Goal3DFrames, QuarterTurnsAreNarrowerThanTheFrontView) {
    EXPECT_LT(atAngle(36).w, atAngle(0).w * 0.6);
    EXPECT_LT(atAngle(108).w, atAngle(0).w * 0.6);
}

// The goal turns about the vertical through its footprint centre, which stays on the frame centre: turning
// one way or the other by the same amount gives mirror images about x = 480, and every frame covers the
// centre (the goal's shadow lies there).
TEST_F(Goal3DFrames, TheFootprintCentreStaysOnTheFrameCentre) {
    for (int angle = 1; angle < 72; ++angle) {
        const Frame& a = atAngle(angle);
        const Frame& b = atAngle(144 - angle);
        EXPECT_NEAR(a.centreX() - 480, 480 - b.centreX(), 1.0) << "angle " << angle;
        EXPECT_NEAR(a.y, b.y, 1) << "angle " << angle;
        EXPECT_NEAR(a.h, b.h, 1) << "angle " << angle;
    }
    for (const Frame& f : frames_) EXPECT_GT(alphaAt(f.image.get(), 480 - f.x, 270 - f.y), 0) << f.x << "," << f.y;
}

TEST_F(Goal3DFrames, TheTurnIsCounterClockwiseSeenFromAbove) {
    // A quarter turn counter-clockwise from the front turns the mouth to the right of the screen: the top of
    // the frame (posts and crossbar, the tallest part) is then right of the frame centre; the other way, left.
    auto topmostX = [](const Frame& f) {
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x)
                if (alphaAt(f.image.get(), x, y) > 200) return f.x + x;
        return -1;
    };
    EXPECT_GT(topmostX(atAngle(36)), 480);
    EXPECT_LT(topmostX(atAngle(108)), 480);
}
