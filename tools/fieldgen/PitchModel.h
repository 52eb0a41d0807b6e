#pragma once

namespace fieldgen {

// Pitch space in metres: x across the width, y along the length; y = 0 is the goal line the face puts at the
// top (front faces), on the left ("horizLeft") or on the right ("horizRight").
inline constexpr double PITCH_WIDTH = 68;
inline constexpr double PITCH_LENGTH = 105;
inline constexpr double CENTRE_X = PITCH_WIDTH / 2;

inline constexpr double LINE_WIDTH = 0.12;
inline constexpr double MIN_LINE_PX = 2.2;
inline constexpr double CENTRE_CIRCLE_RADIUS = 9.15;
inline constexpr double SPOT_RADIUS = 0.16;
inline constexpr double MIN_SPOT_PX = 2.5;
inline constexpr double PENALTY_AREA_DEPTH = 16.5;
inline constexpr double PENALTY_AREA_HALF_WIDTH = 20.16;
inline constexpr double GOAL_AREA_DEPTH = 5.5;
inline constexpr double GOAL_AREA_HALF_WIDTH = 9.16;
inline constexpr double PENALTY_SPOT_DISTANCE = 11;
inline constexpr double CORNER_ARC_RADIUS = 1;

inline constexpr double GOAL_HALF_WIDTH = 3.66;
inline constexpr double GOAL_HEIGHT = 2.44;
inline constexpr double GOAL_DEPTH = 2.0;      // net at ground level behind the goal line
inline constexpr double GOAL_ROOF_DEPTH = 1.0; // net roof at crossbar height
inline constexpr double POST_WIDTH = 0.12;

// Grass beyond the lines: room for the goals behind the goal lines.
inline constexpr double RUN_OFF = 3.5;
// Mowing bands: an odd number across each axis keeps the pattern symmetric about the halfway line.
inline constexpr int BANDS_ACROSS_WIDTH = 13;
inline constexpr int BANDS_ALONG_LENGTH = 19;

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

} // namespace fieldgen
