/*
 * Drives the notice row of a dialog and the stack of toasts through the public Notifications
 * calls, with time moved by the test instead of the wall clock. The fixture's constructor
 * initializes Notifications, which installs the board that the tests then read back. Notices are
 * judged by the caption and alpha of the popup's label, toasts by their position, scale and order
 * on the board. A popup has to be shown with a notification row before a notice can be seen.
 */
#include "notifications/NoticeBoard.h"

#include "platform/Clock.h"
#include "popups/PopupStage.h"

using notifications::NoticeBoard;
using notifications::Notifications;
using popups::Popup;

namespace {

struct NoticesTest : popuptest::PopupStage {
    NoticesTest() { Notifications::initialize(); }
    NoticeBoard& board() { return *NoticeBoard::installed(); }
    std::shared_ptr<Popup> withRow() {
        auto popup = Popup::create(600, 400, {.title = "Open", .hasNotification = true});
        popups().showPopup(popup);
        return popup;
    }
    // Each change of the shown caption with the frame clock's time since the start.
    struct Seen {
        std::string caption;
        double alpha;
    };
    // Samples the label every 10 ms and keeps an entry only when the caption changes. A fully
    // transparent label counts as an empty caption, so the end of a fade-out appears as "". The
    // stored alpha is the one at the first sample of that caption, which is how a replacement
    // without a fade can be told from one that fades in.
    std::vector<Seen> watch(const std::shared_ptr<common::ui::IconLabel>& label, int ms) {
        std::vector<Seen> seen;
        for (int t = 0; t < ms; t += 10) {
            app->advance(10);
            const bool visible = label->alpha() > 0;
            const std::string caption = visible ? label->get_caption() : "";
            if (seen.empty() || seen.back().caption != caption) seen.push_back({caption, label->alpha()});
        }
        return seen;
    }
    static std::vector<std::string> captions(const std::vector<Seen>& seen) {
        std::vector<std::string> list;
        for (const auto& s : seen) list.push_back(s.caption);
        return list;
    }
};

TEST_F(NoticesTest, ALoneNoticeFadesInHoldsAndFadesOut) {
    const auto popup = withRow();
    frames(1);
    const auto label = popup->get_notification();
    Notifications::show("Cloud: Syncing");
    app->advance(100);
    EXPECT_EQ(label->get_caption(), "Cloud: Syncing");
    EXPECT_GT(label->alpha(), 0);
    EXPECT_LT(label->alpha(), 1);
    // At 700 ms the notice is past its 300 ms fade-in and still inside the hold, which ends at 800
    // ms; the fade-out then ends at 1300 ms, well before the next check at 1700 ms.
    app->advance(600);
    EXPECT_DOUBLE_EQ(label->alpha(), 1) << "held after the 0.3 s fade-in";
    app->advance(1000);
    EXPECT_DOUBLE_EQ(label->alpha(), 0) << "faded out 0.5 s after a 500 ms hold";
}

TEST_F(NoticesTest, QueuedNoticesReplaceEachOtherAndOnlyTheLastFades) {
    const auto popup = withRow();
    frames(1);
    for (const auto* text : {"one", "two", "three"}) Notifications::show(text);
    const auto seen = watch(popup->get_notification(), 2500);
    EXPECT_EQ(captions(seen), (std::vector<std::string>{"", "one", "two", "three", ""}));
    EXPECT_DOUBLE_EQ(seen[2].alpha, 1) << "the next notice replaces the shown one without a fade";
    EXPECT_DOUBLE_EQ(seen[3].alpha, 1);
}

TEST_F(NoticesTest, ANoticeWhoseDialogClosedIsDroppedAndTheNextDialogShowsTheNextOne) {
    const auto first = withRow();
    frames(1);
    Notifications::show("for the first");
    // No frame runs between posting and closing, so the notice is still undelivered when its
    // dialog goes.
    popups().closePopup(first);
    frames(3);
    const auto second = withRow();
    frames(10);
    EXPECT_DOUBLE_EQ(second->get_notification()->alpha(), 0);
    Notifications::show("for the second");
    frames(5);
    EXPECT_EQ(second->get_notification()->get_caption(), "for the second");
}

TEST_F(NoticesTest, ADialogDestroyedMidHoldLetsThePipelineFinish) {
    auto popup = withRow();
    std::weak_ptr<Popup> weak = popup;
    frames(1);
    Notifications::show("held");
    app->advance(500);
    popups().closePopup(popup);
    // Drops the test's own reference, so that the weak pointer expires only if nothing else still
    // holds the popup.
    popup.reset();
    app->advance(2000);
    EXPECT_TRUE(weak.expired());
    const auto next = withRow();
    frames(1);
    Notifications::show("after");
    app->advance(200);
    EXPECT_EQ(next->get_notification()->get_caption(), "after");
    EXPECT_GT(next->get_notification()->alpha(), 0);
}

TEST_F(NoticesTest, ToastsStackFromTheTopCentreCloseAndRestackAndFollowTheWindow) {
    Notifications::addInfo("Info", "Synchronised");
    Notifications::addAlert("Cloud Error", "Offline");
    Notifications::addSuccess("Saved", "Warm-up");
    frames(1);
    EXPECT_EQ(board().toasts().size(), 1u) << "one toast per frame";
    frames(12);
    // A copy of the list, so its indices keep their meaning after the middle toast leaves the
    // board.
    const auto toasts = board().toasts();
    ASSERT_EQ(toasts.size(), 3u);
    const double s = main->getScaleRatio();
    EXPECT_DOUBLE_EQ(s, 1);
    EXPECT_DOUBLE_EQ(toasts[0]->y(), 41);
    EXPECT_DOUBLE_EQ(toasts[1]->y(), 41 + toasts[0]->height() + 1);
    EXPECT_DOUBLE_EQ(toasts[0]->x(), (1080 - 330 * 1.5) / 2);
    EXPECT_DOUBLE_EQ(toasts[0]->scaleX(), 1.5);
    EXPECT_DOUBLE_EQ(toasts[2]->alpha(), 1);
    frame("toasts");
    const auto middleClose = board().closeButtonOf(1);
    const auto p = middleClose->localToGlobal({6, 6});
    input.click(p.x, p.y);
    app->runUntilIdle();
    EXPECT_EQ(traced("onStackedNotificationClose():"), 1u);
    ASSERT_EQ(board().toasts().size(), 2u);
    EXPECT_EQ(board().toasts()[1], toasts[2]);
    // The third toast moves up into the place of the closed second one, directly below the first
    // with a gap of 1.
    EXPECT_DOUBLE_EQ(toasts[2]->y(), 41 + toasts[0]->height() + 1);
    EXPECT_DOUBLE_EQ(toasts[0]->y(), 41);
    // Half the window halves the top offset, 41 to 20.5, but the toast scale goes from 1.5 to 0.5
    // and not to 0.75. The expected x is therefore worked out from the toast's actual width.
    input.resize(540, 335);
    app->runUntilIdle();
    EXPECT_DOUBLE_EQ(toasts[0]->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(toasts[0]->y(), 20.5);
    EXPECT_DOUBLE_EQ(toasts[0]->x(), (540 - toasts[0]->width()) / 2);
    frame("toasts_small");
}

TEST_F(NoticesTest, AMissingBackgroundIsAPlainPanel) {
    board().addStackedNotification("no_such_background", "Cloud Error", "Offline");
    EXPECT_EQ(traced("no background symbol: notifications:no_such_background.svg"), 1u);
    ASSERT_EQ(board().toasts().size(), 1u);
    EXPECT_NEAR(board().toasts()[0]->width(), 330 * 1.5, 1);
}

} // namespace
