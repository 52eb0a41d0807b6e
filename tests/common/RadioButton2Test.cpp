/*
 * Checks RadioButton2 alone, where each click toggles it, and inside a RadioButton2Group, where a
 * click selects one button and clears the others. The fixture builds three buttons in a group and
 * counts the group's change events. Disposing the group hands the buttons back to their lone
 * behaviour.
 */
#include "UiStage.h"

#include "common/ui/components/RadioButton2Group.h"

using common::ui::components::RadioButton2;
using common::ui::components::RadioButton2Group;

namespace {

struct RadioButton2Test : uitest::UiStage {
    std::vector<std::shared_ptr<RadioButton2>> buttons;
    std::shared_ptr<RadioButton2Group> group;
    int groupChanges = 0;

    void build(int defaultIndex) {
        group = std::make_shared<RadioButton2Group>(defaultIndex);
        // Attached before the buttons are added, so a change event caused by the default selection
        // would be counted too.
        group->addEventListener(platform::Event::CHANGE, [this] { ++groupChanges; });
        for (int i = 0; i < 3; ++i) {
            // Buttons are 30 high and 40 apart from y = 10, so y = 65 hits the second one.
            auto b = show(RadioButton2::create("Language " + std::to_string(i), 200, 30), 10, 10 + 40 * i);
            buttons.push_back(b);
            group->add(b);
        }
    }
    std::vector<bool> selection() const {
        std::vector<bool> out;
        for (const auto& b : buttons) out.push_back(b->get_selected());
        return out;
    }
};

} // namespace

TEST_F(RadioButton2Test, AloneItToggles) {
    auto lone = show(RadioButton2::create("Alone", 200, 30), 10, 200);
    int changes = 0;
    lone->addEventListener(platform::Event::CHANGE, [&] { ++changes; });
    for (bool expected : {true, false, true}) {
        input.click(190, 215); // far right, where nothing is drawn
        EXPECT_EQ(lone->get_selected(), expected);
    }
    EXPECT_EQ(changes, 3);
}

TEST_F(RadioButton2Test, GroupedOneStaysSelected) {
    build(0);
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, false}));
    // The default selection marks the button only; the group's own field stays empty until a
    // click.
    EXPECT_FALSE(group->selected);
    input.click(20, 65);
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(group->selected, buttons[1]);
    input.click(20, 65);
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
    // Both clicks count, even the second one that changed nothing, while the default selection did
    // not.
    EXPECT_EQ(groupChanges, 2);
    group->dispose();
    // Without the group the same click now toggles the button off, and the group no longer
    // reports.
    input.click(20, 65);
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(groupChanges, 2);
}

TEST_F(RadioButton2Test, DefaultIndexOutOfReachSelectsNone) {
    for (int index : {-1, 5}) {
        buttons.clear();
        build(index);
        EXPECT_EQ(selection(), (std::vector<bool>{false, false, false})) << index;
        group->dispose();
    }
}
