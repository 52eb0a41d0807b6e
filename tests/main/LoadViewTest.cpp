#include "LoadView.h"

#include "Main.h"
#include "platform/Application.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LoadViewWithoutInstance, StaticsDoNothing) {
    ASSERT_EQ(LoadView::get_instance(), nullptr);
    bool ran = false;
    LoadView::showAsyncMask(true, std::string("text"));
    LoadView::hideAsyncMask();
    LoadView::load([&](LoadView::Done) { ran = true; }, [](std::any, std::function<void()>) {}, std::nullopt, true);
    EXPECT_FALSE(ran);
}

class LoadViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        app->stage().addChild(main);
        app->runUntilIdle();
    }
    const LoadView& view() const { return main->get_loadView(); }
    bool maskShown() const { return view().asyncMask()->visible(); }
    bool spinnerShown() const { return view().spinner()->visible(); }
    bool textShown() const { return view().asyncText()->visible(); }

    testsupport::TempHome home;
    std::shared_ptr<platform::Application> app =
        platform::Application::create({.backend = platform::BackendKind::Headless});
    std::shared_ptr<Main> main = Main::create();
};

TEST_F(LoadViewTest, LoadWithATextShowsThePrefixedMessageWithoutTheSpinner) {
    LoadView::load([](LoadView::Done) {}, [](std::any, std::function<void()>) {}, std::string("Saving the drill"));
    EXPECT_TRUE(maskShown());
    EXPECT_FALSE(spinnerShown());
    EXPECT_TRUE(textShown());
    EXPECT_EQ(view().asyncText()->text(), "Please Wait...\n\nSaving the drill");

    LoadView::hideAsyncMask();
    LoadView::load([](LoadView::Done) {}, [](std::any, std::function<void()>) {});
    EXPECT_TRUE(spinnerShown());
    EXPECT_FALSE(textShown());
}

TEST_F(LoadViewTest, ShowAsyncMaskShowsTheCallersTextAsItIs) {
    LoadView::showAsyncMask(true, std::string("Exporting"));
    EXPECT_TRUE(spinnerShown());
    EXPECT_EQ(view().asyncText()->text(), "Exporting");
    LoadView::hideAsyncMask();
    EXPECT_FALSE(maskShown() || spinnerShown() || textShown());
    LoadView::showAsyncMask(false);
    EXPECT_TRUE(maskShown());
    EXPECT_FALSE(spinnerShown());
    EXPECT_FALSE(textShown()) << "the old text stays hidden";
}

TEST_F(LoadViewTest, WorkStartsAfterOneSkippedFrameUnlessToldOtherwise) {
    std::vector<std::string> steps;
    LoadView::load([&](LoadView::Done done) { steps.push_back("work"); done(std::string("result")); },
                   [&](std::any result, std::function<void()> hide) {
                       steps.push_back("complete " + std::any_cast<std::string>(result));
                       hide();
                   });
    LoadView::load([&](LoadView::Done) { steps.push_back("quick"); }, [](std::any, std::function<void()>) {},
                   std::nullopt, true);
    EXPECT_TRUE(steps.empty());
    app->runFrames(1);
    EXPECT_EQ(steps, std::vector<std::string>{"quick"});
    app->runFrames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"quick", "work", "complete result"}));
    EXPECT_FALSE(maskShown()) << "the first hide hides the view, whoever showed it";
    app->runFrames(3);
    EXPECT_EQ(steps.size(), 3u);
}

TEST_F(LoadViewTest, HidingWhileTwoLoadsArePendingStillRunsBoth) {
    int runs = 0;
    LoadView::load([&](LoadView::Done) { ++runs; }, [](std::any, std::function<void()>) {});
    LoadView::load([&](LoadView::Done) { ++runs; }, [](std::any, std::function<void()>) {});
    LoadView::hideAsyncMask();
    EXPECT_FALSE(maskShown());
    app->runFrames(2);
    EXPECT_EQ(runs, 2);
}

TEST_F(LoadViewTest, ResizeStretchesTheSheetAndCentresSpinnerAndText) {
    LoadView::showAsyncMask(true, std::string("Line"));
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1080, 670}, {1600, 900}}) {
        app->input().resize(w, h);
        app->runUntilIdle();
        EXPECT_DOUBLE_EQ(view().asyncMask()->width(), w);
        EXPECT_DOUBLE_EQ(view().asyncMask()->height(), h);
        EXPECT_DOUBLE_EQ(view().spinner()->x(), w / 2.0);
        EXPECT_DOUBLE_EQ(view().spinner()->y(), h / 2.0);
        const auto& text = *view().asyncText();
        const double tw = text.width(), th = text.height(); // read first: they lay the text out
        EXPECT_NEAR(text.x() + tw / 2, w / 2.0, 0.5);
        EXPECT_NEAR(text.y() + th / 2, h / 2.0, 0.5);
    }
}

} // namespace
