/*
 * Checks RadioButton together with RadioButtonGroup: the default selection, the order in which a
 * click reaches its listeners, the drawing and the switch that turns a button's own mouse handling
 * off. The fixture shows the buttons in a column and only then passes them to the group as one
 * list. A click is told first to the group's listeners, then to those of the button, and last to
 * plain click listeners, which can rely on the finished selection.
 */
#include "UiStage.h"

#include "common/ui/components/RadioButtonGroup.h"
#include "platform/MouseEvent.h"

using common::ui::components::RadioButton;
using common::ui::components::RadioButtonGroup;

namespace {

struct RadioButtonTest : uitest::UiStage {
    std::vector<std::shared_ptr<RadioButton>> buttons;
    std::shared_ptr<RadioButtonGroup> group;

    void build(int defaultIndex, int count = 3) {
        group = std::make_shared<RadioButtonGroup>(defaultIndex);
        for (int i = 0; i < count; ++i) {
            auto b = show(RadioButton::create(120, 30, std::nullopt, 0x000000), 10, 10 + 40 * i);
            b->set_label("Choice " + std::to_string(i));
            buttons.push_back(b);
        }
        group->addButtons(buttons);
    }
    std::vector<bool> selection() const {
        std::vector<bool> out;
        for (const auto& b : buttons) out.push_back(b->get_selected());
        return out;
    }
};

} // namespace

TEST_F(RadioButtonTest, DefaultIndexCases) {
    // With three buttons the valid indices are 0 to 2; 3 and -1 select nothing and raise no error.
    for (const auto& [index, expected] : std::vector<std::pair<int, std::vector<bool>>>{
             {0, {true, false, false}}, {2, {false, false, true}}, {3, {false, false, false}}, {-1, {false, false, false}}}) {
        buttons.clear();
        // Buttons of the previous pass are still on the stage and would lie under the new ones.
        stage.removeChildren();
        build(index);
        EXPECT_EQ(selection(), expected) << index;
    }
}

TEST_F(RadioButtonTest, ClickOrderAndTheSameEventFromTheGroup) {
    build(0);
    std::vector<std::string> order;
    platform::Event* fromGroup = nullptr;
    // Registered first but called second. The group sends the very same event object on, with
    // itself as target, and the button's listeners then see the button as target again.
    buttons[1]->addEventListener(platform::Event::CHANGE, [&](platform::Event& e) {
        EXPECT_EQ(&e, fromGroup);
        EXPECT_EQ(e.target(), buttons[1].get());
        order.push_back("button change");
    });
    group->addEventListener(platform::Event::CHANGE, [&](platform::Event& e) {
        fromGroup = &e;
        EXPECT_EQ(e.target(), group.get());
        order.push_back("group change");
    });
    // By the time a click listener runs, the old button has been cleared as well, so reading the
    // selection here is reliable.
    buttons[1]->addEventListener(platform::MouseEvent::CLICK, [&] {
        order.push_back(selection() == std::vector<bool>{false, true, false} ? "owner sees new selection" : "stale");
    });
    input.click(15, 65);
    EXPECT_EQ(order, (std::vector<std::string>{"group change", "button change", "owner sees new selection"}));
    input.click(15, 65); // clicking the selected one keeps it and reports again
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
    // Three entries per click, so the second click went through all three listeners again.
    EXPECT_EQ(order.size(), 6u);
}

TEST_F(RadioButtonTest, DrawingAndListenFlag) {
    build(0, 1);
    // Moves the pointer off the button so that no hover look gets into the picture.
    input.mouseMove(300, 250);
    auto image = frame("radio");
    EXPECT_EQ(rgb(image, 10 + 8, 10 + 15), 0x000000u); // the selection dot
    auto quiet = show(RadioButton::create(120, 30, std::nullopt, 0x000000, false, false), 10, 200);
    int changes = 0;
    quiet->addEventListener(platform::Event::CHANGE, [&] { ++changes; });
    platform::EventDispatcher* clicked = nullptr;
    // The target must be the button itself and not one of its inner parts, even with its own
    // listeners off.
    quiet->addEventListener(platform::MouseEvent::CLICK, [&](platform::Event& e) { clicked = e.target(); });
    input.mouseMove(15 + 100, 215); // far right of the label area still hits the button
    input.click(15 + 100, 215);
    EXPECT_EQ(clicked, quiet.get());
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(quiet->_hover->visible());
    EXPECT_FALSE(quiet->get_selected());

    // Off the stage and back: deaf until asked.
    stage.removeChild(buttons[0]);
    stage.addChild(buttons[0]);
    // Deselected first, so that a click that got through would be visible. Leaving the stage drops
    // the listeners, and coming back does not restore them; addListeners() does.
    buttons[0]->set_selected(false);
    input.click(15, 25);
    EXPECT_FALSE(buttons[0]->get_selected());
    buttons[0]->addListeners();
    input.click(15, 25);
    EXPECT_TRUE(buttons[0]->get_selected());
}
