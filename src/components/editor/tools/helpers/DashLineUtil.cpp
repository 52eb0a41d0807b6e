/*
 * Turns straight segments, quadratic curves and waves into arrays of path commands and
 * coordinates, then hands each shape to the graphics in one drawPath call. moveTo sets the start
 * point that lineTo, curveTo and curveToThick read, while the wave calls take both ends as
 * arguments. Curves are sampled into short lines by addCurveCommands, which also cuts the dashes,
 * and visible waves are thinned before drawing. Pen position, dash state, gap and line style are
 * static and shared by all callers, so a style holds until the next lineStyle.
 */
#include "components/editor/tools/helpers/DashLineUtil.h"

#include "components/editor/tools/ToolSettingDefaults.h"
#include "utils/ThreadsUtil.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace components::editor::tools::helpers {

namespace {

void push(std::vector<int>& commands, std::vector<double>& data, int command, double x, double y) {
    commands.push_back(command);
    data.push_back(x);
    data.push_back(y);
}

constexpr int CURVE = 3;
constexpr std::size_t MAX_THINNED = 32;

// A curve takes four numbers, control point then end, so a path holding one fails the
// two-numbers-per-command test in thinSamples and is left alone.
void pushCurve(std::vector<int>& commands, std::vector<double>& data, double cx, double cy, double x, double y) {
    commands.push_back(CURVE);
    data.insert(data.end(), {cx, cy, x, y});
}

// Squared distance from p to the segment a-b.
double squaredDistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
    const double ll = vx * vx + vy * vy;
    // Clamping t measures to the nearer end when p projects outside the segment; a segment of no
    // length takes t = 0 instead of dividing by zero.
    const double t = ll > 0 ? std::clamp((wx * vx + wy * vy) / ll, 0.0, 1.0) : 0.0;
    const double dx = wx - t * vx, dy = wy - t * vy;
    return dx * dx + dy * dy;
}

// Length of a step between two samples. Pitch coordinates are far from overflowing, so the plain root needs none of
// hypot's care, at a fraction of its cost (it runs for every sample of a wave).
double stepLength(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

} // namespace

// Compiled out when NDEBUG is defined, so the thread rule then rests on the callers.
void DashLineUtil::assertMainThread() { assert(utils::ThreadsUtil::get_isMainThread()); }

void DashLineUtil::lineStyle(double thickness, int color) {
    lineThickness = thickness;
    lineColor = color;
}

void DashLineUtil::applyLineStyle(platform::Graphics& g) {
    // The cast to unsigned comes before the mask, so a negative colour keeps its low 24 bits: -1
    // becomes 0xFFFFFF.
    g.lineStyle(lineThickness, static_cast<std::uint32_t>(lineColor) & 0xFFFFFF, 1);
}

void DashLineUtil::moveTo(platform::Graphics& g, double x, double y) {
    assertMainThread();
    dx_ = x;
    dy_ = y;
    g.moveTo(x, y);
    drawDistance_ = 0;
    isGap_ = false;
}

void DashLineUtil::lineTo(platform::Graphics& g, double x, double y) {
    assertMainThread();
    std::vector<int> commands;
    std::vector<double> data;
    // The dashed commands begin with a line and no move, so the graphics' pen must already stand
    // at dx_, dy_, where moveTo put it.
    addLineCommands(commands, data, true, dx_, dy_, x, y);
    applyLineStyle(g);
    g.drawPath(commands, data);
}

void DashLineUtil::addLineCommands(std::vector<int>& commands, std::vector<double>& data, bool dashed, double x1,
                                   double y1, double x2, double y2) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (!(length > 0) || !std::isfinite(length)) return;
    if (!dashed || length / gap > MAX_DASHES) {
        push(commands, data, MOVE, x1, y1);
        push(commands, data, LINE, x2, y2);
        return;
    }
    // k runs in fractions of the segment, one gap per step. For a length of 10 and a gap of 4 the
    // step is 0.4: line to 0.4, move to 0.8, line to 1.2, where the loop ends; the closing pair
    // then repeats 0.8 to 1.2.
    const double step = gap / length;
    isGap_ = false;
    double k = 0;
    do {
        k += step;
        push(commands, data, isGap_ ? MOVE : LINE, calculateLine(x1, x2, k), calculateLine(y1, y2, k));
        isGap_ = !isGap_;
    } while (k <= 1);
    // The final dash reaches past the end.
    push(commands, data, MOVE, calculateLine(x1, x2, k - step), calculateLine(y1, y2, k - step));
    push(commands, data, LINE, calculateLine(x1, x2, k), calculateLine(y1, y2, k));
}

double DashLineUtil::calculateBezier(double p0, double p1, double p2, double t) {
    return (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2;
}

// Samples the curve at steps of PRECISION and adds lines, or moves inside a gap. The start gets no
// move: the first pass adds a line to the first sample, which joins the curve to what the path
// already holds. Each call begins a fresh dash, so every half-wave of a dashed wave starts with
// one, and dx_, dy_ end at the last sample.
void DashLineUtil::addCurveCommands(std::vector<int>& commands, std::vector<double>& data, bool dashed, bool reverse,
                                    double x1, double y1, double cx, double cy, double x2, double y2) {
    for (double v : {x1, y1, cx, cy, x2, y2})
        if (!std::isfinite(v)) return;
    const auto at = [&](double t) { return platform::Point{calculateBezier(x1, cx, x2, t), calculateBezier(y1, cy, y2, t)}; };
    // The control polygon bounds the curve's length: beyond the dash cap the curve is drawn solid.
    if ((std::hypot(cx - x1, cy - y1) + std::hypot(x2 - cx, y2 - cy)) / gap > MAX_DASHES) dashed = false;
    const double direction = reverse ? -1 : 1;
    const double fine = PRECISION / 10;
    drawDistance_ = 0;
    isGap_ = false;
    double k = reverse ? 1 : 0;
    platform::Point current = at(k);
    dx_ = current.x;
    dy_ = current.y;
    // Every dash end costs a pass; a stalled sampling (samples much longer than a dash) ends at the cap.
    int passes = 0;
    for (bool more = true; more;) {
        // The range is tested before the body runs, so the pass that finds k past the end still
        // adds its sample. The counter advances only while k is in range; with MAX_DASHES at 1000
        // the cap is 2200 passes.
        more = (reverse ? k >= 0 : k <= 1) && ++passes < 2 * MAX_DASHES + 200;
        platform::Point next = at(k);
        if (dashed) {
            const double before = drawDistance_;
            drawDistance_ += stepLength(next.x - dx_, next.y - dy_);
            // This sample would bring the dash or gap to its full length or beyond, so the end is
            // searched for: back in steps of 0.001, ten at most and so no further than the
            // previous sample, then forward in steps of 0.0001 until the length is reached, then
            // back by half such a step.
            if (drawDistance_ >= gap) {
                drawDistance_ = before;
                const auto over = [&] { return drawDistance_ + stepLength(next.x - dx_, next.y - dy_) - gap; };
                int back = 0;
                while (back < 10 && over() > 0) {
                    k -= direction * fine;
                    next = at(k);
                    ++back;
                }
                if (over() <= 0) {
                    for (int i = 0; i < MAX_FINE_STEPS && over() < 0; ++i) {
                        k += direction * fine / 10;
                        next = at(k);
                    }
                    k -= direction * fine / 20;
                    next = at(k);
                }
                // Ends the dash or gap here; the push after this block repeats the point with the
                // flipped state, which starts the next one.
                push(commands, data, isGap_ ? MOVE : LINE, next.x, next.y);
                drawDistance_ = 0;
                isGap_ = !isGap_;
            }
        }
        dx_ = next.x;
        dy_ = next.y;
        push(commands, data, dashed && isGap_ ? MOVE : LINE, dx_, dy_);
        if (PRECISION >= (reverse ? k : 1 - k)) push(commands, data, LINE, x2, y2);
        k += direction * PRECISION;
    }
    if (passes >= 2 * MAX_DASHES + 200) push(commands, data, LINE, x2, y2);
}

void DashLineUtil::curveTo(platform::Graphics& g, double cx, double cy, double x, double y) {
    assertMainThread();
    std::vector<int> commands;
    std::vector<double> data;
    addCurveCommands(commands, data, true, false, dx_, dy_, cx, cy, x, y);
    applyLineStyle(g);
    g.drawPath(commands, data);
}

// Takes the slope of the short chord from t - 0.01 to t, so callers ask for the start of a curve
// with t = 0.01, which measures from t = 0.
double DashLineUtil::getCurveAngle(double bx, double by, double cx, double cy, double ex, double ey, double t) {
    const double t0 = t - 0.01;
    return std::atan2(calculateBezier(by, cy, ey, t) - calculateBezier(by, cy, ey, t0),
                      calculateBezier(bx, cx, ex, t) - calculateBezier(bx, cx, ex, t0));
}

void DashLineUtil::curveToThick(platform::Graphics& g, double w, double cx, double cy, double x, double y) {
    assertMainThread();
    // Copied because addCurveCommands overwrites dx_ and dy_, and the closing line needs the
    // start.
    const double sx = dx_, sy = dy_;
    const double a0 = getCurveAngle(sx, sy, cx, cy, x, y, 0.01);
    const double a1 = getCurveAngle(sx, sy, cx, cy, x, y, 0.5);
    const double a2 = getCurveAngle(sx, sy, cx, cy, x, y, 1);
    std::vector<int> commands;
    std::vector<double> data;
    // Start, control and end are each shifted by w at a right angle to the direction at t = 0.01,
    // 0.5 and 1: first by -90 degrees, sampled forwards, then by +90 degrees, sampled backwards.
    for (const double o : {-std::numbers::pi / 2, std::numbers::pi / 2}) {
        const bool back = o > 0;
        addCurveCommands(commands, data, false, back, sx + w * std::cos(a0 + o), sy + w * std::sin(a0 + o),
                         cx + w * std::cos(a1 + o), cy + w * std::sin(a1 + o), x + w * std::cos(a2 + o),
                         y + w * std::sin(a2 + o));
        if (!back) push(commands, data, LINE, x + w * std::cos(a2 + std::numbers::pi / 2), y + w * std::sin(a2 + std::numbers::pi / 2));
    }
    push(commands, data, LINE, sx, sy);
    g.beginFill(0x000000, 0);
    g.drawPath(commands, data);
    g.endFill();
}

int DashLineUtil::halfWaves(double chord, double& length) {
    if (!(length >= 1) || !std::isfinite(length)) length = ToolSettingDefaults::getInstance().waveLineWiggleCount();
    if (!(chord > 0) || !std::isfinite(chord) || !(length >= 1)) return 0;
    const double waves = std::ceil(chord / length);
    // Compared as a double, so a huge count is never converted to int. A chord of 100 with length
    // 30 gives ceil(3.33) = 4 waves, so 8 half-waves of 12.5; a chord of 40000 would give 2668 and
    // is cut to 2000 half-waves of 20.
    return waves * 2 > MAX_HALF_WAVES ? MAX_HALF_WAVES : int(waves) * 2;
}

platform::Point DashLineUtil::control(int i, platform::Point o, platform::Point p, double amplitude) {
    // Odd half-waves bulge to one side, even ones to the other. From (0, 0) to (10, 0) with
    // amplitude 6, i = 1 gives n = (0, -5), d = 5 and the control point (5, -6); a quadratic curve
    // comes only halfway to its control point, so the peak lies at y = -3.
    const double side = i % 2 == 1 ? 1 : -1;
    const double nx = side * (p.y - o.y) / 2, ny = -side * (p.x - o.x) / 2;
    const double d = std::hypot(nx, ny);
    if (!(d > 0)) return {(o.x + p.x) / 2, (o.y + p.y) / 2};
    return {(o.x + p.x) / 2 + amplitude * nx / d, (o.y + p.y) / 2 + amplitude * ny / d};
}

void DashLineUtil::thinSamples(std::vector<int>& commands, std::vector<double>& data, double tolerance) {
    if (commands.size() * 2 != data.size()) return;
    for (int c : commands)
        if (c != MOVE && c != LINE) return;
    for (double v : data)
        if (!std::isfinite(v)) return;
    std::vector<int> outCommands;
    std::vector<double> outData;
    outCommands.reserve(commands.size() / 2);
    outData.reserve(data.size() / 2);
    const std::size_t n = commands.size();
    const auto x = [&](std::size_t i) { return data[2 * i]; };
    const auto y = [&](std::size_t i) { return data[2 * i + 1]; };
    std::size_t i = 0;
    while (i < n) {
        if (commands[i] != LINE) {
            while (i + 1 < n && commands[i + 1] == commands[i]) ++i;
            push(outCommands, outData, commands[i], x(i), y(i));
            ++i;
            continue;
        }
        // A run of lines from the pen (the last point written) to its last point.
        const std::size_t end = [&] {
            std::size_t e = i;
            while (e < n && commands[e] == LINE) ++e;
            return e;
        }();
        // The anchor is the last point written, where the pen stands; a path that opens with a
        // line has none yet, so its first sample serves.
        double ax = outData.empty() ? x(i) : outData[outData.size() - 2];
        double ay = outData.empty() ? y(i) : outData.back();
        std::size_t from = i; // first sample not yet covered by a written line
        for (std::size_t j = i; j < end; ++j) {
            // The first and last segments keep their direction, and so the caps their place. A line replaces at
            // most MAX_THINNED samples, which bounds the checks on a straight run (a wave without amplitude).
            const bool last = j + 1 >= end - 1 || j == i || j + 1 - from >= MAX_THINNED;
            bool keep = last;
            if (!last) {
                // Could the line from the anchor go on to sample j + 1 and still pass every sample from `from` to j?
                for (std::size_t k = from; k <= j && !keep; ++k)
                    keep = squaredDistanceToSegment(x(k), y(k), ax, ay, x(j + 1), y(j + 1)) > tolerance * tolerance;
            }
            if (!keep) continue;
            // Samples skipped since the anchor were found within tolerance of the line to j by the
            // check made at j - 1, so this one line covers them. In a straight run of five samples
            // the first, fourth and fifth are kept.
            push(outCommands, outData, LINE, x(j), y(j));
            ax = x(j);
            ay = y(j);
            from = j + 1;
        }
        i = end;
    }
    commands.swap(outCommands);
    data.swap(outData);
}

void DashLineUtil::lineToWiggle(platform::Graphics& g, bool dashed, double length, double amplitude, double angle,
                                double bx, double by, double ex, double ey) {
    assertMainThread();
    if (!std::isfinite(amplitude)) amplitude = 0;
    std::vector<int> commands;
    std::vector<double> data;
    push(commands, data, MOVE, bx, by);
    // A chord of no length gives 0 half-waves: the loop adds nothing and only the tail is drawn.
    const int periods = halfWaves(std::hypot(ex - bx, ey - by), length);
    // About one sample per step of the curve parameter, and a few more where dashes end.
    const std::size_t expected = std::size_t(periods) * std::size_t(1.1 / PRECISION + 4) + 2;
    commands.reserve(expected);
    data.reserve(2 * expected);
    platform::Point o{bx, by};
    for (int i = 1; i <= periods; ++i) {
        // Computed from the two ends rather than from the previous point, so rounding errors do
        // not add up along the wave.
        const platform::Point p{bx + double(i) / periods * (ex - bx), by + double(i) / periods * (ey - by)};
        const auto c = control(i, o, p, amplitude);
        addCurveCommands(commands, data, dashed, false, o.x, o.y, c.x, c.y, p.x, p.y);
        o = p;
    }
    thinSamples(commands, data, SAMPLE_TOLERANCE);
    applyLineStyle(g);
    g.drawPath(commands, data);
    if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(angle)) return;
    g.lineTo(o.x + 4 * std::cos(angle), o.y + 4 * std::sin(angle));
}

void DashLineUtil::lineToWiggleThick(platform::Graphics& g, double length, double w, double amplitude, double bx,
                                     double by, double ex, double ey) {
    assertMainThread();
    if (!std::isfinite(amplitude)) amplitude = 0;
    std::vector<int> commands;
    std::vector<double> data;
    const int periods = halfWaves(std::hypot(ex - bx, ey - by), length);
    // Divides by periods, so it must not be called when that is 0; the first side then has an
    // empty loop and the second is not started.
    const auto at = [&](int i) {
        return platform::Point{bx + double(i) / periods * (ex - bx), by + double(i) / periods * (ey - by)};
    };
    // One side out along the wave, the other back, each half-wave shifted by w to its right.
    const auto side = [&](platform::Point start, int from, int to, int step, platform::Point end) {
        push(commands, data, MOVE, start.x, start.y);
        platform::Point o = start;
        for (int i = from; i != to; i += step) {
            const auto p = at(i);
            // The same control points as on the way out.
            const auto c = step > 0 ? control(i, o, p, amplitude) : control(i + 1, p, o, amplitude);
            // Subtracting 90 degrees shifts to a side relative to the direction of travel, so the
            // way back falls on the opposite side of the wave.
            const double a0 = getCurveAngle(o.x, o.y, c.x, c.y, p.x, p.y, 0.01) - std::numbers::pi / 2;
            const double a1 = getCurveAngle(o.x, o.y, c.x, c.y, p.x, p.y, 0.5) - std::numbers::pi / 2;
            const double a2 = getCurveAngle(o.x, o.y, c.x, c.y, p.x, p.y, 1) - std::numbers::pi / 2;
            // The band only gives hits and bounds: its edges stay curves rather than samples.
            push(commands, data, LINE, o.x + w * std::cos(a0), o.y + w * std::sin(a0));
            pushCurve(commands, data, c.x + w * std::cos(a1), c.y + w * std::sin(a1), p.x + w * std::cos(a2),
                      p.y + w * std::sin(a2));
            o = p;
        }
        if (periods > 0) push(commands, data, LINE, end.x, end.y);
    };
    side({bx, by}, 1, periods + 1, 1, {ex, ey});
    // With 8 half-waves the way out visits points 1 to 8 and the way back 7 to 0.
    if (periods > 0) side({ex, ey}, periods - 1, -1, -1, {bx, by});
    g.beginFill(0x000000, 0);
    g.drawPath(commands, data);
    g.endFill();
}

} // namespace components::editor::tools::helpers
