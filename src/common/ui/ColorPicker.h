#pragma once

#include "common/ui/Box.h"
#include "common/ui/ColorPickerSelector.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace common::ui {

// The colour dot of a form row. A click opens the shared colour panel in the content-aligned overlay beside the
// dot (flipped at the scene's right and bottom edges); every colour committed there is copied into the dot,
// which then sends one bubbling events::RightPanelEvent CHANGE_OBJECT_COLOR with itself as target. Listeners
// read `type` (what the colour is for) and `color` from the target.
class ColorPicker : public Box {
    PLATFORM_CLASS(ColorPicker)

    static constexpr double COLOR_RADIUS = 7;
    // The invisible square around the dot that takes the click.
    static constexpr double HIT_SIZE = 28;
    static constexpr double PANEL_GAP = 7;

    static std::shared_ptr<ColorPicker> create(std::uint32_t color = 0, Size width = {}, Size height = 35,
                                               std::optional<std::uint32_t> backgroundColor = {},
                                               std::optional<ColorPickerSelector::Palette> colorPalette = {});

    std::uint32_t get_color() const { return color_; }
    // Redraws the dot; sends nothing.
    std::uint32_t set_color(std::uint32_t color);
    const std::string& get_type() const { return type_; }
    const std::string& set_type(const std::string& type) { return type_ = type; }
    // Null until the first opening; then kept and shown again at every opening.
    const std::shared_ptr<ColorPickerSelector>& selector() const { return colorPickerSelector_; }
    const std::shared_ptr<platform::Sprite>& colorSprite() const { return colorSprite_; }

    void onOpenColorPicker();

protected:
    ColorPicker() = default;
    void init(std::uint32_t color, Size width, Size height, std::optional<std::uint32_t> backgroundColor,
              std::optional<ColorPickerSelector::Palette> colorPalette);

private:
    void drawColor();
    void onColorChange(platform::Event& event);
    void onColorPickerSelectorClose();

    std::uint32_t color_ = 0;
    std::string type_;
    std::shared_ptr<platform::Sprite> colorSprite_;
    std::shared_ptr<ColorPickerSelector> colorPickerSelector_;
    std::optional<ColorPickerSelector::Palette> colorPalette_;
};

} // namespace common::ui
