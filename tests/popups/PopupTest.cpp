/*
 * Builds dialogs through Popup::create or small subclasses and checks their frame, tabs, footer
 * buttons, focus and lifetime on a test stage. Tests that click attach their listeners first, show
 * the popup and run a frame before the click, so the click meets a dialog that is on the stage.
 * The expected content sizes are the outer size less 29 for a header and 40 for a footer. Button
 * actions gather in one vector of the fixture, which lasts for a whole test and so has to be
 * cleared between dialogs.
 */
#include "popups/Popup.h"

#include "PopupStage.h"
#include "common/keyboard/XKeyboardManager.h"
#include "popups/PopupEvent.h"
#include "popups/PopupShadow.h"
#include "popups/PopupTabButton.h"
#include "popups/PopupVerticalTabButton.h"

#include <map>

using popups::Popup;
using popups::PopupButtonDescriptor;
using popups::PopupOptions;
using popups::PopupTabDescriptor;

namespace {

struct PopupTest : popuptest::PopupStage {
    // Actions raised on the dialog, in order.
    std::vector<std::string> listen(const std::shared_ptr<Popup>& popup) {
        // The listener appends to the fixture's vector for as long as the popup raises actions.
        // The returned vector is a copy made right after registering, so later actions are seen in
        // the member alone.
        popup->addEventListener(popups::PopupEvent::ACTION, [this](popups::PopupEvent& e) { actions.push_back(e.action); });
        return actions;
    }
    std::vector<std::string> actions;
};

// Designated initialisers must follow the declaration order of the descriptor's fields, so a new
// field goes at its declared place. Back is the one button that asks for the left side, which the
// footer test relies on.
const std::vector<PopupButtonDescriptor> kButtons = {{.title = "Back", .action = "back", .left = true},
                                                     {.title = "Save", .action = "save", .width = 120},
                                                     {.title = "Cancel", .action = "cancel"}};

// The pair is uneven on purpose of the tests: "a" brings its own button and so gets its own
// footer, while "b" has none and falls back to the main footer. A new vector is returned on each
// call, so a test may change its copy.
std::vector<PopupTabDescriptor> twoTabs() {
    return {{.id = "a", .title = "Drills", .buttons = std::vector<PopupButtonDescriptor>{{.title = "Open", .action = "open"}}},
            {.id = "b", .title = "Sessions"}};
}

// One row of the frame table. Rows are filled by position, so a field added in the middle shifts
// the values of the rows below it.
struct FrameCase {
    std::string name;
    unsigned width, height;
    PopupOptions options;
    // titled does not describe a visible part: it switches on the check that get_title() stays
    // empty. contentBox is false when tabs are given, even where a title keeps the tabs themselves
    // from being made.
    bool closeBox, titled, shadowed, contentBox, noticeRow;
    std::size_t tabs;
    // Worked for 600 x 400: 400 - 29 - 40 = 331 with header and footer, 360 without the header,
    // 371 without the footer. For 100 x 50 the sum is 50 - 69 = -19, and the expected height is
    // held at 0.
    double contentWidth, contentHeight;
    bool mainFooter;
};

TEST_F(PopupTest, ConstructorOptionsShapeTheFrame) {
    // An empty options object stands for the defaults: close box, shadow, content box and main
    // footer, but no title, tabs or notice row.
    const std::vector<FrameCase> cases = {
        {"defaults", 600, 400, {}, true, false, true, true, false, 0, 600, 331, true},
        {"title and close box", 600, 400, {.title = "Settings"}, true, true, true, true, false, 0, 600, 331, true},
        {"title without close box", 600, 400, {.closable = false, .title = "Permisson"}, false, true, true, true, false, 0,
         600, 331, true},
        {"tabs under a header", 600, 400, {.tabs = twoTabs()}, true, false, true, false, false, 2, 600, 331, true},
        {"tabs with a title feed only the footers", 600, 400, {.title = "T", .tabs = twoTabs()}, true, true, true, false,
         false, 0, 600, 331, true},
        {"tabs without a header", 600, 400, {.tabs = twoTabs(), .showHeader = false}, false, false, true, false, false, 0,
         600, 360, true},
        {"an empty tab list is no tabs", 600, 400, {.tabs = std::vector<PopupTabDescriptor>{}}, true, false, true, true,
         false, 0, 600, 331, true},
        {"no footer", 600, 400, {.showFooter = false}, true, false, true, true, false, 0, 600, 371, false},
        {"notice row", 600, 400, {.title = "Open", .hasNotification = true}, true, true, true, true, true, 0, 600, 331,
         true},
        {"no notice row without a header", 600, 400, {.showHeader = false, .hasNotification = true}, false, false, true,
         true, false, 0, 600, 360, true},
        {"no shadow", 600, 400, {.shadow = false}, true, false, false, true, false, 0, 600, 331, true},
        {"smaller than header and footer", 100, 50, {}, true, false, true, true, false, 0, 100, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto popup = Popup::create(c.width, c.height, c.options);
        EXPECT_EQ(popup->get_closeButtonBox() != nullptr, c.closeBox);
        EXPECT_EQ(popup->get_contentBox() != nullptr, c.contentBox);
        EXPECT_EQ(popup->get_notification() != nullptr, c.noticeRow);
        EXPECT_EQ(popup->get_tabs().size(), c.tabs);
        // The shadow has to be the bottom child, since child 0 is drawn beneath its siblings.
        // Without a shadow some other object sits there and the cast gives null.
        EXPECT_EQ(std::dynamic_pointer_cast<popups::PopupShadow>(popup->getChildAt(0)) != nullptr, c.shadowed);
        EXPECT_DOUBLE_EQ(popup->get_contentWidth(), c.contentWidth);
        EXPECT_DOUBLE_EQ(popup->get_contentHeight(), c.contentHeight);
        EXPECT_EQ(popup->get_mainFooter() != nullptr, c.mainFooter);
        EXPECT_DOUBLE_EQ(popup->width(), c.width);
        EXPECT_DOUBLE_EQ(popup->height(), c.height);
        // The close box keeps its distance from the right edge: at width 600 it starts at 571, at
        // width 100 at 71.
        if (c.closeBox) EXPECT_DOUBLE_EQ(popup->get_closeButtonBox()->x(), c.width - 29.0);
        if (c.titled) EXPECT_TRUE(popup->get_title().empty()) << "the title argument is not the stored title";
    }
}

TEST_F(PopupTest, TitleIsCentredAndTheNoticeRowRunsFromItToTheCloseBox) {
    for (const bool closable : {true, false}) {
        const auto popup = Popup::create(600, 400, {.closable = closable, .title = "Open", .hasNotification = true});
        popups().showPopup(popup);
        // The picture is rendered while the popup is open, under a different name for each
        // variant, so one does not replace the other.
        const auto image = frame(closable ? "popup_titled" : "popup_titled_unclosable");
        // The header is grey at its left end, white text stands at its centre and the content is white.
        EXPECT_EQ(image.at(int(popup->x()) + 10, int(popup->y()) + 14) & 0xFFFFFF, 0x717171u);
        // The point is the middle of the 600 x 400 frame. The bit mask drops the alpha byte, so
        // just the colour is compared.
        EXPECT_EQ(image.at(int(popup->x()) + 300, int(popup->y()) + 200) & 0xFFFFFF, 0xFFFFFFu);
        // The row is two levels above the notification in the display tree. Wrapping the
        // notification in a further container would make this point at the wrong object.
        const auto* row = popup->get_notification()->parent()->parent();
        ASSERT_NE(row, nullptr);
        // 571 is 600 less the 29 of the close box; without that box the row may run to the frame's
        // edge.
        const double end = closable ? 571 : 600;
        // The sum is the row's start, the spinner's width and the text box's width. A notification
        // without a set width counts as 0 and misses the end, so the check fails instead of
        // throwing.
        EXPECT_NEAR(row->x() + popup->get_cloudSpinner()->width() + popup->get_notification()->boxWidth.value_or(0), end,
                    0.01);
        // The row takes its place in the layout from the start, but its text is transparent.
        EXPECT_DOUBLE_EQ(popup->get_notification()->alpha(), 0);
        popups().closePopup(popup);
    }
}

TEST_F(PopupTest, ActiveTabShowsItsBoxAndFooterOrTheMainFooter) {
    const auto popup = Popup::create(600, 400, {.tabs = twoTabs(), .footers = kButtons});
    std::vector<std::string> fired;
    int changes = 0;
    // Both listeners are added after creation, when "a" is already active, so the first activation
    // is not among the counted changes.
    popup->addActiveTabChangeListener([&](const std::string& id) { fired.push_back(id); });
    popup->addEventListener(platform::Event::CHANGE, [&] { ++changes; });
    const auto& tabs = popup->get_tabs();
    // Exactly the named tab may show its box and have an active button; an empty name means that
    // none may. tabFooter speaks of tab "a", as "b" has no footer to look at.
    const auto check = [&](const std::string& visibleBox, bool tabFooter, bool mainFooter) {
        for (const auto& [id, entry] : tabs) {
            EXPECT_EQ(entry.box->visible(), id == visibleBox) << id;
            EXPECT_EQ(entry.button->get_active(), id == visibleBox) << id;
        }
        EXPECT_EQ(tabs.at("a").footer->visible(), tabFooter);
        EXPECT_EQ(popup->get_mainFooter()->visible(), mainFooter);
    };
    EXPECT_EQ(popup->get_activeTab(), "a");
    EXPECT_EQ(tabs.at("b").footer, nullptr) << "a tab without buttons keeps the main footer";
    check("a", true, false);
    popups().showPopup(popup);
    frames(1);
    const auto open = popup->getFooterButtonFromAction("open");
    // A point well inside the button is used, so the hit test is not decided by a border.
    const auto p = open->localToGlobal({50, 15});
    EXPECT_EQ(stage.mouseTargetAt(p.x, p.y), open.get()) << "the first tab's buttons are not covered by the second's bar";
    popup->set_activeTab("b");
    check("b", false, true);
    popup->set_activeTab("b");
    EXPECT_EQ(fired, (std::vector<std::string>{"b", "b"})) << "no test that the tab changed";
    EXPECT_EQ(changes, 2);
    // An unknown id is accepted and stored. No box matches it, so all of them hide and the main
    // footer shows.
    popup->set_activeTab("nowhere");
    check("", false, true);
    EXPECT_EQ(popup->get_activeTab(), "nowhere");
}

TEST_F(PopupTest, DisabledTabTakesNoClickUntilActivatedByCode) {
    auto tabs = twoTabs();
    // The flag is set in this test's own copy, before the popup is built from it.
    tabs[1].disabled = true;
    const auto popup = Popup::create(600, 400, {.tabs = tabs});
    popups().showPopup(popup);
    frames(1);
    const auto button = popup->getTabButton("b");
    EXPECT_TRUE(button->get_disabled());
    EXPECT_DOUBLE_EQ(button->alpha(), 0.5);
    // The click lands near the tab's right end. It has no effect while the tab is disabled, so "a"
    // stays active.
    click(*button, button->width() - 10, 13);
    EXPECT_EQ(popup->get_activeTab(), "a");
    // Activation by code goes past the disabled state and also lifts it, which brings the alpha
    // from 0.5 back to 1.
    popup->set_activeTab("b");
    EXPECT_FALSE(button->get_disabled());
    EXPECT_DOUBLE_EQ(button->alpha(), 1);
    // Clicking the other tab proves that an enabled tab does react, so the refusal above is not
    // just a missed click.
    click(*popup->getTabButton("a"), popup->getTabButton("a")->width() - 10, 13);
    EXPECT_EQ(popup->get_activeTab(), "a");
}

TEST_F(PopupTest, FooterButtonsRaiseTheirActionAndOnlyCancelAndCloseClose) {
    struct Case {
        std::string action;
        bool closes;
    };
    for (const Case& c : std::vector<Case>{{"save", false}, {"back", false}, {"cancel", true}, {"close", true}}) {
        SCOPED_TRACE(c.action);
        // The vector still holds the action of the previous round, which would spoil the exact
        // comparison below.
        actions.clear();
        auto buttons = kButtons;
        buttons.push_back({.title = "Close", .action = "close"});
        const auto popup = Popup::create(600, 400, {.footers = buttons});
        listen(popup);
        popups().showPopup(popup);
        frames(1);
        const auto button = popup->getFooterButtonFromAction(c.action);
        ASSERT_NE(button, nullptr);
        click(*button, 10, 15);
        EXPECT_EQ(actions, std::vector<std::string>{c.action});
        // The action is raised in all four cases; for "cancel" and "close" the popup has also left
        // the stack by the time the click returns.
        EXPECT_EQ(popups().currentPopup() == popup, !c.closes);
        // Popups that stayed open are closed here, so the next round starts with none left from
        // this one.
        if (!c.closes) popups().closePopup(popup);
    }
    // This popup is never shown: the buttons have their places as soon as it is created. Back
    // comes after no other button in the list, so its left flag and the list order agree here.
    const auto left = Popup::create(600, 400, {.footers = kButtons});
    EXPECT_LT(left->getFooterButtonFromAction("back")->localToGlobal({0, 0}).x,
              left->getFooterButtonFromAction("save")->localToGlobal({0, 0}).x);
    EXPECT_EQ(left->getFooterButtonFromAction("missing"), nullptr);
}

TEST_F(PopupTest, LaterButtonWithTheSameActionWinsAndBothRaiseIt) {
    const auto popup = Popup::create(600, 400, {.footers = std::vector<PopupButtonDescriptor>{
                                                    {.title = "One", .action = "go"}, {.title = "Two", .action = "go"}}});
    listen(popup);
    popups().showPopup(popup);
    frames(1);
    // The lookup by action keeps one button per action, and the later one replaces the earlier.
    EXPECT_EQ(popup->getFooterButtonFromAction("go")->get_label(), "Two");
    // The first button can no longer be found by its action, so it is taken as the first child of
    // the container that both share.
    const auto first = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(
        popup->getFooterButtonFromAction("go")->parent()->getChildAt(0));
    click(*first, 10, 15);
    click(*popup->getFooterButtonFromAction("go"), 10, 15);
    EXPECT_EQ(actions, (std::vector<std::string>{"go", "go"}));
}

TEST_F(PopupTest, CloseBoxClosesWithoutAnEvent) {
    const auto popup = Popup::create(600, 400, {.title = "Help", .footers = kButtons});
    listen(popup);
    popups().showPopup(popup);
    frames(1);
    // The box closes the popup directly. Code that must hear of every closing cannot rely on
    // ACTION, which is not raised on this path.
    click(*popup->get_closeButtonBox(), 14, 14);
    EXPECT_EQ(popups().currentPopup(), nullptr);
    EXPECT_TRUE(actions.empty());
}

// A dialog that takes the keys the way the stock boxes do.
class FocusedPopup : public Popup {
public:
    // init runs after construction because virtual calls reach a subclass's overrides only then.
    // The focus manager is created on the finished popup.
    static std::shared_ptr<FocusedPopup> create() {
        std::shared_ptr<FocusedPopup> popup(new FocusedPopup());
        popup->init(400, 300, {});
        popup->createFocusManager();
        return popup;
    }
};

TEST_F(PopupTest, ArrivalInitialisesOnceAndDepartureReleasesSignalAndFocus) {
    auto scene = platform::Sprite::create();
    // Something must hold the focus beforehand, so that the test can tell a restored focus from a
    // cleared one.
    main->keyboardManager->set_currentInputFocus(scene);
    // Counted before the popup exists, so its own active-tab signal is not part of the number to
    // return to.
    const std::size_t signals = main->signalManager->getXSignals().size();
    auto popup = FocusedPopup::create();
    std::weak_ptr<Popup> weak = popup;
    int heard = 0;
    popup->addActiveTabChangeListener([&](const std::string&) { ++heard; });
    popups().showPopup(popup);
    frames(2);
    EXPECT_EQ(traced("initialize()"), 1u);
    EXPECT_EQ(main->get_currentInputFocus(), popup);
    popups().closePopup(popup);
    EXPECT_EQ(traced("dispose()"), 1u);
    EXPECT_EQ(main->signalManager->getXSignals().size(), signals) << "the active-tab signal is gone";
    EXPECT_EQ(main->get_currentInputFocus(), scene);
    // The popup object outlives its closing here, yet its listeners are gone: a tab set now
    // reaches nobody.
    popup->set_activeTab("x");
    EXPECT_EQ(heard, 0);
    popup.reset();
    // Frames run before the check, so a reference held for a few frames more does not fail it. One
    // that stays does.
    frames(10);
    EXPECT_TRUE(weak.expired());
}

class SideTabs : public Popup {
public:
    // init has to come after the constructor: it is through virtual calls that the orientation and
    // the button factory below take effect.
    static std::shared_ptr<SideTabs> create(PopupOptions options) {
        std::shared_ptr<SideTabs> popup(new SideTabs());
        popup->init(600, 400, std::move(options));
        return popup;
    }
    Orientation getOrientation() const override { return Orientation::Vertical; }
    // The factory returns the vertical button as the base type. Its arguments are passed on
    // unchanged, so both kinds of button must accept the same four.
    TabButtonFactory getPopupTabButtonClass() const override {
        return [](const std::string& id, const std::string& title, const std::optional<std::string>& icon,
                  const std::shared_ptr<Popup>& popup) -> std::shared_ptr<popups::PopupTabButton> {
            return popups::PopupVerticalTabButton::create(id, title, icon, popup);
        };
    }
};

TEST_F(PopupTest, VerticalOrientationPutsTheTabsInALeftColumn) {
    const auto popup = SideTabs::create({.tabs = std::vector<PopupTabDescriptor>{
                                             {.id = "1", .title = "1"}, {.id = "2", .title = "2"}, {.id = "3", .title = "3"}}});
    // The tab column takes 35 from the width, 600 - 35 = 565. The height loses just the footer,
    // 400 - 40 = 360, as no header is deducted.
    EXPECT_DOUBLE_EQ(popup->get_contentWidth(), 565);
    EXPECT_DOUBLE_EQ(popup->get_contentHeight(), 360);
    const auto first = popup->getTabButton("1"), second = popup->getTabButton("2");
    EXPECT_DOUBLE_EQ(first->width(), 35);
    // Both positions are measured from the popup's own origin, so they do not depend on where it
    // stands on the stage.
    const double y1 = first->localToGlobal({0, 0}).y - popup->localToGlobal({0, 0}).y;
    const double y2 = second->localToGlobal({0, 0}).y - popup->localToGlobal({0, 0}).y;
    EXPECT_DOUBLE_EQ(y1, 20);
    // The second tab starts 33 below the first, at 53 from the popup's top.
    EXPECT_DOUBLE_EQ(y2 - y1, 25 + 8);
    EXPECT_LT(first->localToGlobal({0, 0}).x, popup->get_tabs().at("1").box->localToGlobal({0, 0}).x);
    popups().showPopup(popup);
    frames(1);
    frame("side_tabs");
    click(*popup->get_closeButtonBox(), 14, 14);
    EXPECT_EQ(popups().currentPopup(), nullptr) << "the close box stands above the content";
}

} // namespace

namespace {

// The mask is shown by a static call and belongs to the application's load view, so the test hides
// it again at the end.
TEST_F(PopupTest, NativeFileDialogMaskDimsTheSceneWithItsTextAndNoSpinner) {
    Popup::showNativeFileDialogAsyncMask();
    const auto& view = main->get_loadView();
    EXPECT_TRUE(view.asyncMask()->visible());
    EXPECT_FALSE(view.spinner()->visible());
    EXPECT_EQ(view.asyncText()->text(), "File Dialog Open...\n\nPlease close it to continue");
    LoadView::hideAsyncMask();
}

} // namespace
