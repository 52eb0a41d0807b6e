#pragma once

#include "common/ui/components/FloatingReadOut.h"
#include "platform/Geometry.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"

#include <memory>

namespace platform {
class MouseEvent;
}

namespace common::ui::components {

// The knob of a slider: a blue disc that reports 16 × 16.
class KnobShape : public platform::Shape {
    PLATFORM_CLASS(KnobShape)

    static constexpr double KNOB_RADIUS = 8;

    static std::shared_ptr<KnobShape> create();
    double width() const override { return 2 * KNOB_RADIUS; }
    double height() const override { return 2 * KNOB_RADIUS; }

protected:
    KnobShape() = default;
};

// A horizontal slider from 0 to 1: the knob is dragged along the rail with a read-out above it, reporting
// "slider_started", "slider_change" per move and "slider_released". The stage is listened to only during a drag.
class Slider : public platform::Sprite {
    PLATFORM_CLASS(Slider)

    static constexpr double RAIL_HEIGHT = 6;

    static std::shared_ptr<Slider> create(double width);

    double get_value() const { return _value; }
    double set_value(double value);
    bool set_disabled(bool value);
    void resize(double width);
    void setNormalizedValue(double value);
    double height() const override { return RAIL_HEIGHT; }

    void onKnobMouseDown();
    void onKnobMouseMove();
    // Runs the release steps only while a drag is under way.
    void onKnobMouseUp();

    bool disabled = false;
    double _value = 0;
    bool dragging = false;
    std::shared_ptr<platform::Shape> rail;
    std::shared_ptr<KnobShape> knobShape;
    std::shared_ptr<platform::Sprite> knob;
    platform::Rectangle railBounds;
    double sliderWidth = 0;
    std::shared_ptr<platform::Sprite> floatingContainer;
    std::shared_ptr<FloatingReadOut> m_floatingReadOut;
    double m_normalizedValue = 0;

protected:
    Slider() = default;

private:
    void placeReadOut();
    void stopStageListening();
    void onRemovedFromStage();

    std::weak_ptr<platform::DisplayObject> listeningStage_;
};

} // namespace common::ui::components
