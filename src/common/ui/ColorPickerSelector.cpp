/*
 * Draws a colour panel with a swatch, a hex field and a grid of palette cells, and reports choices
 * as events. A cell click, the Return key and typing store the colour in color_ and send CHANGE;
 * hovering only previews it through shownColor_. Being added to the stage starts a short delay,
 * after which the panel listens to the stage's clicks and keys. Each way of closing goes through
 * unhook and ends with COMPLETE.
 */
#include "common/ui/ColorPickerSelector.h"

#include "constants/Colors.h"
#include "constants/KeyboardCodes.h"
#include "constants/Typography.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace common::ui {

using components::RoundedRectangle;

std::shared_ptr<ColorPickerSelector> ColorPickerSelector::create(double scaleFactor, std::optional<Palette> palette,
                                                                 std::uint32_t color, Size width, Size height,
                                                                 std::optional<std::uint32_t> backgroundColor) {
    std::shared_ptr<ColorPickerSelector> selector(new ColorPickerSelector());
    selector->init(scaleFactor, std::move(palette), color, width, height, backgroundColor);
    return selector;
}

void ColorPickerSelector::init(double scaleFactor, std::optional<Palette> palette, std::uint32_t color, Size width,
                               Size height, std::optional<std::uint32_t> backgroundColor) {
    // A custom palette becomes a single row. An empty one gives cellsX_ = 0, which does no harm in
    // drawCells because its loop then never reaches the modulo.
    if (palette) {
        palette_ = std::move(*palette);
        cellsX_ = static_cast<int>(palette_.size());
        cellsY_ = 1;
    } else {
        palette_.assign(constants::Colors::PALETTE_FULL.begin(), constants::Colors::PALETTE_FULL.end());
    }
    color_ = color;
    scaleFactor_ = scaleFactor;
    // draw reads the palette, cell counts, colour and scale set above, and creates the
    // colorContainer_ that Box::init takes as content, so it has to run between the two.
    draw();
    Box::init(colorContainer_, width, height, backgroundColor.value_or(0), 1, 0, 0, {}, {});
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &ColorPickerSelector::onAddedToStage));
    addEventListener(platform::Event::REMOVED_FROM_STAGE,
                     platform::listener(this, &ColorPickerSelector::onRemovedFromStage));
}

void ColorPickerSelector::draw() {
    const double s = scaleFactor_;
    const double w = (cellsX_ * CELL_WIDTH + 2 * COLORS_PADDING) * s;
    const double h = (cellsY_ * CELL_HEIGHT + COLORS_PADDING + HEADER_HEIGHT) * s;
    colorContainer_ = platform::Sprite::create();
    drawBackground(w, h);

    selectedColorRectangle_ = platform::Sprite::create();
    selectedColorRectangle_->setX(COLORS_PADDING * s);
    selectedColorRectangle_->setY(COLORS_PADDING * s);
    colorContainer_->addChild(selectedColorRectangle_);

    textFieldContainer_ = platform::Sprite::create();
    textFieldContainer_->setX((COLORS_PADDING * s + COLOR_RECT_WIDTH + COLORS_PADDING) * s);
    textFieldContainer_->setY(COLORS_PADDING * s);
    colorContainer_->addChild(textFieldContainer_);
    textFieldContainer_->addChild(RoundedRectangle::create(TEXT_EDIT_WIDTH * s, TEXT_EDIT_HEIGHT * s,
                                                           TEXT_EDIT_CORNER, 0x979797, true, 0xFFFFFF));
    // The border is 2 px larger and shifted by -1, so it forms a ring 1 px outside the field.
    auto border = RoundedRectangle::create(TEXT_EDIT_WIDTH * s + 2, TEXT_EDIT_HEIGHT * s + 2, TEXT_EDIT_CORNER,
                                           0x49C1FE, false, 0);
    border->setX(-1);
    border->setY(-1);
    textFieldContainer_->addChild(border);

    colorTextField_ = platform::TextField::create();
    colorTextField_->setWidth(TEXT_EDIT_WIDTH * s);
    colorTextField_->setHeight(TEXT_EDIT_HEIGHT * s);
    colorTextField_->setType("input");
    colorTextField_->setMultiline(false);
    colorTextField_->setSelectable(true);
    colorTextField_->setRestrict("ABCDEFabcdef0-9");
    colorTextField_->setMaxChars(6);
    auto format = constants::Typography::getFormLabel();
    // Only whole steps of the scale enlarge the text: 1.5 keeps the size and 2 doubles it. A
    // format without a size counts as 12.
    format.size = format.size.value_or(12) * std::trunc(s);
    colorTextField_->setDefaultTextFormat(format);
    textFieldContainer_->addChild(colorTextField_);

    cellContainer_ = platform::Sprite::create();
    cellContainer_->setX(COLORS_PADDING * s);
    cellContainer_->setY(HEADER_HEIGHT * s);
    colorContainer_->addChild(cellContainer_);
    drawCells();
    // Comes last because it needs both the swatch and the text field.
    updateColor();
}

// White top and left edges with dark right and bottom ones make the panel look raised. It is added
// to the container first and so lies below everything else.
void ColorPickerSelector::drawBackground(double w, double h) {
    auto background = platform::Sprite::create();
    auto& g = background->graphics();
    g.beginFill(0xD0D0D0);
    g.drawRect(0, 0, w, h);
    g.endFill();
    g.lineStyle(1, 0xFFFFFF);
    g.moveTo(0, 0);
    g.lineTo(w, 0);
    g.moveTo(0, 0);
    g.lineTo(0, h);
    g.lineStyle(1, 0x545354);
    g.moveTo(w, 0);
    g.lineTo(w, h);
    g.moveTo(0, h);
    g.lineTo(w, h);
    colorContainer_->addChild(background);
}

void ColorPickerSelector::drawCells() {
    const double s = scaleFactor_;
    auto outline = [s](platform::Graphics& g) {
        g.lineStyle(0.5, 0x000000, 1, false, "none");
        g.drawRect(0, 0, 17 * s, 17 * s);
    };
    for (int k = 0; k < static_cast<int>(palette_.size()); ++k) {
        const int c = k % cellsX_;
        const int r = k / cellsX_;
        // The grid is filled row by row, but the palette is stored column by column. With 3
        // columns and 2 rows, k = 4 is column 1, row 1 and reads entry 3. This relies on palette_
        // holding cellsX_ * cellsY_ entries.
        const std::uint32_t color = palette_[static_cast<size_t>(c * cellsY_ + r)];
        auto cell = platform::Sprite::create();
        cell->setButtonMode(true);
        cell->setX(c * CELL_WIDTH * s);
        cell->setY(r * CELL_HEIGHT * s);
        // The decimal colour doubles as the cell's name: cellColor parses it back, and
        // updateColorSelection finds the cell by it.
        cell->setName(std::to_string(color));
        auto& g = cell->graphics();
        g.beginFill(color);
        g.drawRect(s, s, 16 * s, 16 * s);
        g.endFill();
        outline(g);
        cell->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &ColorPickerSelector::onColorClick));
        cell->addEventListener(platform::MouseEvent::MOUSE_OVER,
                               platform::listener(this, &ColorPickerSelector::onColorMouseOver));
        cell->addEventListener(platform::MouseEvent::MOUSE_OUT,
                               platform::listener(this, &ColorPickerSelector::onColorMouseOut));
        cellContainer_->addChild(cell);
    }
    colorBorder_ = platform::Sprite::create();
    outline(colorBorder_->graphics());
    colorBorder_->setVisible(false);
    // The frame is shown on top of the hovered cell; if it took the mouse, the cell would get a
    // MOUSE_OUT at once.
    colorBorder_->setMouseEnabled(false);
    cellContainer_->addChild(colorBorder_);
}

// With commit and a colour, stores it and sends CHANGE, even if it equals the old one. With commit
// alone, just shows color_ again. Without commit, the colour is a preview and color_ stays
// untouched.
void ColorPickerSelector::updateColor(bool commit, std::optional<std::uint32_t> color) {
    if (commit && color) {
        color_ = *color;
        dispatchEvent(platform::Event(platform::Event::CHANGE));
    }
    drawSwatch(commit ? color_ : color.value_or(0));
    char hex[8];
    // drawSwatch has just set shownColor_. The mask limits the output to six digits, which fit the
    // buffer with their terminator: 0x03A9F4 gives "03A9F4".
    std::snprintf(hex, sizeof hex, "%06X", shownColor_ & 0xFFFFFFu);
    colorTextField_->setText(hex);
}

// Frames the cell of the current colour. For a colour outside the palette the frame stays hidden,
// as drawCells or the last closing left it.
void ColorPickerSelector::updateColorSelection() {
    for (std::uint32_t entry : palette_) {
        if (entry != color_) continue;
        if (auto cell = cellContainer_->getChildByName(std::to_string(entry))) {
            colorBorder_->setVisible(true);
            colorBorder_->setX(cell->x());
            colorBorder_->setY(cell->y());
        }
    }
}

// An empty field reads as 0, and text that is not plain hex gives no value. Eight digits are the
// most that fit 32 bits, so the conversion cannot overflow; "FF" gives 255.
std::optional<std::uint32_t> ColorPickerSelector::readTextField() const {
    const std::string& text = colorTextField_->text();
    if (text.empty()) return 0u;
    if (text.size() > 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
    return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
}

std::uint32_t ColorPickerSelector::cellColor(const platform::Event& event) const {
    // The listener sits on the cell, so currentTarget is the cell whose name holds the colour.
    auto* cell = dynamic_cast<platform::DisplayObject*>(event.currentTarget());
    return cell ? static_cast<std::uint32_t>(std::stoul(cell->name())) : 0;
}

void ColorPickerSelector::onAddedToStage() {
    // The colour may have changed while the panel was off the stage, so the swatch, text and frame
    // are refreshed at each showing.
    updateColor();
    updateColorSelection();
    // Cancelling first leaves one pending timer at most. The delay keeps the click that opened the
    // panel from reaching onStageClick and closing it again, and the weak pointer lets the panel
    // be destroyed while the timer waits.
    arming_.cancel();
    std::weak_ptr<ColorPickerSelector> weak = std::static_pointer_cast<ColorPickerSelector>(shared_from_this());
    arming_ = platform::callLater(ARMING_DELAY_MS, [weak] {
        if (auto self = weak.lock()) self->becomeInteractive();
    });
}

void ColorPickerSelector::becomeInteractive() {
    // A panel closed or taken off the stage before the delay ran must not take the stage's clicks and keys.
    platform::Stage* s = stage();
    if (!s || hookedStage_) return;
    // The stage is remembered because stage() may no longer return it when unhook has to remove
    // the listeners. A set pointer also prevents hooking twice.
    hookedStage_ = s;
    s->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &ColorPickerSelector::onStageClick));
    s->addEventListener(platform::KeyboardEvent::KEY_DOWN, platform::listener(this, &ColorPickerSelector::onStageKey));
    s->setFocus(colorTextField_);
    const int end = colorTextField_->length();
    colorTextField_->setSelection(end, end);
    colorTextField_->addEventListener(platform::Event::CHANGE,
                                      platform::listener(this, &ColorPickerSelector::onTextFieldChange));
}

// Undoes becomeInteractive, or stops it if the delay is still running. A repeated call finds
// hookedStage_ null and skips the stage.
void ColorPickerSelector::unhook() {
    arming_.cancel();
    if (hookedStage_) {
        hookedStage_->removeEventListener(platform::MouseEvent::CLICK,
                                          platform::listener(this, &ColorPickerSelector::onStageClick));
        hookedStage_->removeEventListener(platform::KeyboardEvent::KEY_DOWN,
                                          platform::listener(this, &ColorPickerSelector::onStageKey));
        hookedStage_ = nullptr;
    }
    colorTextField_->removeEventListener(platform::Event::CHANGE,
                                         platform::listener(this, &ColorPickerSelector::onTextFieldChange));
}

void ColorPickerSelector::onCloseColorPicker() {
    unhook();
    colorBorder_->setVisible(false);
    // Removing the panel triggers onRemovedFromStage; the flag makes that handler return, so
    // COMPLETE is sent once.
    closing_ = true;
    if (auto* p = parent()) p->removeChild(this);
    closing_ = false;
    dispatchEvent(platform::Event(platform::Event::COMPLETE));
}

void ColorPickerSelector::onRemovedFromStage() {
    // Taken away by someone else (its layer cleared): closed all the same, so no later key commits a colour.
    if (closing_) return;
    unhook();
    colorBorder_->setVisible(false);
    dispatchEvent(platform::Event(platform::Event::COMPLETE));
}

void ColorPickerSelector::onStageClick(platform::MouseEvent& event) {
    // The bounds are taken in stage coordinates to match stageX and stageY.
    const auto bounds = colorContainer_->getBounds(stage());
    if (!bounds.contains(event.stageX, event.stageY)) onCloseColorPicker();
}

// Return commits the field's text if it is readable and closes either way. Escape closes without a
// commit, but colours already sent while typing stay in color_.
void ColorPickerSelector::onStageKey(platform::KeyboardEvent& event) {
    if (event.keyCode == constants::KeyboardCodes::KEYBOARD_RETURN) {
        if (auto* s = stage()) s->setFocus(static_cast<platform::InteractiveObject*>(nullptr));
        if (auto value = readTextField()) updateColor(true, *value);
        onCloseColorPicker();
    } else if (event.keyCode == constants::KeyboardCodes::KEYBOARD_ESCAPE) {
        onCloseColorPicker();
    }
}

void ColorPickerSelector::onColorClick(platform::MouseEvent& event) {
    // The commit comes before closing: ColorPicker drops its CHANGE listener on COMPLETE and would
    // otherwise miss the colour.
    updateColor(true, cellColor(event));
    onCloseColorPicker();
}

void ColorPickerSelector::onColorMouseOver(platform::MouseEvent& event) {
    auto* cell = dynamic_cast<platform::DisplayObject*>(event.currentTarget());
    if (!cell) return;
    colorBorder_->setVisible(true);
    colorBorder_->setX(cell->x());
    colorBorder_->setY(cell->y());
    // The preview also fills the hex field, which is what Return reads.
    updateColor(false, cellColor(event));
}

// Hides the frame only; the swatch and hex text keep the last hovered colour.
void ColorPickerSelector::onColorMouseOut() { colorBorder_->setVisible(false); }

// Commits while the user types, but redraws just the swatch. Going through updateColor would
// rewrite the field, turning a typed "F" into "00000F". Unreadable text leaves the colour as it
// was.
void ColorPickerSelector::onTextFieldChange() {
    auto value = readTextField();
    if (!value) return;
    color_ = *value;
    dispatchEvent(platform::Event(platform::Event::CHANGE));
    drawSwatch(color_);
}

void ColorPickerSelector::drawSwatch(std::uint32_t color) {
    shownColor_ = color;
    const double s = scaleFactor_;
    auto& g = selectedColorRectangle_->graphics();
    g.clear();
    g.lineStyle(1, 0x979797);
    g.beginFill(shownColor_);
    g.drawRect(0, 0, COLOR_RECT_WIDTH * s, COLOR_RECT_HEIGHT * s);
    g.endFill();
}

} // namespace common::ui
