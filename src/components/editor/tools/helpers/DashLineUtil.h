#pragma once

#include "platform/Graphics.h"

#include <vector>

namespace components::editor::tools::helpers {

// Dashed straight segments and sampled quadratic curves for the line tools, each handed to the graphics as one
// path of move (1) and line (2) commands; and invisible bands that give curves a wide hit area. The dash state
// carries from moveTo into the next call: main thread only.
class DashLineUtil {
public:
    static constexpr int MOVE = 1;
    static constexpr int LINE = 2;
    // A segment longer than this many dashes is drawn solid; a dash end is refined in at most this many fine steps.
    static constexpr int MAX_DASHES = 1000;
    static constexpr int MAX_FINE_STEPS = 100;
    static constexpr int MAX_HALF_WAVES = 2000;
    static constexpr double PRECISION = 0.01;
    // A wave's samples closer than this to a straight line through them are drawn as that line.
    static constexpr double SAMPLE_TOLERANCE = 0.005;

    static void lineStyle(double thickness, int color);
    static void moveTo(platform::Graphics& g, double x, double y);
    // A dashed segment from the current point, which stays where it is.
    static void lineTo(platform::Graphics& g, double x, double y);
    // A dashed quadratic curve from the current point, which ends at the curve's last sample.
    static void curveTo(platform::Graphics& g, double cx, double cy, double x, double y);
    // Fills an invisible band of half width w around the quadratic curve from the current point.
    static void curveToThick(platform::Graphics& g, double w, double cx, double cy, double x, double y);
    // A wave from b to e of 2 * ceil(|e - b| / length) half-waves bulging amplitude off the chord, then a 4-pixel
    // tail along angle. A length below 1 or not finite takes the defaults' wave length; past MAX_HALF_WAVES the
    // waves grow longer; a non-finite amplitude draws as 0.
    static void lineToWiggle(platform::Graphics& g, bool dashed, double length, double amplitude, double angle,
                             double bx, double by, double ex, double ey);
    // Half-waves of a wave over a chord: 2 * ceil(chord / length), at most MAX_HALF_WAVES, 0 for a chord of no or
    // non-finite length; length becomes the one drawn with.
    static int halfWaves(double chord, double& length);
    // Fills an invisible band of half width w around the same wave.
    static void lineToWiggleThick(platform::Graphics& g, double length, double w, double amplitude, double bx,
                                  double by, double ex, double ey);
    // Direction in radians of the curve at t, from the point 0.01 before it.
    static double getCurveAngle(double bx, double by, double cx, double cy, double ex, double ey, double t);
    static double calculateBezier(double p0, double p1, double p2, double t);
    static double calculateLine(double a, double b, double t) { return t * (b - a) + a; }
    // A segment of zero or non-finite length adds nothing.
    static void addLineCommands(std::vector<int>& commands, std::vector<double>& data, bool dashed, double x1,
                                double y1, double x2, double y2);
    // Drops the samples of a path of moves and lines that lie within tolerance of a line through their neighbours,
    // keeping the first and last segment of every run of lines, and reduces each run of moves to its last: the
    // stroke covers the same pixels with a fraction of the segments, its dash ends and caps where they were. A path
    // with other commands or a non-finite number is left as it is.
    static void thinSamples(std::vector<int>& commands, std::vector<double>& data, double tolerance);
    static void addCurveCommands(std::vector<int>& commands, std::vector<double>& data, bool dashed, bool reverse,
                                 double x1, double y1, double cx, double cy, double x2, double y2);

    static inline double gap = 4;
    static inline double lineThickness = 2;
    static inline int lineColor = 0xFFFFFF;

private:
    static void applyLineStyle(platform::Graphics& g);
    // The control point of half-wave i (1-based) from o to p.
    static platform::Point control(int i, platform::Point o, platform::Point p, double amplitude);
    static void assertMainThread();

    static inline double drawDistance_ = 0;
    static inline double dx_ = 0, dy_ = 0;
    static inline bool isGap_ = false;
};

} // namespace components::editor::tools::helpers
