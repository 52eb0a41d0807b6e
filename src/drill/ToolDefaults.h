#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace drill {

// The drawing-tool defaults the document reads. The stroke lists are constants (workers read them); the current
// defaults are the drawing tools' settings object, which registers itself with setInstance.
class ToolDefaults {
public:
    static constexpr std::array<double, 3> PEN_LINE_STROKES{1, 1.8, 3};
    // 0 is a line without an arrow tip.
    static constexpr std::array<double, 4> PEN_ARROW_STROKES{0, 2.5, 3.75, 5};
    // The defaults before the user changes them.
    static constexpr double INITIAL_LINE_STROKE = PEN_LINE_STROKES[1];
    static constexpr std::int32_t INITIAL_WAVE_LINE_WIGGLE_COUNT = 30;
    static constexpr std::int32_t INITIAL_WAVE_LINE_WIGGLE_AMPLITUDE = 16;

    virtual ~ToolDefaults() = default;
    virtual double lineStroke() const = 0;
    virtual std::int32_t waveLineWiggleCount() const = 0;
    virtual std::int32_t waveLineWiggleAmplitude() const = 0;

    // The registered settings, or the initial defaults when none is registered. Main thread.
    static std::shared_ptr<const ToolDefaults> getInstance();
    static void setInstance(std::shared_ptr<const ToolDefaults> instance);
};

} // namespace drill
