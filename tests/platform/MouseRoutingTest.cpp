/*
 * Drives simulated pointer, wheel, key and text input through a headless application and checks
 * which display object receives what, and in which order. Each test gets a fresh stage from the
 * fixture, places simple rectangles on it and feeds events through Input. An EventLog or small
 * vectors record the outcome as text or numbers, so a change in order fails as surely as a missing
 * event. Hover, click and drag depend on earlier input, which makes the order of calls within a
 * test part of what it checks.
 */
#include "platform/Application.h"
#include "platform/EventLog.h"
#include "platform/Cursor.h"
#include "platform/FocusEvent.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The rectangle is drawn at r inside the sprite, whose own x and y are not touched. A child made
// with {50, 0, 50, 100} therefore covers 50..100 of its parent while its position is still 0.
std::shared_ptr<Sprite> rectSprite(const std::string& name, Rectangle r, double alpha = 1) {
    auto s = Sprite::create();
    s->setName(name);
    s->graphics().beginFill(0x336699, alpha);
    s->graphics().drawRect(r.x, r.y, r.width, r.height);
    s->graphics().endFill();
    return s;
}

struct Routing : ::testing::Test {
    // The application must stay the first member: members are initialised in order of declaration,
    // and the two references below are taken from it.
    std::shared_ptr<Application> app = Application::create({.width = 200, .height = 100, .backend = BackendKind::Headless});
    Stage& stage = app->stage();
    Input& input = app->input();
};

// Mouse moves are left out, so logs built from this list show transitions and presses without an
// entry for each step of the pointer.
const std::vector<std::string> kMouseTypes = {
    MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP,  MouseEvent::CLICK,    MouseEvent::DOUBLE_CLICK,
    MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT,
    MouseEvent::RELEASE_OUTSIDE};

} // namespace

TEST_F(Routing, HitTestingRules) {
    // parent (0..100) holds child (50..100); the table toggles flags and reads the target at (75, 50).
    struct Case {
        const char* name;
        std::function<void(Sprite& parent, Sprite& child)> setup;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"child on top", [](Sprite&, Sprite&) {}, "child"},
        {"alpha 0 still hits", [](Sprite&, Sprite& c) { c.setAlpha(0); }, "child"},
        {"alpha-0 fill still hits", [](Sprite&, Sprite& c) {
             c.graphics().clear();
             c.graphics().beginFill(0, 0);
             c.graphics().drawRect(50, 0, 50, 100);
         }, "child"},
        {"invisible child skipped", [](Sprite&, Sprite& c) { c.setVisible(false); }, "parent"},
        {"disabled child passes to parent", [](Sprite&, Sprite& c) { c.setMouseEnabled(false); }, "parent"},
        {"mouseChildren false takes the hit", [](Sprite& p, Sprite&) { p.setMouseChildren(false); }, "parent"},
        {"disabled parent lets child hit", [](Sprite& p, Sprite&) { p.setMouseEnabled(false); }, "child"},
        {"both flags off: transparent", [](Sprite& p, Sprite&) {
             // With both flags off neither the sprite nor its child can be a target, and the
             // search falls through to the stage behind them.
             p.setMouseEnabled(false);
             p.setMouseChildren(false);
         }, "stage"},
        {"hitArea replaces own graphics", [](Sprite& p, Sprite& c) {
             // The child is hidden so that it cannot take the hit. The parent's own fill still
             // covers (75, 50), but the hit area of 0..10 does not, which leaves the stage.
             c.setVisible(false);
             auto area = Shape::create();
             area->graphics().beginFill(0);
             area->graphics().drawRect(0, 0, 10, 10);
             p.addChild(area);
             area->setVisible(false);
             p.setHitArea(area);
         }, "stage"},
        {"hitArea covering the point", [](Sprite& p, Sprite& c) {
             c.setVisible(false);
             auto area = Shape::create();
             p.addChild(area); // the sprite's link to its hitArea is weak
             area->graphics().beginFill(0);
             // The area spans 70..80 by 40..50, so the tested point (75, 50) lies on its lower
             // edge, and that counts as a hit.
             area->graphics().drawRect(70, 40, 10, 10);
             p.setHitArea(area);
             p.graphics().clear();
         }, "parent"},
        {"shape passes the hit to its parent", [](Sprite&, Sprite& c) {
             auto s = Shape::create();
             s->graphics().beginFill(0);
             s->graphics().drawRect(60, 40, 30, 30);
             c.addChild(s);
             // With the child's own fill gone, the hit comes from the shape at 60..90 by 40..70. A
             // shape is not interactive, so the sprite holding it becomes the target.
             c.graphics().clear();
         }, "child"},
        {"outside the mask", [](Sprite& p, Sprite&) {
             auto m = Shape::create();
             m->graphics().beginFill(0);
             // The mask covers 0..20 in both directions. Outside it neither the masked parent nor
             // the child inside that parent can be hit.
             m->graphics().drawRect(0, 0, 20, 20);
             p.addChild(m);
             p.setMask(m);
         }, "stage"},
    };
    for (const Case& k : cases) {
        auto parent = rectSprite("parent", {0, 0, 100, 100});
        auto child = rectSprite("child", {50, 0, 50, 100});
        parent->addChild(child);
        stage.addChild(parent);
        k.setup(*parent, *child);
        InteractiveObject* t = stage.mouseTargetAt(75, 50);
        EXPECT_EQ(t->name(), k.expected) << k.name;
        // Each case changes flags or graphics for good, so its pair is taken off and the next case
        // builds a new one.
        stage.removeChild(parent);
    }
}

// Phase 2 is the target itself and phase 3 is bubbling. Over and out events bubble, so the parent
// also logs the child's; roll events do not, and fire for an object when the pointer enters or
// leaves it together with its descendants. Going from parent to child thus gives no rollOut on the
// parent, and leaving both rolls out the child first.
TEST_F(Routing, OverOutRollSequencesBetweenChildAndParent) {
    auto parent = rectSprite("parent", {0, 0, 100, 100});
    auto child = rectSprite("child", {50, 0, 50, 100});
    parent->addChild(child);
    stage.addChild(parent);
    EventLog log;
    log.attach(*parent, kMouseTypes, false);
    log.attach(*child, kMouseTypes, false);
    input.mouseMove(10, 10);
    EXPECT_EQ(log.text(), "rollOver@parent phase=2, mouseOver@parent phase=2");
    log.clear();
    input.mouseMove(75, 10);
    EXPECT_EQ(log.text(), "mouseOut@parent phase=2, rollOver@child phase=2, mouseOver@child phase=2, "
                          "mouseOver@parent phase=3");
    log.clear();
    input.mouseMove(150, 10);
    EXPECT_EQ(log.text(), "mouseOut@child phase=2, mouseOut@parent phase=3, rollOut@child phase=2, "
                          "rollOut@parent phase=2");
}

TEST_F(Routing, HoverFollowsTheListUnderAStillPointer) {
    auto a = rectSprite("a", {0, 0, 100, 100});
    stage.addChild(a);
    input.mouseMove(10, 10);
    EventLog log;
    log.attach(*a, {MouseEvent::ROLL_OUT}, false);
    a->setX(150);
    // No mouse event follows the move of the sprite. The frame itself has to look again at what
    // lies under the pointer at (10, 10).
    app->runFrames(1);
    EXPECT_EQ(log.text(), "rollOut@a phase=2");
}

TEST_F(Routing, ClickReleaseOutsideAndDoubleClick) {
    auto a = rectSprite("a", {0, 0, 50, 50});
    auto b = rectSprite("b", {100, 0, 50, 50});
    stage.addChild(a);
    stage.addChild(b);
    EventLog log;
    for (const std::string t : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK,
                                MouseEvent::DOUBLE_CLICK, MouseEvent::RELEASE_OUTSIDE}) {
        log.attach(*a, {t}, false);
        log.attach(*b, {t}, false);
    }
    input.mouseDown(10, 10);
    // Press and release hit different objects, so there is no click. The release goes to b first,
    // and then a, which was pressed, learns that it was released elsewhere.
    input.mouseUp(110, 10);
    EXPECT_EQ(log.text(), "mouseDown@a phase=2, mouseUp@b phase=2, releaseOutside@a phase=2");
    log.clear();
    input.doubleClick(10, 10);
    EXPECT_EQ(log.text(), "mouseDown@a phase=2, mouseUp@a phase=2, click@a phase=2, mouseDown@a phase=2, "
                          "mouseUp@a phase=2, click@a phase=2"); // not enabled
    log.clear();
    stage.setDoubleClickEnabled(true); // an ancestor's flag counts
    // Lets the time for a double click run out, so the clicks made before the flag was set cannot
    // pair with the next one.
    app->advance(1000);
    input.doubleClick(10, 10);
    EXPECT_EQ(log.text(), "mouseDown@a phase=2, mouseUp@a phase=2, click@a phase=2, mouseDown@a phase=2, "
                          "mouseUp@a phase=2, doubleClick@a phase=2");
    log.clear();
    app->advance(1000);
    input.click(10, 10);
    // A gap of 600 ms is already too long, so the second click is reported as a plain click
    // although double clicks are enabled.
    app->advance(600);
    input.click(10, 10); // too slow
    EXPECT_EQ(log.lines().back(), "click@a phase=2");
}

TEST_F(Routing, OnlyTheLeftButtonPressesAndReleaseOutsideTheWindowGoesToTheStage) {
    auto a = rectSprite("a", {0, 0, 50, 50});
    stage.addChild(a);
    EventLog log;
    log.attach(*a, {MouseEvent::MOUSE_DOWN, MouseEvent::RIGHT_MOUSE_DOWN, MouseEvent::RIGHT_MOUSE_UP,
                    MouseEvent::RELEASE_OUTSIDE, MouseEvent::CLICK}, false);
    log.attach(stage, {MouseEvent::MOUSE_UP}, false);
    // Button 3 is the right one. It yields its own pair of events, with no mouseDown, click or
    // change to the left button's state.
    input.mouseDown(10, 10, 3);
    input.mouseUp(10, 10, 3);
    EXPECT_EQ(log.text(), "rightMouseDown@a phase=2, rightMouseUp@a phase=2");
    log.clear();
    input.mouseDown(10, 10);
    input.mouseMove(-40, 300); // captured: still arrives
    input.mouseUp(-40, 300);
    // The point (-40, 300) lies outside the 200 by 100 window and hits no object, so the stage is
    // the target of the release, followed by releaseOutside on the pressed sprite.
    EXPECT_EQ(log.text(), "mouseDown@a phase=2, mouseUp@stage phase=2, releaseOutside@a phase=2");
}

TEST_F(Routing, WheelDeltaSignNotchesAndWritableDelta) {
    auto a = rectSprite("a", {0, 0, 50, 50});
    stage.addChild(a);
    std::vector<int> seen;
    a->addEventListener(MouseEvent::MOUSE_WHEEL, [&](MouseEvent& e) {
        seen.push_back(e.delta);
        // The same event object travels on to the stage, whose listener must see 99 and not the
        // original delta.
        e.delta = 99;
    });
    stage.addEventListener(MouseEvent::MOUSE_WHEEL, [&](MouseEvent& e) { seen.push_back(e.delta); });
    input.wheel(10, 10, 1);
    input.wheel(10, 10, 1, true);
    input.wheel(10, 10, 0.2); // 0.6: nothing yet
    input.wheel(10, 10, 0.2); // 1.2: one unit
    // One notch is worth 3 units, and the flag reverses the sign. Steps of 0.2 add up: 0.6 sends
    // no event, 1.2 sends one with a delta of 1. Each event leaves two entries, the sprite's and
    // the stage's.
    EXPECT_EQ(seen, (std::vector<int>{3, 99, -3, 99, 1, 99}));
}

TEST_F(Routing, FocusMovesBeforeMouseDownAndKeysGoToTheFocus) {
    // Stands in for an editable field: it takes the focus when pressed, gathers typed text and
    // counts the default key actions it is asked to perform.
    struct Field : Sprite {
        bool takesFocusOnPress() const override { return true; }
        std::string typed;
        void onTextInput(const std::string& t) override { typed += t; }
        int defaults = 0;
        void keyDownDefault(KeyboardEvent&) override { ++defaults; }
    };
    auto field = std::shared_ptr<Field>(new Field());
    field->setName("field");
    field->graphics().beginFill(0);
    field->graphics().drawRect(0, 0, 50, 50);
    auto button = rectSprite("button", {100, 0, 50, 50});
    stage.addChild(field);
    stage.addChild(button);
    std::vector<std::string> order;
    field->addEventListener(FocusEvent::FOCUS_OUT, [&] { order.push_back("focusOut"); });
    stage.addEventListener(MouseEvent::MOUSE_DOWN, [&](Event& e) {
        order.push_back("mouseDown@" + static_cast<DisplayObject*>(e.target())->name());
    }, true);
    input.click(10, 10);
    EXPECT_EQ(stage.focus(), field.get());
    std::vector<uint32_t> codes;
    stage.addEventListener(KeyboardEvent::KEY_DOWN, [&](KeyboardEvent& e) {
        codes.push_back(e.keyCode);
        codes.push_back(e.charCode);
        // The stage hears the key by bubbling, after the field; preventing it here still stops the
        // field's default, so that step must come after dispatch.
        if (e.keyCode == 'Z') e.preventDefault();
    });
    input.keyDown(SDLK_a, Mod::Shift);
    input.keyDown(SDLK_RETURN);
    input.keyDown(SDLK_z, Mod::Ctrl);
    input.typeText("é");
    // The key code is the upper-case letter whatever the modifiers, while the character code
    // follows Shift: 'A' with it, 'z' under Ctrl alone. Typed text adds no entries, since it
    // reaches the field through onTextInput.
    EXPECT_EQ(codes, (std::vector<uint32_t>{65, 'A', 13, 13, 90, 'z'}));
    EXPECT_EQ(field->defaults, 2); // the prevented Ctrl+Z is not performed
    EXPECT_EQ(field->typed, "é");
    input.click(110, 10);
    // The first click takes focus from nobody. On the second, focusOut comes before the button's
    // mouseDown, and the focus ends at null because a plain sprite does not take it.
    EXPECT_EQ(order, (std::vector<std::string>{"mouseDown@field", "focusOut", "mouseDown@button"}));
    EXPECT_EQ(stage.focus(), nullptr);
    codes.clear();
    input.keyDown(SDLK_F1);
    // F1 has a key code but no character, hence 0. With no focus set, the key still reaches the
    // stage.
    EXPECT_EQ(codes, (std::vector<uint32_t>{112, 0}));
}

TEST_F(Routing, ImeCompositionHoldsBackKeyDown) {
    int keys = 0;
    stage.addEventListener(KeyboardEvent::KEY_DOWN, [&] { ++keys; });
    input.imeCompose("ni");
    // While a composition is open, keys belong to the input method and produce no keyDown. After
    // the commit the same key is delivered, which makes the count 1.
    input.keyDown(SDLK_h);
    input.imeCommit("你");
    input.keyDown(SDLK_h);
    EXPECT_EQ(keys, 1);
}

TEST_F(Routing, HandCursorOverButtonModeAndOverride) {
    auto a = rectSprite("a", {0, 0, 50, 50});
    auto inner = rectSprite("inner", {0, 0, 20, 20});
    a->addChild(inner);
    a->setButtonMode(true);
    stage.addChild(a);
    // The pointer is over inner, which has no button mode; the hand comes from its ancestor.
    input.mouseMove(10, 10);
    EXPECT_EQ(app->window().cursor(), CursorKind::Hand);
    a->setUseHandCursor(false);
    // The cursor is checked after a mouse move, so each change of setting is followed by a move of
    // one pixel.
    input.mouseMove(11, 10);
    EXPECT_EQ(app->window().cursor(), CursorKind::Arrow);
    Cursor::set("ibeam");
    input.mouseMove(12, 10);
    EXPECT_EQ(app->window().cursor(), CursorKind::IBeam);
    // The named cursor is set through a static call and not on this application, so it is put back
    // before other tests run.
    Cursor::set("auto");
}

TEST_F(Routing, NamedCursorsOverrideTheRuleUntilAuto) {
    auto a = rectSprite("a", {0, 0, 50, 50});
    a->setButtonMode(true);
    stage.addChild(a);
    const std::pair<const char*, CursorKind> cases[] = {
        {"crosshair", CursorKind::Crosshair}, {"resize_ns", CursorKind::ResizeNS}, {"resize_we", CursorKind::ResizeWE}};
    int x = 10;
    for (const auto& [name, kind] : cases) {
        Cursor::set(name);
        input.mouseMove(++x, 10);
        EXPECT_EQ(app->window().cursor(), kind) << name;
    }
    Cursor::set("auto");
    input.mouseMove(++x, 10);
    EXPECT_EQ(app->window().cursor(), CursorKind::Hand) << "the rule again";
    // An unknown name throws and must leave the current cursor as it was, which the next line
    // confirms.
    EXPECT_THROW(Cursor::set("resize"), std::invalid_argument);
    EXPECT_EQ(Cursor::current(), "auto");
}

TEST_F(Routing, DragKeepsTheOffsetAndClampsToBounds) {
    auto a = rectSprite("a", {0, 0, 20, 20});
    a->setX(10);
    a->setY(10);
    stage.addChild(a);
    a->addEventListener(MouseEvent::MOUSE_DOWN, [&] {
        // The rectangle is a local that ends with this listener, yet the drag is clamped to it in
        // later moves, so its values have to be taken during the call.
        Rectangle bounds{0, 10, 100, 0};
        a->startDrag(false, &bounds);
    });
    input.mouseDown(15, 15);
    input.mouseMove(55, 80);
    // The press at 15 on a sprite at 10 gives an offset of 5, so the pointer at 55 puts x at 50.
    // In y, 80 - 5 = 75 is clamped to 10.
    EXPECT_EQ(a->x(), 50);
    EXPECT_EQ(a->y(), 10); // a zero-height rectangle fixes y
    input.mouseMove(500, 15);
    // The bounds limit the sprite's position, not its right edge: 500 - 5 = 495 becomes 100
    // although the sprite is 20 wide.
    EXPECT_EQ(a->x(), 100);
    a->stopDrag();
    input.mouseMove(20, 15);
    EXPECT_EQ(a->x(), 100);
}
