/*
 * Puts single menu components on a test stage, drives them with simulated clicks and mouse moves,
 * and checks their state, their events and pixels of the rendered frame. Most coordinates follow
 * from the sizes given at creation, so changing a size moves the points that a test clicks or
 * reads. Several tests wrap a component in a holder sprite to see which events bubble past it, or
 * to take it off the stage and put it back.
 */
#include "common/UiStage.h"

#include "platform/Assets.h"
#include "platform/EventLog.h"
#include "platform/MouseEvent.h"
#include "rightmenu/common/RightMenuTwoItemRow.h"
#include "rightmenu/common/SelectionGroup.h"
#include "rightmenu/components/AssetSprite.h"
#include "rightmenu/components/ImageToggleSwitch.h"
#include "rightmenu/components/ToggleSwitch.h"
#include "rightmenu/tools/ArrowStrokeButton.h"
#include "rightmenu/tools/LineStrokeButton.h"

#include <functional>

namespace {

using common::ui::layout::LayoutItem;
using rightmenu::common::SelectionGroup;
using rightmenu::components::AssetSprite;
using rightmenu::tools::ArrowStrokeButton;
using rightmenu::tools::LineStrokeButton;

// The normal pair is for a button at rest; the over pair is for one that is hovered or selected.
// The line colours belong to the sample drawn on the button.
constexpr std::uint32_t kNormal = 0x6E6F70, kOver = 0xF3F3F3, kLineNormal = 0xACACAC, kLineOver = 0x000000;

// At the default width three buttons fill a group of 180: x = 90 hits the second and x = 150 the
// third. The height of 25 puts the sample's middle near y = 12.
std::shared_ptr<LineStrokeButton> lineButton(double thickness, double width = 60) {
    return LineStrokeButton::create(width, 25, kNormal, kOver, kLineNormal, kLineOver, thickness);
}

// The name must be unique within the program, since a registered factory outlives the test that
// added it.
struct BuildingBlocks : uitest::UiStage {
    // A symbol "test:<name>" drawn as a w × h rectangle from its origin, for the rest of the program.
    static void symbol(const std::string& name, double w, double h) {
        platform::Assets::registerFactory("test:" + name, [w, h] {
            auto clip = platform::MovieClip::create();
            clip->graphics().beginFill(0x00AA00);
            clip->graphics().drawRect(0, 0, w, h);
            clip->graphics().endFill();
            return clip;
        });
    }
};

TEST_F(BuildingBlocks, TheSelectionGroupRaisesOneChangePerSelectionOfAMember) {
    // An empty before or act means that the step is left out. changes counts CHANGE events over
    // the whole case, including those that before or adding members might raise.
    struct Case {
        const char* name;
        std::function<void(SelectionGroup&)> before; // before the three members are added
        std::function<void(SelectionGroup&)> act;
        int changes, index;
        std::vector<bool> selected;
    };
    // An index set ahead of the members is kept and applied to them silently. Picking the selected
    // member again still raises CHANGE, while an index of 5 is stored, deselects all three and
    // raises nothing.
    const Case cases[] = {
        {"default index", {}, {}, 0, 0, {true, false, false}},
        {"index chosen before members", [](auto& g) { g.set_selectedIndex(1); }, {}, 0, 1, {false, true, false}},
        {"none chosen before members", [](auto& g) { g.set_selectedIndex(-1); }, {}, 0, -1, {false, false, false}},
        {"in range", {}, [](auto& g) { g.set_selectedIndex(2); }, 1, 2, {false, false, true}},
        {"the selected one again", {}, [](auto& g) { g.set_selectedIndex(0); }, 1, 0, {true, false, false}},
        {"out of range", {}, [](auto& g) { g.set_selectedIndex(5); }, 0, 5, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto group = show(SelectionGroup::create(180, 25, 0, "horizontal"));
        int changes = 0;
        // Attached before c.before runs, so that a CHANGE raised by an early index would be
        // counted.
        group->addEventListener(platform::Event::CHANGE, [&] { ++changes; });
        if (c.before) c.before(*group);
        std::vector<std::shared_ptr<LineStrokeButton>> buttons;
        for (int i = 1; i <= 3; ++i) {
            buttons.push_back(lineButton(i));
            group->add(std::make_shared<LayoutItem>(buttons.back()));
        }
        group->invalidateLayout();
        if (c.act) c.act(*group);
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(group->get_selectedIndex(), c.index);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(buttons[i]->get_selected(), c.selected[i]) << i;
        // Each case shows its own group in the same place, so the old one has to go first.
        stage.removeChild(group);
    }
}

TEST_F(BuildingBlocks, AClickSelectsOneMemberAndTheSelectStopsAtTheGroup) {
    // The holder sits above the group and shows whether a member's SELECT gets past it.
    auto holder = show(platform::Sprite::create());
    auto group = SelectionGroup::create(180, 25, 0, "horizontal");
    holder->addChild(group);
    std::vector<std::shared_ptr<LineStrokeButton>> buttons;
    for (int i = 1; i <= 3; ++i) {
        buttons.push_back(lineButton(i));
        group->add(std::make_shared<LayoutItem>(buttons.back()));
    }
    group->invalidateLayout();
    int changes = 0, selectsAbove = 0;
    group->addEventListener(platform::Event::CHANGE, [&] {
        ++changes;
        EXPECT_EQ(group->get_selectedIndex(), 1) << "the listener already sees the pick";
    });
    holder->addEventListener(platform::Event::SELECT, [&] { ++selectsAbove; });
    input.click(90, 12);
    input.click(90, 12);
    EXPECT_EQ(changes, 2) << "a click on the selected member counts too";
    EXPECT_EQ(selectsAbove, 0);
    EXPECT_FALSE(buttons[0]->get_selected());
    EXPECT_TRUE(buttons[1]->get_selected());

    auto image = frame("selection-group");
    // (3, 3) lies in the first button and (63, 3) in the second, both near the corner and clear of
    // the line sample.
    EXPECT_EQ(rgb(image, 3, 3), kNormal);
    EXPECT_EQ(rgb(image, 63, 3), kOver);
    EXPECT_EQ(rgb(image, 90, 12), kLineOver) << "the selected sample";

    // Once off the stage the group no longer coordinates its members.
    stage.removeChild(holder);
    show(holder);
    // The third button is now selected without the second being deselected, and its SELECT reaches
    // the holder because the group no longer stops it.
    input.click(150, 12);
    EXPECT_TRUE(buttons[1]->get_selected());
    EXPECT_TRUE(buttons[2]->get_selected());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(selectsAbove, 1);
}

TEST_F(BuildingBlocks, StrokeButtonsShowTheirSamplesAndTheOverLookWhileHovered) {
    // The three buttons are 25 high and start at y = 0, 40 and 80, so they do not overlap. Below,
    // y is written as the button's top plus the offset inside it.
    auto line = show(lineButton(3, 100), 0, 0);
    auto cross = show(ArrowStrokeButton::create(50, 25, kNormal, kOver, kLineNormal, kLineOver, 0), 0, 40);
    auto arrow = show(ArrowStrokeButton::create(50, 25, kNormal, kOver, kLineNormal, kLineOver, 5), 0, 80);
    auto image = frame("stroke-buttons");
    EXPECT_EQ(rgb(image, 5, 12), kNormal) << "the line starts 10 in";
    EXPECT_EQ(rgb(image, 12, 12), kLineNormal);
    // With a width of 100 and a margin of 10 the line runs from 10 to 90, so 88 is on it and 95 is
    // not.
    EXPECT_EQ(rgb(image, 88, 12), kLineNormal);
    EXPECT_EQ(rgb(image, 95, 12), kNormal);
    EXPECT_EQ(rgb(image, 25, 40 + 12), kLineNormal) << "the cross meets in the middle";
    EXPECT_EQ(rgb(image, 2, 40 + 2), kNormal) << "5 px in from the edge";
    // The centre is x = 25 and the triangle reaches 7.5 to each side, from 17.5 to 32.5: 19 is
    // inside and 34 is outside.
    EXPECT_EQ(rgb(image, 25 - 6, 80 + 12), kLineNormal) << "the triangle, 15 px wide";
    EXPECT_EQ(rgb(image, 25 + 9, 80 + 12), kNormal) << "its tip at cx + 7.5";

    input.mouseMove(50, 12);
    EXPECT_TRUE(line->get_hovered());
    EXPECT_EQ(rgb(frame(), 5, 12), kOver);
    int selects = 0;
    line->addEventListener(platform::Event::SELECT, [&] { ++selects; });
    input.click(50, 12);
    // The pointer has to leave first, otherwise hovering alone would explain the over look.
    input.mouseMove(50, 200);
    EXPECT_EQ(rgb(frame(), 5, 12), kOver) << "selected keeps the over look";
    line->set_selected(false);
    EXPECT_EQ(rgb(frame(), 5, 12), kNormal);
    EXPECT_EQ(selects, 1) << "a deselection is not announced";
}

TEST_F(BuildingBlocks, AssetSpritesFitTheirSymbolAndReportTheirBox) {
    struct Case {
        const char* name;
        double w, h;
        platform::Rectangle placed; // the clip's x, y, width, height in the 60 × 80 box
    };
    // The symbol is scaled by the smaller of 60 / w and 80 / h and centred. For "wide" that is
    // min(0.6, 1.6) = 0.6, giving 60 × 30 with (80 - 30) / 2 = 25 above it. A symbol without
    // height cannot be fitted by division, so it stays unscaled at the origin.
    const Case cases[] = {
        {"wide", 100, 50, {0, 25, 60, 30}},
        {"tall", 50, 100, {10, 0, 40, 80}},
        {"same proportions", 30, 40, {0, 0, 60, 80}},
        {"zero height", 100, 0, {0, 0, 100, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        symbol(c.name, c.w, c.h);
        auto sprite = AssetSprite::create(std::string("test:") + c.name, 60, 80);
        const auto& clip = sprite->get_movieClip();
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->x(), c.placed.x, 1e-9);
        EXPECT_NEAR(clip->y(), c.placed.y, 1e-9);
        EXPECT_NEAR(clip->width(), c.placed.width, 1e-9);
        EXPECT_NEAR(clip->height(), c.placed.height, 1e-9);
        // Guards the zero height case, where dividing by the symbol's height would give an
        // infinite scale.
        EXPECT_TRUE(std::isfinite(clip->scaleX()) && std::isfinite(clip->scaleY()));
        // The sprite reports the box it was created with, whatever its scale.
        sprite->setScaleX(2);
        EXPECT_EQ(sprite->width(), 60);
        EXPECT_EQ(sprite->height(), 80);
    }
    // No factory is registered under this name, so there is no clip, but the box keeps its size
    // for the layout.
    auto missing = AssetSprite::create(std::string("test:none"), 60, 80);
    EXPECT_FALSE(missing->get_movieClip());
    EXPECT_EQ(missing->width(), 60);
}

TEST_F(BuildingBlocks, TheHitRectangleTakesClicksAroundTheSymbolAndASecondReplacesIt) {
    symbol("dot", 20, 20);
    auto sprite = show(AssetSprite::create(std::string("test:dot"), 20, 20), 100, 100);
    int clicks = 0;
    sprite->addEventListener(platform::MouseEvent::CLICK, [&] { ++clicks; });
    // In the sprite's own coordinates this is (-3, -3), just outside the 20 × 20 symbol.
    input.click(97, 97);
    EXPECT_EQ(clicks, 0);
    sprite->setHitArea(-5, -5, 30, 30);
    input.click(97, 97);
    EXPECT_EQ(clicks, 1);
    // The new rectangle covers 0 to 40. The click at -3 now misses, so the old one is gone, and
    // the click at 35 hits, which makes two in all.
    sprite->setHitArea(0, 0, 40, 40);
    input.click(97, 97);
    input.click(135, 135);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(sprite->width(), 20);
}

TEST_F(BuildingBlocks, TheTwoItemRowCentresOneTileInEachHalf) {
    auto row = show(rightmenu::common::RightMenuTwoItemRow::create(250));
    auto left = uitest::block(40, 20), right = uitest::block(40, 20);
    row->addItems(std::make_shared<LayoutItem>(left, "center", "middle"),
                  std::make_shared<LayoutItem>(right, "center", "middle"));
    EXPECT_EQ(row->height(), 100);
    // Each half is 125 wide with its centre 62.5 in, and half of the 40 wide tile comes off that:
    // 42.5 on the left and 167.5 on the right. Vertically (100 - 20) / 2 = 40.
    EXPECT_NEAR(left->localToGlobal({0, 0}).x, 62.5 - 20, 1e-9);
    EXPECT_NEAR(right->localToGlobal({0, 0}).x, 125 + 62.5 - 20, 1e-9);
    EXPECT_NEAR(left->localToGlobal({0, 0}).y, 40, 1e-9);
    // The width is taken over and the height of 40 is ignored. The halves become 150 wide, so the
    // right tile starts at 150 + 75 - 20 = 205.
    row->resize(300, 40);
    EXPECT_EQ(row->height(), 100) << "the height it was built with";
    EXPECT_NEAR(right->localToGlobal({0, 0}).x, 150 + 75 - 20, 1e-9);
}

TEST_F(BuildingBlocks, TheToggleSwitchFlipsOnceAfterItsAnimation) {
    using rightmenu::components::ToggleSwitch;
    auto holder = show(platform::Sprite::create(), 50, 50);
    auto toggle = ToggleSwitch::create();
    holder->addChild(toggle);
    int toggled = 0, above = 0;
    toggle->addEventListener(ToggleSwitch::TOGGLED, [&] { ++toggled; });
    holder->addEventListener(ToggleSwitch::TOGGLED, [&] { ++above; });
    // The clicks follow the knob: x = 50 while the switch is off, 50 + 16 once it is on.
    input.click(50, 60);
    app->runFrames(5);
    EXPECT_FALSE(toggle->get_selected()) << "only once the knob arrived";
    input.click(50 + 8, 60); // the knob moved on: a second click within the animation
    // By now 19 frames have passed since the first click and 14 since the second. No flip yet
    // shows that the second click started the wait again; two more frames complete it.
    app->runFrames(14);
    EXPECT_EQ(toggled, 0) << "0.5 s from the second click";
    app->runFrames(2);
    EXPECT_TRUE(toggle->get_selected());
    EXPECT_EQ(toggled, 1);
    EXPECT_EQ(above, 0) << "TOGGLED does not bubble";

    // An assignment during a click's animation stands, silently.
    input.click(50 + 16, 60);
    app->runFrames(5);
    // The click was about to turn the switch off. The assignment cancels that pending flip, so the
    // state is still true after the animation's time and no TOGGLED is raised.
    toggle->set_selected(true);
    app->runFrames(20);
    EXPECT_TRUE(toggle->get_selected());
    EXPECT_EQ(toggled, 1);
    input.click(50 + 16, 60);
    app->runFrames(20);
    EXPECT_FALSE(toggle->get_selected()) << "clicks work again after the assignment";
    EXPECT_EQ(toggled, 2);

    stage.removeChild(holder);
    show(holder, 50, 50);
    // The switch is off at this point, so the click is aimed at the knob's off position.
    input.click(50, 60);
    app->runFrames(20);
    EXPECT_EQ(toggled, 2) << "off the stage once, deaf for good";
}

TEST_F(BuildingBlocks, TheImageToggleSwitchShowsOnePictureByItsState) {
    using rightmenu::components::ImageToggleSwitch;
    const std::string icons = "assets/img/button_icons/";
    auto toggle = show(
        ImageToggleSwitch::create(icons + "ver-stripes-selected.png", icons + "ver-stripes-deselected.png", 20, 20), 10,
        10);
    int changes = 0;
    toggle->addEventListener(platform::Event::CHANGE, [&] { ++changes; });
    // Taken before the click as the reference for both comparisons below; (20, 20) is the middle
    // of the 20 × 20 switch placed at (10, 10).
    const auto off = frame("image-toggle-off");
    input.click(20, 20);
    EXPECT_TRUE(toggle->get_selected());
    const auto on = frame("image-toggle-on");
    EXPECT_NE(off.at(20, 20), on.at(20, 20)) << "another picture";
    // Changes the picture back but raises no CHANGE, so the count stays at the one from the click.
    toggle->set_selected(false);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(frame().at(20, 20), off.at(20, 20));
    EXPECT_EQ(toggle->width(), 20);
}

} // namespace
