#pragma once

#include "platform/Sprite.h"
#include "platform/TextField.h"
#include "platform/Tween.h"

#include <memory>
#include <string>

namespace platform {
class MouseEvent;
}

namespace components::editor::tools::helpers {

// The value read-out shown above the knob while it is dragged; takes no mouse input.
class ToolSliderTooltip : public platform::Sprite {
    PLATFORM_CLASS(ToolSliderTooltip)

    static constexpr int TOOLTIP_WIDTH = 30;
    static constexpr int TOOLTIP_HEIGHT = 15;

    static std::shared_ptr<ToolSliderTooltip> create();
    void set_text(const std::string& text) { label->setText(text); }

    std::shared_ptr<platform::TextField> label;

protected:
    ToolSliderTooltip() = default;
};

// A small whole-number slider: ruler, knob and tooltip. Dispatches a plain "change" on every drag step and once
// when the knob arrives after a press on the ruler; never from the setters.
class ToolSlider : public platform::Sprite {
    PLATFORM_CLASS(ToolSlider)

    static std::shared_ptr<ToolSlider> create();

    int get_min() const { return min_; }
    int set_min(int v);
    int get_max() const { return max_; }
    int set_max(int v);
    int get_value() const { return value_; }
    // Clamped, then snapped; places the knob.
    int set_value(int v);
    // Clamp to [min, max], then round halves up to a multiple of snapStep when snapping.
    int calculateValue(int v) const;
    void updateButtonPosition();
    double get_rulerWidth() const { return ruler->width(); }
    // Removes the stage listeners of a drag and cancels a running knob tween.
    void dispose();

    bool isSnap = false;
    int snapStep = 1;
    std::shared_ptr<platform::Sprite> button;
    std::shared_ptr<platform::Sprite> ruler;
    std::shared_ptr<ToolSliderTooltip> tooltip;
    platform::Point sliderPointGlobal;
    platform::Point sliderPointLocal;

protected:
    ToolSlider() = default;
    void init();
    // Replaces the ruler and knob with another look.
    void useParts(std::shared_ptr<platform::Sprite> newRuler, std::shared_ptr<platform::Sprite> newButton);
    void placeTooltip();
    void onRulerDown(platform::MouseEvent& e);
    void onButtonDown(platform::MouseEvent& e);
    void onButtonMove(platform::MouseEvent& e);
    void onButtonUp(platform::MouseEvent& e);
    void endDrag();

private:
    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
    platform::TweenHandle knobTween_;
    std::weak_ptr<platform::EventDispatcher> dragStage_;
};

} // namespace components::editor::tools::helpers
