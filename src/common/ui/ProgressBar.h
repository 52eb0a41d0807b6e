#pragma once

#include "common/ui/Box.h"
#include "platform/Shape.h"

namespace common::ui {

// A 5-px rounded track filled from the left as far as `percent` says (not clamped), centred in its box.
class ProgressBar : public Box {
    PLATFORM_CLASS(ProgressBar)

    static std::shared_ptr<ProgressBar> create(Size width, Size height, std::uint32_t progressColor,
                                               std::uint32_t progressBgColor);

    double get_percent() const { return _percent; }
    double set_percent(double value);
    // Draws for the given width; the thickness never changes.
    void redraw(double width, Size height);

    std::shared_ptr<platform::Sprite> container;
    std::shared_ptr<platform::Shape> backgroundBar;
    std::shared_ptr<platform::Shape> progressBar;
    double _percent = 0;
    std::uint32_t progressColor = 0;
    std::uint32_t progressBgColor = 0;

protected:
    ProgressBar() = default;
};

} // namespace common::ui
