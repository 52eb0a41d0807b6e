/*
 * Shows a clickable dot and exchanges its colour with a ColorPickerSelector panel created on the
 * first click. Opening hands the current colour to the panel, subscribes to its CHANGE and
 * COMPLETE events and puts it on an overlay layer or the stage. CHANGE copies the panel's colour
 * back and is passed on as a colour event; COMPLETE ends the subscription until the next opening.
 */
#include "common/ui/ColorPicker.h"

#include "common/ui/Shell.h"
#include "events/RightPanelEvent.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"

namespace common::ui {

std::shared_ptr<ColorPicker> ColorPicker::create(std::uint32_t color, Size width, Size height,
                                                 std::optional<std::uint32_t> backgroundColor,
                                                 std::optional<ColorPickerSelector::Palette> colorPalette) {
    std::shared_ptr<ColorPicker> picker(new ColorPicker());
    picker->init(color, width, height, backgroundColor, std::move(colorPalette));
    return picker;
}

void ColorPicker::init(std::uint32_t color, Size width, Size height, std::optional<std::uint32_t> backgroundColor,
                       std::optional<ColorPickerSelector::Palette> colorPalette) {
    color_ = color;
    colorSprite_ = platform::Sprite::create();
    colorSprite_->setButtonMode(true);
    colorSprite_->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &ColorPicker::onOpenColorPicker));
    // The dot is drawn before Box::init because that call places the content by its measured size.
    drawColor();
    colorPalette_ = std::move(colorPalette);
    Box::init(colorSprite_, width, height, backgroundColor.value_or(0), 1, 0, 0, {}, {});
}

std::uint32_t ColorPicker::set_color(std::uint32_t color) {
    color_ = color;
    drawColor();
    return color_;
}

void ColorPicker::drawColor() {
    auto& g = colorSprite_->graphics();
    g.clear();
    // The transparent square spans -14 to 14 on both axes and is filled before the line style is
    // set, so it gets no outline.
    g.beginFill(0x000000, 0);
    g.drawRect(-HIT_SIZE / 2, -HIT_SIZE / 2, HIT_SIZE, HIT_SIZE);
    g.endFill();
    g.lineStyle(1, 0xFFFFFF);
    g.beginFill(color_, 1);
    g.drawCircle(0, 0, COLOR_RADIUS);
    g.endFill();
}

void ColorPicker::onOpenColorPicker() {
    // colorPalette_ matters on the first opening only, since the panel is kept afterwards.
    if (!colorPickerSelector_) colorPickerSelector_ = ColorPickerSelector::create(1, colorPalette_);
    colorPickerSelector_->set_color(color_);
    colorPickerSelector_->addEventListener(platform::Event::COMPLETE,
                                           platform::listener(this, &ColorPicker::onColorPickerSelectorClose));
    colorPickerSelector_->addEventListener(platform::Event::CHANGE, platform::listener(this, &ColorPicker::onColorChange));

    std::shared_ptr<platform::DisplayObjectContainer> layer = Shell::layer(Shell::contentAlignedOverlay);
    if (!layer) {
        // Without a shell (a bare stage) the panel lies on the stage itself.
        platform::Stage* s = stage();
        if (!s) return;
        layer = std::static_pointer_cast<platform::DisplayObjectContainer>(s->shared_from_this());
    }
    // The panel becomes a child of layer, so the picker's origin is converted to that layer's
    // coordinates.
    const platform::Point p = layer->globalToLocal(localToGlobal({0, 0}));
    const double w = colorPickerSelector_->width();
    const double h = colorPickerSelector_->height();
    // With innerWidth 1000 and a 200 wide panel, p.x = 700 puts the panel at 707, while p.x = 850
    // would reach 1050 and flips it to 643.
    const double x = p.x + w > Shell::innerWidth ? p.x - w - PANEL_GAP : p.x + PANEL_GAP;
    const double y = p.y + h > Shell::innerHeight ? p.y - h - PANEL_GAP : p.y + PANEL_GAP;
    colorPickerSelector_->setX(x);
    colorPickerSelector_->setY(y);
    layer->addChild(colorPickerSelector_);
}

void ColorPicker::onColorChange(platform::Event& event) {
    // The panel's field sends its own "change", which bubbles through the panel: only the panel's commit counts.
    if (event.target() != colorPickerSelector_.get()) return;
    set_color(colorPickerSelector_->get_color());
    events::RightPanelEvent colorEvent(events::RightPanelEvent::CHANGE_OBJECT_COLOR);
    dispatchEvent(colorEvent);
}

// The panel object survives its closing, so the listeners added at opening are taken off here and
// added again next time.
void ColorPicker::onColorPickerSelectorClose() {
    colorPickerSelector_->removeEventListener(platform::Event::COMPLETE,
                                              platform::listener(this, &ColorPicker::onColorPickerSelectorClose));
    colorPickerSelector_->removeEventListener(platform::Event::CHANGE,
                                              platform::listener(this, &ColorPicker::onColorChange));
}

} // namespace common::ui
