#pragma once

#include "common/ui/Box.h"
#include "common/ui/Label.h"
#include "common/ui/components/IDisableable.h"
#include "common/ui/components/Slider.h"

#include <memory>
#include <string>

namespace editor::bottom {

// The bottom bar's transparency control: a short slider over its caption between two dark separators. While the
// knob moves the read-out shows the value in whole percent; the slider's events bubble out unchanged.
class TransparencySlider : public common::ui::Box, public common::ui::components::IDisableable {
    PLATFORM_CLASS(TransparencySlider)
public:
    static constexpr double WIDTH = 117;
    static constexpr double HEIGHT = 38;
    static constexpr double SLIDER_WIDTH = 75;

    static std::shared_ptr<TransparencySlider> create();

    bool get_disabled() const override { return _slider->disabled; }
    bool set_disabled(bool value) { return _slider->set_disabled(value); }
    double get_value() const { return _slider->get_value(); }
    double set_value(double value) { return _slider->set_value(value); }
    const std::shared_ptr<common::ui::components::Slider>& slider() const { return _slider; }
    const std::shared_ptr<common::ui::Label>& caption() const { return _caption; }
    void dispose();

    // The whole percent shown for a value: floor(value × 100).
    static int percentOf(double value);

protected:
    TransparencySlider() = default;
    void init();

private:
    void onSliderChange(platform::Event& event);

    std::shared_ptr<common::ui::components::Slider> _slider;
    std::shared_ptr<common::ui::Label> _caption;
    std::string _languageId;
};

} // namespace editor::bottom
