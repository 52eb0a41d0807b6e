#pragma once

#include "common/ui/DropContainer.h"
#include "common/ui/Row.h"
#include "common/ui/components/Slider.h"
#include "platform/MovieClip.h"

#include <memory>
#include <string>

namespace editor::bottom {

// The zoom drop: a slider from 100 % to 300 % with accept and reject icons. It raises, on itself and bubbling,
// "slider_zoom_change" with the zoom factor while the knob moves, "slider_accept" and "slider_reject" (both with
// value 0); a reject first puts the knob back where it was when the drop opened.
class Zoom : public common::ui::DropContainer {
    PLATFORM_CLASS(Zoom)
public:
    static constexpr double SLIDER_WIDTH = 120;
    static constexpr double ICON_ROW_WIDTH = 50;
    static constexpr double CONTENT_HEIGHT = 10;
    static constexpr double SPACING = 10;
    static constexpr double MIN_FACTOR = 1;
    static constexpr double FACTOR_RANGE = 2;

    // A symbol that reports its own size, for the accept and reject icons.
    class IconButton : public platform::MovieClip {
        PLATFORM_CLASS(IconButton)
    public:
        static std::shared_ptr<IconButton> create(const std::string& symbol);
        double width() const override;
        double height() const override;
        std::shared_ptr<platform::DisplayObject> icon;

    protected:
        IconButton() = default;
    };

    static std::shared_ptr<Zoom> create();

    // Zoom factor for a slider value, and back (the slider clamps).
    static double factorOf(double sliderValue) { return sliderValue * FACTOR_RANGE + MIN_FACTOR; }
    static double sliderValueOf(double factor) { return (factor - MIN_FACTOR) / FACTOR_RANGE; }
    // The percentage shown for a factor: floor(factor × 100), no decimals.
    static int percentOf(double factor);
    static std::string percentText(double factor) { return std::to_string(percentOf(factor)) + "%"; }

    void saveSliderPosition();
    void resetSliderPosition();
    double getSliderValue() const { return slider->get_value(); }
    double savedSliderValue() const { return _sliderValue; }
    const std::shared_ptr<IconButton>& acceptButton() const { return _accept; }
    const std::shared_ptr<IconButton>& rejectButton() const { return _reject; }
    void dispose();

    std::shared_ptr<common::ui::components::Slider> slider;

protected:
    Zoom() = default;
    void init();

private:
    void onSliderChange();
    void onAcceptClick();
    void onRejectClick();

    std::shared_ptr<IconButton> _accept;
    std::shared_ptr<IconButton> _reject;
    double _sliderValue = 0;
};

} // namespace editor::bottom
