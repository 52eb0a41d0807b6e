/*
 * Shows check boxes on a test stage and checks their layout, their click area, how clicks and
 * set_value change the value, and their drawn colours. Boxes from make() sit at (50, 50) and count
 * CHANGE events in changes, so a click is written as 50 plus the point inside the box. In the
 * first test a box is removed before the next one takes its place, so that clicks reach the right
 * one.
 */
#include "UiStage.h"

#include "common/ui/components/CheckBox.h"
#include "platform/MouseEvent.h"

using common::ui::components::CheckBox;

namespace {

struct CheckBoxTest : uitest::UiStage {
    int changes = 0;
    std::shared_ptr<CheckBox> make(std::optional<std::string> label, double width, double height, int type = 0) {
        auto box = show(CheckBox::create(std::move(label), width, height, false, type), 50, 50);
        box->addEventListener(platform::Event::CHANGE, [this] { ++changes; });
        return box;
    }
};

// A 13 × 13 box.
struct SmallCheckBox : CheckBox {
    static std::shared_ptr<SmallCheckBox> create() {
        std::shared_ptr<SmallCheckBox> box(new SmallCheckBox());
        box->init("Small", 0, 16, false, TYPE_BLACK, std::nullopt, true);
        return box;
    }
    double getCheckBoxWidth() const override { return 13; }
    double getCheckBoxHeight() const override { return 13; }
};

} // namespace

TEST_F(CheckBoxTest, GeometryAndHitArea) {
    auto sized = make("Remember me", 120, 30);
    EXPECT_DOUBLE_EQ(sized->_text->x(), 21);
    EXPECT_DOUBLE_EQ(sized->_text->width(), 94);
    EXPECT_DOUBLE_EQ(sized->_border->y(), 7);
    EXPECT_DOUBLE_EQ(sized->_checkerShape->x(), 2.5);
    EXPECT_DOUBLE_EQ(sized->_checkerShape->y(), 9.5);
    // The drawn area starts 5 to the left and ends 5 past the width of 120. The click at 118 lies
    // inside it, although the text ends at 21 + 94 = 115.
    const auto area = sized->graphics().bounds(false);
    EXPECT_DOUBLE_EQ(area.x, -5);
    EXPECT_DOUBLE_EQ(area.x + area.width, 125);
    input.click(50 + 118, 50 + 15); // at the far end of the label area
    EXPECT_EQ(sized->get_value(), true);
    EXPECT_EQ(changes, 1);
    stage.removeChild(sized);

    auto free = make("Label", 0, 16);
    EXPECT_DOUBLE_EQ(free->_border->y(), 0);
    const auto freeArea = free->graphics().bounds(false);
    EXPECT_NEAR(freeArea.x + freeArea.width, free->_text->x() + free->_text->width() + 5, 1e-9);
    stage.removeChild(free);

    auto bare = make(std::nullopt, 0, 16);
    // A box created without a label gets no text later: set_label returns its argument and _text
    // stays null.
    EXPECT_EQ(bare->set_label("ignored"), "ignored");
    EXPECT_FALSE(bare->_text);
    input.click(50 + 30, 50 + 8); // beside the box: nothing there
    EXPECT_EQ(bare->get_value(), false);
    input.click(50 + 8, 50 + 8);
    EXPECT_EQ(bare->get_value(), true);

    auto small = SmallCheckBox::create();
    // The mark sits 1 from the edge of the 13-wide box, against 2.5 (9.5 - 7 vertically) in the
    // default box above.
    EXPECT_DOUBLE_EQ(small->_checkerShape->x(), 1);
    EXPECT_DOUBLE_EQ(small->_checkerShape->y() - small->_border->y(), 1);
}

TEST_F(CheckBoxTest, DisabledAndValueRules) {
    auto box = make("Disabled", 120, 30);
    box->set_enabled(false);
    EXPECT_DOUBLE_EQ(box->alpha(), 0.33);
    input.click(50 + 8, 50 + 15);
    EXPECT_EQ(changes, 0);
    // A disabled box refuses set_value as well as clicks, and returns the value it still holds.
    EXPECT_EQ(box->set_value(true), false);
    box->set_enabled(true);
    box->set_value(true);
    EXPECT_EQ(box->set_value(nullptr), false);
    box->toggle();
    EXPECT_EQ(box->get_value(), true);
    EXPECT_EQ(changes, 0);
}

TEST_F(CheckBoxTest, StylesAndDisposalOnRemoval) {
    auto white = show(CheckBox::create("White", 120, 30, true, CheckBox::TYPE_WHITE), 10, 10);
    EXPECT_EQ(white->_text->defaultTextFormat().color, 0xFFFFFFu);
    auto image = frame("checkbox-white");
    EXPECT_EQ(rgb(image, 10 + 8, 10 + 15), 0xFFFFFFu);  // the white mark
    EXPECT_EQ(rgb(image, 10 + 1, 10 + 9), 0x403F3Fu);   // the dark box beside it
    stage.removeChild(white);
    stage.addChild(white);
    // The box began checked, so a click that still reached it would turn the value to false.
    // Removal released it, and adding it again does not revive it.
    input.click(10 + 8, 10 + 15);
    EXPECT_EQ(white->get_value(), true);
}
