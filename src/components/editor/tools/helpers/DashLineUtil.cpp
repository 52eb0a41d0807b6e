#include "components/editor/tools/helpers/DashLineUtil.h"

#include "utils/ThreadsUtil.h"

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

} // namespace

void DashLineUtil::assertMainThread() { assert(utils::ThreadsUtil::get_isMainThread()); }

void DashLineUtil::lineStyle(double thickness, int color) {
    lineThickness = thickness;
    lineColor = color;
}

void DashLineUtil::applyLineStyle(platform::Graphics& g) {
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
        more = (reverse ? k >= 0 : k <= 1) && ++passes < 2 * MAX_DASHES + 200;
        platform::Point next = at(k);
        if (dashed) {
            const double before = drawDistance_;
            drawDistance_ += std::hypot(next.x - dx_, next.y - dy_);
            if (drawDistance_ >= gap) {
                drawDistance_ = before;
                const auto over = [&] { return drawDistance_ + std::hypot(next.x - dx_, next.y - dy_) - gap; };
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

double DashLineUtil::getCurveAngle(double bx, double by, double cx, double cy, double ex, double ey, double t) {
    const double t0 = t - 0.01;
    return std::atan2(calculateBezier(by, cy, ey, t) - calculateBezier(by, cy, ey, t0),
                      calculateBezier(bx, cx, ex, t) - calculateBezier(bx, cx, ex, t0));
}

void DashLineUtil::curveToThick(platform::Graphics& g, double w, double cx, double cy, double x, double y) {
    assertMainThread();
    const double sx = dx_, sy = dy_;
    const double a0 = getCurveAngle(sx, sy, cx, cy, x, y, 0.01);
    const double a1 = getCurveAngle(sx, sy, cx, cy, x, y, 0.5);
    const double a2 = getCurveAngle(sx, sy, cx, cy, x, y, 1);
    std::vector<int> commands;
    std::vector<double> data;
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

} // namespace components::editor::tools::helpers
