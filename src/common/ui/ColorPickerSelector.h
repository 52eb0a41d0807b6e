#pragma once

#include "common/ui/Box.h"
#include "common/ui/components/RoundedRectangle.h"
#include "platform/Scheduler.h"
#include "platform/TextField.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class KeyboardEvent;
class MouseEvent;
class Stage;
} // namespace platform

namespace common::ui {

// The floating colour panel: a grid of cells, a swatch and a hexadecimal field. Built once and reused at every
// opening. Sends "change" for each committed colour (a cell click, each edit of the field, Enter) and
// "complete" when it closes (a cell click, Enter, Escape, a click outside it). Stage clicks and keys reach it
// only 100 ms after it arrived on the stage, so the click that opened it cannot close it.
class ColorPickerSelector : public Box {
    PLATFORM_CLASS(ColorPickerSelector)

    using Palette = std::vector<std::uint32_t>;

    static constexpr double HEADER_HEIGHT = 30;
    static constexpr double COLORS_PADDING = 5;
    static constexpr double COLOR_RECT_WIDTH = 40;
    static constexpr double COLOR_RECT_HEIGHT = 20;
    static constexpr double TEXT_EDIT_WIDTH = 60;
    static constexpr double TEXT_EDIT_HEIGHT = 20;
    static constexpr double TEXT_EDIT_CORNER = 6;
    static constexpr double CELL_WIDTH = 18;
    static constexpr double CELL_HEIGHT = 18;
    static constexpr int ARMING_DELAY_MS = 100;

    // Without a palette the full 20 × 12 palette, column by column; a given palette is one row.
    static std::shared_ptr<ColorPickerSelector> create(double scaleFactor = 1,
                                                       std::optional<Palette> palette = std::nullopt,
                                                       std::uint32_t color = 0, Size width = {}, Size height = 20,
                                                       std::optional<std::uint32_t> backgroundColor = {});

    // Stores the colour only: the panel shows it at its next arrival on the stage.
    std::uint32_t get_color() const { return color_; }
    std::uint32_t set_color(std::uint32_t color) { return color_ = color; }
    int cellsX() const { return cellsX_; }
    int cellsY() const { return cellsY_; }
    const Palette& palette() const { return palette_; }
    // What a viewer sees: the panel, its cells container (cells named by decimal colour, then the frame), the
    // frame, the swatch and the field.
    const std::shared_ptr<platform::Sprite>& colorContainer() const { return colorContainer_; }
    const std::shared_ptr<platform::Sprite>& cellContainer() const { return cellContainer_; }
    const std::shared_ptr<platform::Sprite>& colorBorder() const { return colorBorder_; }
    const std::shared_ptr<platform::TextField>& colorTextField() const { return colorTextField_; }
    // The colour the swatch shows.
    std::uint32_t shownColor() const { return shownColor_; }
    // Clicks and keys on the stage are listened to.
    bool interactive() const { return hookedStage_ != nullptr; }

    void onCloseColorPicker();

protected:
    ColorPickerSelector() = default;
    void init(double scaleFactor, std::optional<Palette> palette, std::uint32_t color, Size width, Size height,
              std::optional<std::uint32_t> backgroundColor);

private:
    void draw();
    void drawBackground(double w, double h);
    void drawCells();
    void updateColor(bool commit = true, std::optional<std::uint32_t> color = std::nullopt);
    void updateColorSelection();
    void drawSwatch(std::uint32_t color);
    std::optional<std::uint32_t> readTextField() const;
    std::uint32_t cellColor(const platform::Event& event) const;
    void onAddedToStage();
    void onRemovedFromStage();
    void becomeInteractive();
    void unhook();
    void onStageClick(platform::MouseEvent& event);
    void onStageKey(platform::KeyboardEvent& event);
    void onColorClick(platform::MouseEvent& event);
    void onColorMouseOver(platform::MouseEvent& event);
    void onColorMouseOut();
    void onTextFieldChange();

    Palette palette_;
    int cellsX_ = 20;
    int cellsY_ = 12;
    std::uint32_t color_ = 0;
    std::uint32_t shownColor_ = 0;
    double scaleFactor_ = 1;
    std::shared_ptr<platform::Sprite> colorContainer_;
    std::shared_ptr<platform::Sprite> cellContainer_;
    std::shared_ptr<platform::Sprite> colorBorder_;
    std::shared_ptr<platform::Sprite> selectedColorRectangle_;
    std::shared_ptr<platform::Sprite> textFieldContainer_;
    std::shared_ptr<platform::TextField> colorTextField_;
    platform::CallLaterHandle arming_;
    bool closing_ = false;
    platform::Stage* hookedStage_ = nullptr;
};

} // namespace common::ui
