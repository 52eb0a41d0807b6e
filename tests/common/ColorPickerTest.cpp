/*
 * Drives a colour dot and its pop-up panel through mouse, keyboard and direct calls, and checks
 * which colours are committed and when the panel closes. The fixture puts the dot in a row and
 * redirects the shell's overlay layer to its own sprite, where an open panel becomes a child.
 * Commit events bubble from the dot to the row, which records the dot's colour in committed. A
 * panel is created once and reused, and it reacts to input only after a delay, so most tests go
 * through open(), which also advances the clock.
 */
#include "UiStage.h"

#include "common/ui/ColorPicker.h"
#include "common/ui/Shell.h"
#include "common/ui/components/form/ColorPickerFormControl.h"
#include "constants/Colors.h"
#include "events/RightPanelEvent.h"
#include "platform/EventLog.h"
#include "support/ScopedHook.h"

#include <SDL_keycode.h>

using common::ui::ColorPicker;
using common::ui::ColorPickerSelector;
using common::ui::Shell;
using common::ui::components::form::ColorPickerFormControl;

namespace {

// A dot at (20, 20) inside a named row on a 900 × 700 stage; the panel goes into an overlay layer at the origin.
struct ColorPickerTest : uitest::UiStage {
    std::shared_ptr<platform::Sprite> overlay;
    std::shared_ptr<platform::Sprite> row = show(platform::Sprite::create());
    std::shared_ptr<ColorPicker> picker;
    std::vector<std::uint32_t> committed; // the dot's colour at each event, read from the event's target
    platform::EventLog log;
    // Declared after overlay, so it is destroyed first and the hook goes before the sprite its
    // lambda returns. The lambda reads overlay when called, which lets the constructor fill it
    // later.
    const testsupport::ScopedHook overlayLayer{Shell::contentAlignedOverlay, [this] { return overlay; }};

    ColorPickerTest() {
        input.resize(900, 700);
        overlay = show(platform::Sprite::create());
        picker = ColorPicker::create(0x000000);
        picker->setX(20);
        picker->setY(20);
        row->setName("row");
        row->addChild(picker);
        // The listener sits on the row, but e.target() is still the dot that dispatched the event,
        // so the cast reaches the picker.
        row->addEventListener(events::RightPanelEvent::CHANGE_OBJECT_COLOR, [this](platform::Event& e) {
            committed.push_back(dynamic_cast<ColorPicker*>(e.target())->get_color());
        });
        log.attach(*row, {events::RightPanelEvent::CHANGE_OBJECT_COLOR}, false);
    }

    // Clicks the dot and lets the delay run out, so the returned panel already takes input. Tests
    // about the delay itself click the dot directly instead.
    std::shared_ptr<ColorPickerSelector> open() {
        input.click(20, 20);
        app->advance(150);
        return picker->selector();
    }
    // A closed panel stays in selector() for reuse, so a non-null pointer is not enough: it counts
    // as open only while it is a child of the overlay.
    bool isOpen() const { return picker->selector() && picker->selector()->parent() == overlay.get(); }
    // The centre of cell (column, row) in stage coordinates.
    platform::Point cellPoint(int c, int r) const {
        // Cells are 18 apart and 9 is half of that. Cell (14, 5) has its centre at (261, 99)
        // inside the container, which is then converted to stage coordinates.
        auto cells = picker->selector()->cellContainer();
        return cells->localToGlobal({c * 18 + 9.0, r * 18 + 9.0});
    }
};

TEST_F(ColorPickerTest, PanelSizeFollowsThePalette) {
    const auto full = ColorPickerSelector::create();
    // The background is the grid plus 10 in width and 35 in height: 20 columns and 12 rows give 20
    // × 18 + 10 = 370 and 12 × 18 + 35 = 251. The six skin colours in one row give 118 and 53.
    EXPECT_DOUBLE_EQ(full->colorContainer()->getChildAt(0)->getRect(full->colorContainer().get()).width, 370);
    EXPECT_DOUBLE_EQ(full->colorContainer()->getChildAt(0)->getRect(full->colorContainer().get()).height, 251);
    const auto skin = ColorPickerSelector::create(
        1, ColorPickerSelector::Palette(constants::Colors::PALETTE_SKIN.begin(), constants::Colors::PALETTE_SKIN.end()));
    EXPECT_DOUBLE_EQ(skin->colorContainer()->getChildAt(0)->getRect(skin->colorContainer().get()).width, 118);
    EXPECT_DOUBLE_EQ(skin->colorContainer()->getChildAt(0)->getRect(skin->colorContainer().get()).height, 53);
    EXPECT_EQ(skin->cellsX(), 6);
    EXPECT_EQ(skin->cellsY(), 1);
}

TEST_F(ColorPickerTest, CellsRunColumnByColumnAndBlackFramesTheTopLeftCell) {
    const auto selector = open();
    ASSERT_TRUE(isOpen());
    const auto& cells = selector->cellContainer();
    // Cell k lies at column k mod 20, row k div 20 and shows palette entry column × 12 + row.
    for (int k : {0, 1, 19, 20, 21, 239}) {
        // Child order runs along the rows while the palette runs down the columns. Child 21 is
        // column 1, row 1 and shows entry 1 × 12 + 1 = 13, not entry 21.
        const int c = k % 20, r = k / 20;
        const auto cell = cells->getChildAt(k);
        EXPECT_EQ(cell->name(), std::to_string(constants::Colors::PALETTE_FULL[c * 12 + r])) << k;
        EXPECT_DOUBLE_EQ(cell->x(), c * 18);
        EXPECT_DOUBLE_EQ(cell->y(), r * 18);
    }
    EXPECT_TRUE(selector->colorBorder()->visible());
    EXPECT_DOUBLE_EQ(selector->colorBorder()->x(), 0);
    EXPECT_DOUBLE_EQ(selector->colorBorder()->y(), 0);
    EXPECT_EQ(selector->colorTextField()->text(), "000000");
    frame("color_panel");
}

TEST_F(ColorPickerTest, HoverPreviewsAndAClickCommitsOnceAndCloses) {
    const auto selector = open();
    const auto red = cellPoint(2 + 12, 5); // a cell of the web-safe block
    input.mouseMove(red.x, red.y);
    // The expected colour is read from the panel, so the test does not depend on which palette
    // entry lies under the pointer. Hovering changes only the panel: the dot keeps its colour
    // until a click.
    const std::uint32_t hovered = selector->shownColor();
    EXPECT_NE(hovered, 0u);
    EXPECT_EQ(picker->get_color(), 0u);
    EXPECT_TRUE(committed.empty());

    input.mouseMove(600, 600); // off the cells: the preview stays
    EXPECT_FALSE(selector->colorBorder()->visible());
    input.click(890, 690); // outside the panel: closes, commits nothing
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(committed.empty());

    open();
    input.click(red.x, red.y);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(committed, std::vector<std::uint32_t>{hovered});
    // Phase 3 is the bubbling phase: the row receives the event on its way up from the dot.
    EXPECT_EQ(log.text(), "events.rightpanel.change_object_color@row phase=3");

    // The same colour again still commits; the panel is reused, not rebuilt.
    EXPECT_EQ(open(), selector);
    input.click(red.x, red.y);
    EXPECT_EQ(committed.size(), 2u);
}

TEST_F(ColorPickerTest, TypingCommitsEachKeystrokeEnterRewritesAndEscapeKeeps) {
    auto selector = open();
    EXPECT_EQ(&*selector->colorTextField(), stage.focus());
    input.keyDown(SDLK_BACKSPACE); // "00000"
    input.keyDown(SDLK_BACKSPACE);
    input.keyDown(SDLK_BACKSPACE);
    input.keyDown(SDLK_BACKSPACE);
    input.keyDown(SDLK_BACKSPACE);
    input.keyDown(SDLK_BACKSPACE); // "" reads 0
    // The deletions commit too, since each one changes the text, so the list is emptied before the
    // typing that is to be counted.
    committed.clear();
    input.typeText("f");
    input.typeText("f");
    // Each character commits the number read so far: "f" is 0x00000F and "ff" is 0x0000FF.
    EXPECT_EQ(committed, (std::vector<std::uint32_t>{0x00000F, 0x0000FF}));
    // Enter commits once more, which makes three entries, pads the text to six digits and closes
    // the panel.
    input.keyDown(SDLK_RETURN);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(selector->colorTextField()->text(), "0000FF");
    EXPECT_EQ(committed.size(), 3u);
    EXPECT_EQ(picker->get_color(), 0x0000FFu);

    open();
    input.typeText("0"); // maxChars keeps six digits: nothing added, nothing committed
    // Removing the last digit of "0000FF" leaves "0000F", which reads as 0x00000F and is committed
    // at once. Escape then has nothing to take back.
    input.keyDown(SDLK_BACKSPACE);
    input.keyDown(SDLK_ESCAPE);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(picker->get_color(), 0x00000Fu); // "00000F" committed by the edit, kept by Escape
}

TEST_F(ColorPickerTest, TheOpeningClickDoesNotCloseAndAnEarlyCloseArmsNothing) {
    input.click(20, 20);
    ASSERT_TRUE(isOpen());
    // The panel is on the stage at once but ignores input until the delay has passed. Otherwise
    // the click on the dot, which lies outside the panel, could count as a click that closes it.
    EXPECT_FALSE(picker->selector()->interactive());
    app->advance(150);
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(picker->selector()->interactive());
    input.click(890, 690);
    EXPECT_FALSE(isOpen());

    // Taken off the stage before the delay ran: the delay arms nothing and a later Enter commits nothing.
    input.click(20, 20);
    // Removes the panel directly instead of closing it through a click or key, while the delay is
    // still pending.
    overlay->removeChild(picker->selector());
    app->advance(150);
    EXPECT_FALSE(picker->selector()->interactive());
    input.keyDown(SDLK_RETURN);
    EXPECT_TRUE(committed.empty());
    picker->set_color(0x123456); // the dot no longer listens to the panel
    EXPECT_TRUE(committed.empty());
}

TEST_F(ColorPickerTest, PlacementFlipsAtTheRightAndBottomEdges) {
    struct Case {
        double x, y;
        bool flipX, flipY;
    };
    // The row stands at the origin, so the dot's position is also its stage position. On the 900 ×
    // 700 stage a panel about 370 × 251 fits beside (100, 100), but below y = 600 it would end
    // near 858 and so goes above the dot.
    for (const Case& c : {Case{100, 100, false, false}, Case{1000, 100, true, false}, Case{100, 600, false, true},
                          Case{1000, 600, true, true}}) {
        picker->setX(c.x);
        picker->setY(c.y);
        // Opened by a call, since a dot at x = 1000 lies outside the 900-wide stage where a click
        // would have to land.
        picker->onOpenColorPicker();
        const auto& panel = picker->selector();
        EXPECT_DOUBLE_EQ(panel->x(), c.flipX ? c.x - panel->width() - 7 : c.x + 7) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(panel->y(), c.flipY ? c.y - panel->height() - 7 : c.y + 7) << c.x << "," << c.y;
        // Closes the panel so that the next case opens it afresh and places it again.
        panel->onCloseColorPicker();
    }
}

TEST_F(ColorPickerTest, OpeningShowsAColourSetFromOutsideWithoutAFrameWhenNoCellHasIt) {
    picker->set_color(0x123456);
    EXPECT_TRUE(committed.empty());
    const auto selector = open();
    EXPECT_EQ(selector->colorTextField()->text(), "123456");
    EXPECT_EQ(selector->shownColor(), 0x123456u);
    EXPECT_FALSE(selector->colorBorder()->visible());
}

TEST_F(ColorPickerTest, FormControlValueIsTheColour) {
    const auto control = ColorPickerFormControl::create();
    EXPECT_EQ(control->get_value(), 0xFFFFFF);
    // null and text that is no number both read as 0, and set_value returns the number that was
    // stored.
    EXPECT_EQ(control->set_value(nullptr), 0);
    EXPECT_EQ(control->colorPicker()->get_color(), 0u);
    EXPECT_EQ(control->set_value(0x00FF00), 65280);
    EXPECT_EQ(control->get_value(), 65280);
    EXPECT_EQ(control->set_value("text"), 0);

    auto skin = std::dynamic_pointer_cast<ColorPickerFormControl>(ColorPickerFormControl::fromArgs(
        {12.0, 12.0, double(0xFF9966), nlohmann::ordered_json::array({0xFF9966, 0xFADEBE})}));
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->get_value(), 0xFF9966);
    // The two colours passed as the palette become two columns, which shows that the arguments
    // reach the panel.
    skin->colorPicker()->onOpenColorPicker();
    EXPECT_EQ(skin->colorPicker()->selector()->cellsX(), 2);
}

} // namespace
