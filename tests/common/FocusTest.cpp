/*
 * Simulated presses and keys drive XFocusManager on a test stage, and the assertions read back the
 * resulting focus. A press inside a registered receiver moves the focus, which then decides which
 * managers hear the next key. The focus and its lock count are static and shared by the managers,
 * so a test that locks also unlocks before it ends. The last test runs the same mechanism through
 * a DropContainer, which takes the focus while open and gives it back.
 */
#include "UiStage.h"

#include "common/ui/Col.h"
#include "common/ui/DropContainer.h"
#include "platform/Stage.h"

#include <SDL_keycode.h>

using common::keyboard::XFocusManager;
using uitest::block;

namespace {

// Two panels side by side, each 100 × 100 with a 20 × 20 button inside at (40, 40).
struct FocusTest : uitest::UiStage {
    // Initialisers run in declaration order, so both panels must stay above the buttons that are
    // added to them.
    std::shared_ptr<platform::Sprite> left = show(block(100, 100, 0xCCCCCC), 0, 0);
    std::shared_ptr<platform::Sprite> right = show(block(100, 100, 0xDDDDDD), 200, 0);
    std::shared_ptr<platform::Sprite> leftButton = inside(left);
    std::shared_ptr<platform::Sprite> rightButton = inside(right);

    static std::shared_ptr<platform::Sprite> inside(const std::shared_ptr<platform::Sprite>& panel) {
        auto button = block(20, 20, 0x333333);
        button->setX(40);
        button->setY(40);
        panel->addChild(button);
        return button;
    }
    // Takes stage coordinates: (50, 50) hits the left button, and (250, 50) is local (50, 50) in
    // the right panel, which starts at x = 200.
    void pressAt(double x, double y) {
        input.mouseDown(x, y);
        input.mouseUp(x, y);
    }
    XFocusManager::Focus focus() const { return hub.get_currentInputFocus(); }
};

} // namespace

TEST_F(FocusTest, PressInsideAReceiverTakesTheFocusButNotOnTheReceiverItself) {
    XFocusManager manager(XFocusManager::CLICK_FOCUS);
    std::vector<platform::DisplayObject*> changes;
    manager.addFocusChangeListener([&](XFocusManager::Focus f) { changes.push_back(f.get()); });
    manager.addFocusReceiver(left);
    pressAt(5, 5); // on the panel itself: capture hooks do not run at the target
    EXPECT_EQ(focus(), nullptr);
    pressAt(50, 50);
    EXPECT_EQ(focus(), left);
    // The manager's focus is separate from the stage's own keyboard focus, which the press leaves
    // empty.
    EXPECT_EQ(stage.focus(), nullptr);
    EXPECT_EQ(changes, std::vector<platform::DisplayObject*>{left.get()});

    // While locked the focus stays, but the change signal still fires.
    XFocusManager::setCurrentInputFocus(nullptr);
    // Locks do not nest here: after two calls, the single unlockFocus() below brings the count
    // back to 0.
    XFocusManager::lockFocus();
    XFocusManager::lockFocus();
    pressAt(50, 50);
    EXPECT_EQ(focus(), nullptr);
    EXPECT_EQ(changes.size(), 2u);
    XFocusManager::unlockFocus();
    EXPECT_EQ(XFocusManager::lockFocusCount, 0);

    // The lock is already released, so an unchanged focus after this press shows that cleanup()
    // removed the hooks.
    manager.cleanup();
    pressAt(50, 50);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(focus(), nullptr);
}

TEST_F(FocusTest, HooksRunHighestPriorityFirst) {
    XFocusManager low(XFocusManager::CLICK_FOCUS), high(XFocusManager::CLICK_FOCUS);
    std::vector<std::string> order;
    low.addFocusChangeListener([&](XFocusManager::Focus) { order.push_back("low"); });
    high.addFocusChangeListener([&](XFocusManager::Focus) { order.push_back("high"); });
    low.addFocusReceiver(left);
    // Registered second but with priority 999, so the expected order cannot come from registration
    // order.
    high.addFocusReceiver(left, nullptr, 999);
    pressAt(50, 50);
    EXPECT_EQ(order, (std::vector<std::string>{"high", "low"}));
}

TEST_F(FocusTest, KeysReachOnlyTheManagersListingTheFocus) {
    XFocusManager a(XFocusManager::CLICK_FOCUS), b(XFocusManager::CLICK_FOCUS);
    std::vector<std::string> heard;
    a.addFocusReceiver(left);
    b.addFocusReceiver(right);
    b.addFocusReceiver(left);
    a.addKeyDownListener([&](int, XFocusManager::Focus) { heard.push_back("a"); });
    const auto bId = b.addKeyDownListener([&](int, XFocusManager::Focus) { heard.push_back("b"); });
    // A listener on the hub itself is not filtered by receivers: it hears keys even with no focus,
    // and then gets a null one.
    const auto direct = hub.addKeyDownListener([&](int, XFocusManager::Focus f) { heard.push_back(f ? "hub" : "hub-none"); });
    input.keyDown(SDLK_a);
    EXPECT_EQ(heard, (std::vector<std::string>{"hub-none"}));
    heard.clear();
    // Focus moves to the right panel, which only b lists, so a stays silent. The later press on
    // the left reaches both, since b lists that panel too.
    pressAt(250, 50);
    input.keyDown(SDLK_a);
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "hub"}));
    heard.clear();
    pressAt(50, 50);
    input.keyDown(SDLK_a);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "hub"}));
    heard.clear();
    a.removeKeyDownListener(bId); // not a's id: nothing changes
    hub.removeKeyDownListener(direct);
    input.keyDown(SDLK_a);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
}

TEST_F(FocusTest, CleanupRestoresThePushedFocusUnlessItIsGone) {
    XFocusManager::setCurrentInputFocus(right);
    XFocusManager first(XFocusManager::CLICK_FOCUS);
    first.pushCurrentInputFocus();
    XFocusManager::setCurrentInputFocus(left);
    // cleanup() has to put the pushed focus back even while the focus is locked.
    XFocusManager::lockFocus();
    first.cleanup();
    EXPECT_EQ(focus(), right);
    XFocusManager::unlockFocus();

    auto transient = block(10, 10);
    XFocusManager::setCurrentInputFocus(transient);
    XFocusManager second(XFocusManager::CLICK_FOCUS);
    second.pushCurrentInputFocus();
    XFocusManager::setCurrentInputFocus(left);
    // Drops the test's own reference to the pushed object, which was never added to a panel. With
    // nothing left to restore, cleanup() keeps the current focus.
    transient.reset();
    second.cleanup();
    EXPECT_EQ(focus(), left);
}

TEST_F(FocusTest, DestroyedManagerLeavesNoListenerBehind) {
    std::vector<std::string> heard;
    {
        // Held by pointer so that the closing brace destroys it with no explicit cleanup() call;
        // the destructor alone must detach the mouse and key listeners.
        auto manager = std::make_unique<XFocusManager>(XFocusManager::CLICK_FOCUS);
        manager->addFocusReceiver(left);
        manager->addKeyDownListener([&](int, XFocusManager::Focus) { heard.push_back("dead"); });
        pressAt(50, 50);
    }
    EXPECT_FALSE(left->hasEventListener("mouseDown"));
    pressAt(50, 50);
    input.keyDown(SDLK_a);
    EXPECT_TRUE(heard.empty());
}

TEST_F(FocusTest, DropContainerHoldsTheFocusWhileOpen) {
    auto content = common::ui::Col::create(nullptr, 180, 90);
    auto panel = common::ui::DropContainer::create();
    panel->set_content(content);
    // The container pads its content by 20 on each side: 180 + 2 × 20 = 220 wide and 90 + 2 × 20 =
    // 130 high.
    EXPECT_DOUBLE_EQ(content->x(), 20);
    EXPECT_DOUBLE_EQ(panel->width(), 220);
    EXPECT_DOUBLE_EQ(panel->height(), 130);
    show(panel, 0, 150);

    XFocusManager other(XFocusManager::CLICK_FOCUS);
    other.addFocusReceiver(right);
    pressAt(250, 50);
    ASSERT_EQ(focus(), right);

    panel->unfocus(); // without focus: nothing
    EXPECT_EQ(XFocusManager::lockFocusCount, 0);
    panel->focus();
    auto* firstManager = panel->_focusManager.get();
    panel->focus(); // twice: still the first manager
    EXPECT_EQ(panel->_focusManager.get(), firstManager);
    int keys = 0;
    panel->_focusManager->addKeyDownListener([&](int, XFocusManager::Focus) { ++keys; });
    EXPECT_EQ(focus(), panel);
    // This same press gave the right panel the focus before; while the container is open it must
    // change nothing.
    pressAt(250, 50);
    EXPECT_EQ(focus(), panel);
    input.keyDown(SDLK_ESCAPE);
    EXPECT_EQ(keys, 1);

    // Closing restores the earlier focus, releases the lock and silences the key listener added
    // above, so the count of keys stays at 1.
    panel->unfocus();
    EXPECT_EQ(focus(), right);
    EXPECT_EQ(XFocusManager::lockFocusCount, 0);
    input.keyDown(SDLK_ESCAPE);
    EXPECT_EQ(keys, 1);
    pressAt(50, 50);
    EXPECT_EQ(focus(), right); // left is no receiver of any manager
}
