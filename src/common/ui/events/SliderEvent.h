#pragma once

#include "platform/Event.h"

namespace common::ui::events {

// A slider's report: bubbling, cancelable, carrying the value. The plain clone keeps only the type and flags.
class SliderEvent : public platform::Event {
public:
    static constexpr const char* CHANGE = "slider_change";
    static constexpr const char* ZOOM_CHANGE = "slider_zoom_change";
    static constexpr const char* SLIDER_ACCEPT = "slider_accept";
    static constexpr const char* SLIDER_REJECT = "slider_reject";
    static constexpr const char* STARTED = "slider_started";
    static constexpr const char* RELEASED = "slider_released";

    SliderEvent(std::string type, double sliderValue) : Event(std::move(type), true, true), sliderValue(sliderValue) {}

    double sliderValue;
};

} // namespace common::ui::events
