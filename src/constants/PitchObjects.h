#pragma once

#include <cstdint>

namespace constants {

// Parameters of the glow around a selected pitch object or a toggled menu button.
struct GlowAttributes {
    double alpha;
    int blur;
    int glow;
    std::uint32_t color;
};

// How objects on the pitch behave in the editor.
class PitchObjects {
public:
    static constexpr GlowAttributes SELECTED_ATTRIBUTES{1.0, 8, 7, 0xFFFFFF};
    static constexpr GlowAttributes TOOLS_SELECTED_ATTRIBUTES{0.5, 4, 8, 0xFFFFFF};
    // Pitch units one arrow-key press moves the selection by.
    static constexpr int X_Y_MOVE_OFFSET = 10;
    static constexpr int MAX_SUB_PLAYERS = 7;
};

} // namespace constants
