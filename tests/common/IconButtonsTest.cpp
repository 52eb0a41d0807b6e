/*
 * Drives the icon, toggle, link and image buttons with simulated clicks and checks what listeners
 * receive. Buttons are mostly placed in a holder on the stage, and the listener sits on the
 * holder, so an event has to bubble up from the button to be heard. The tests also cover the
 * disabled state, missing icons and the events themselves, including which ones bubble and what a
 * clone keeps.
 */
#include "UiStage.h"

#include "common/ui/BreadCrumbsEvent.h"
#include "common/ui/components/IconButton.h"
#include "common/ui/components/ImageButton.h"
#include "common/ui/components/IconToggleButton.h"
#include "common/ui/components/TextLink.h"
#include "common/ui/events/ImageButtonEvent.h"
#include "common/ui/events/ToggleIconButtonEvent.h"
#include "platform/MouseEvent.h"

using namespace common::ui::components;
using common::ui::events::ToggleIconButtonEvent;

namespace {

using IconButtonsTest = uitest::UiStage;
constexpr const char* kIcon = "assets:icon_close";

} // namespace

TEST_F(IconButtonsTest, IconTintAndMissingSymbol) {
    auto icon = IconButton::create();
    EXPECT_EQ(icon->get_color(), 0u);
    EXPECT_EQ(icon->set_color(0x979797), 0x979797u); // no content: nothing to tint
    icon->set_asset(kIcon);
    ASSERT_TRUE(icon->get_content());
    const auto size = icon->boxWidth;
    icon->set_color(0x979797);
    EXPECT_EQ(icon->get_color(), 0x979797u);
    // Setting the same icon again must leave the box width as it was, so a repeated assignment
    // doesn't shift the layout.
    icon->set_asset(kIcon);
    EXPECT_EQ(icon->boxWidth, size);
    // An unknown symbol does not throw. It clears the content, and the colour then reads 0
    // although a tint was set earlier.
    icon->set_asset("assets:no_such_icon");
    EXPECT_FALSE(icon->get_content());
    EXPECT_EQ(icon->get_color(), 0u);
}

TEST_F(IconButtonsTest, ToggleButtonCaptionsEventsAndDisabled) {
    auto holder = show(platform::Sprite::create(), 20, 20);
    auto button = IconToggleButton::create(kIcon, "Show", "Hide", false, std::nullopt, false);
    holder->addChild(button);
    std::vector<std::string> heard;
    // The listener reads the toggle while the event is being handled, so the expected "on" after
    // the first click shows that the state flips before the event goes out.
    holder->addEventListener(ToggleIconButtonEvent::CLICK, [&](platform::Event& e) {
        heard.push_back(static_cast<ToggleIconButtonEvent&>(e).buttonID + (button->toggle ? " on" : " off"));
    });
    // The button starts disabled: half transparent, and a click on it sends nothing until
    // set_disabled(false).
    EXPECT_DOUBLE_EQ(button->alpha(), 0.5);
    input.click(25, 25);
    EXPECT_TRUE(heard.empty());
    button->set_disabled(false);
    input.click(25, 25);
    EXPECT_EQ(button->label->get_caption(), "Hide");
    input.click(25, 25);
    EXPECT_EQ(heard, (std::vector<std::string>{"no_id_provided on", "no_id_provided off"}));
    EXPECT_EQ(button->label->get_caption(), "Show");
    EXPECT_DOUBLE_EQ(button->label->x(), button->getChildAt(0)->width() + 10);
    // Setting the state from code sends no event, so the count stays at the two real clicks.
    // Listeners can therefore call it without setting off another round.
    button->set_toggle(true);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(IconButtonsTest, TextLinkIsTheClickTarget) {
    auto link = show(TextLink::create("Forgot password?", 80, 20), 10, 10);
    platform::EventDispatcher* target = nullptr;
    link->addEventListener(platform::MouseEvent::CLICK, [&](platform::Event& e) { target = e.target(); });
    input.click(30, 15);
    // The click lands inside the link's area, yet the target is the link itself and not the child
    // that shows the text.
    EXPECT_EQ(target, link.get());
    EXPECT_EQ(link->getChildAt(0)->x(), 5);
    link->set_value(42);
    EXPECT_EQ(link->get_value(), "");
    EXPECT_EQ(link->set_label("Help"), "Help");
}

// The three nested sprites separate bubbling from direct delivery: an event sent from the
// innermost one reaches the outer listener just by climbing through the middle one.
TEST_F(IconButtonsTest, EventsBubbleOrNotAndCopiesDropFields) {
    auto outer = show(platform::Sprite::create());
    auto middle = platform::Sprite::create();
    auto inner = platform::Sprite::create();
    outer->addChild(middle);
    middle->addChild(inner);
    std::string id;
    outer->addEventListener(common::ui::events::ImageButtonEvent::CLICK,
                            [&](platform::Event& e) { id = static_cast<common::ui::events::ImageButtonEvent&>(e).buttonID; });
    int crumbs = 0;
    outer->addEventListener(common::ui::BreadCrumbsEvent::CLICK, [&] { ++crumbs; });
    common::ui::events::ImageButtonEvent click(common::ui::events::ImageButtonEvent::CLICK, "zoom");
    inner->dispatchEvent(click);
    EXPECT_EQ(id, "zoom");
    inner->dispatchEvent(common::ui::BreadCrumbsEvent(common::ui::BreadCrumbsEvent::CLICK, "/a"));
    // The breadcrumb event does not bubble, so a listener must sit on the object that dispatches
    // it.
    EXPECT_EQ(crumbs, 0);
    // A clone is not an ImageButtonEvent and carries no buttonID. The static_cast used in the
    // listeners is valid on the original event but would not be on a clone.
    EXPECT_EQ(dynamic_cast<common::ui::events::ImageButtonEvent*>(click.clone().get()), nullptr);
}

TEST_F(IconButtonsTest, ComponentImageButtonHandlerOrEvent) {
    // The pixel vector must match the size: 12 x 12 = 144 entries.
    platform::Image picture{12, 12, std::vector<std::uint32_t>(144, 0xFF336699)};
    const std::string path = "/tmp/vellora-image-button.png";
    picture.savePng(path);
    auto holder = show(platform::Sprite::create(), 10, 10);
    auto plain = ImageButton::create(path, {}, std::nullopt, false);
    holder->addChild(plain);
    std::vector<std::string> ids;
    holder->addEventListener(common::ui::events::ImageButtonEvent::CLICK, [&](platform::Event& e) {
        ids.push_back(static_cast<common::ui::events::ImageButtonEvent&>(e).buttonID);
    });
    input.click(15, 15);
    EXPECT_TRUE(ids.empty());
    EXPECT_DOUBLE_EQ(plain->alpha(), 0.5);
    plain->set_disabled(false);
    input.click(15, 15);
    EXPECT_EQ(ids, std::vector<std::string>{"no_id_provided"});
    int called = 0;
    // Given a handler, the button calls it in place of sending the event, which is why the list of
    // ids stays at one entry.
    auto handled = ImageButton::create(path, [&] { ++called; }, "up");
    holder->addChild(handled);
    handled->setX(50);
    // The holder is at 10 and the button at 50 within it, so the button starts at 60 on the stage
    // and the click falls 5 units inside.
    input.click(65, 15);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(ids.size(), 1u);
}
