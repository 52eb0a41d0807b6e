/*
 * Reduces a freehand stroke to one quadratic curve that can then be bent and moved. Drawing
 * gathers samples in pointsArray_; on release calculateCurvePoints() turns them into begin,
 * control and end in points_, drawCurve() copies these to the six coordinate fields, and
 * redrawGraphics() paints from the fields. Dragging a control updates points_ as well, and
 * storeTexts() then writes all three texts to the record. The fields and points_ describe the same
 * curve, so a change to one must reach the other or the saved texts disagree.
 */
#include "components/editor/tools/LineArcTool.h"

#include "components/editor/tools/helpers/DashLineUtil.h"
#include "platform/MouseEvent.h"
#include "platform/Numbers.h"

#include <cmath>
#include <numbers>

namespace components::editor::tools {

namespace {
// How far from its chord a drawn stroke must stray to count as bent, in pixels.
constexpr double kStraightStroke = 1;
} // namespace

using helpers::DashLineUtil;
using platform::MouseEvent;
using platform::Point;

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    // There is one more piece than there are separators, so "1,2," gives "1", "2" and an empty
    // last piece.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        pieces.push_back(text.substr(start, at - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

double number(const std::vector<std::string>& pieces, std::size_t i) {
    // A missing or unreadable piece becomes NaN rather than 0, so the curve is left undrawn
    // instead of being pulled to the origin.
    return i < pieces.size() ? platform::parseFloat(pieces[i]).value_or(NAN) : NAN;
}

std::string joined(const std::vector<double>& values) {
    std::string out;
    for (const double v : values) out += (out.empty() ? "" : ",") + platform::formatNumber(v);
    return out;
}

} // namespace

std::shared_ptr<LineArcTool> LineArcTool::create(std::shared_ptr<::editor::editor::data::ToolData> data) {
    std::shared_ptr<LineArcTool> t(new LineArcTool());
    t->init(std::move(data));
    return t;
}

void LineArcTool::init(std::shared_ptr<::editor::editor::data::ToolData> data) {
    LineToolBase::init(data);
    applyLineSettings(*data);
    if (data->pointsBezier) {
        set_pointsBezier(*data->pointsBezier);
        // With three or more pairs this redraws the curve from points, overriding pointsBezier;
        // with fewer, the curve set just above stays.
        set_points(data->points.value_or(""));
    } else {
        if (data->points) set_points(*data->points);
        // Has to follow set_points(), which refills the recorded path from its own pairs.
        if (data->pointsArray) set_pointsArray(*data->pointsArray);
        // Gives a record without curve text the one derived from the coordinates now in use.
        data->pointsBezier = get_pointsBezier();
    }
    set_isSelected(false);
}

void LineArcTool::initialize() {
    arcControlsHolder = platform::Sprite::create();
    addChildAt(arcControlsHolder, 0);
    controlCircle = helpers::ToolPoint::create();
    controlCircle->set_color(0xDF80BF);
    // The guide lines lie beneath the curve, the circle above it: on a straight curve the circle sits on the line,
    // whose hit band would otherwise take the press and move the whole arrow.
    controlCircleHolder = platform::Sprite::create();
    addChild(controlCircleHolder);
    controlCircleHolder->addChild(controlCircle);
    setupPointDrag(controlCircle);
}

std::string LineArcTool::get_pointsBezier() const {
    return joined({beginPointX, beginPointY, controlPointX, controlPointY, endPointX, endPointY});
}

// Sets the coordinates but leaves points_ alone. "0,0,50,80,100,0" begins at (0,0), bends towards
// (50,80) and ends at (100,0); fewer than six pieces leave NaN behind and nothing is drawn.
void LineArcTool::set_pointsBezier(const std::string& text) {
    const auto pieces = split(text, ',');
    setCurvePoints(number(pieces, 0), number(pieces, 1), number(pieces, 2), number(pieces, 3), number(pieces, 4),
                   number(pieces, 5));
}

void LineArcTool::setCurvePoints(double bx, double by, double cx, double cy, double ex, double ey) {
    beginPointX = bx;
    beginPointY = by;
    controlPointX = cx;
    controlPointY = cy;
    endPointX = ex;
    endPointY = ey;
    redrawGraphics();
}

std::string LineArcTool::get_points() const {
    std::vector<double> values;
    for (const auto& p : points_) values.insert(values.end(), {p->x, p->y});
    return joined(values);
}

void LineArcTool::set_points(const std::string& text) {
    points_.clear();
    pointsArray_.clear();
    const auto pieces = split(text, ',');
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        const Point p{number(pieces, i), number(pieces, i + 1)};
        // Each list gets its own Point, so a later edit through points_ does not alter the
        // recorded path.
        points_.push_back(std::make_shared<Point>(p));
        pointsArray_.push_back(std::make_shared<Point>(p));
    }
    if (points_.size() > 2) drawCurve();
}

std::string LineArcTool::get_pointsArray() const {
    std::string out;
    for (const auto& p : pointsArray_)
        out += (out.empty() ? "" : ",") + platform::formatNumber(p->x) + "_" + platform::formatNumber(p->y);
    return out;
}

void LineArcTool::set_pointsArray(const std::string& text) {
    pointsArray_.clear();
    for (const auto& piece : split(text, ',')) {
        const auto parts = split(piece, '_');
        pointsArray_.push_back(std::make_shared<Point>(Point{number(parts, 0), number(parts, 1)}));
    }
}

double LineArcTool::distance(const Point& a, const Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }

double LineArcTool::triangleArea(const Point& a, const Point& b, const Point& c) {
    // The absolute value makes the result independent of the corners' order: (0,0), (4,0), (0,3)
    // gives 12 / 2 = 6.
    return std::abs(a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y)) / 2;
}

// Height of the triangle over base a–b, from area = base × height / 2. The two ends must differ,
// or this divides by zero; calculateCurvePoints() measures closed strokes another way for that
// reason.
double LineArcTool::distancePointLine(const Point& p, const Point& a, const Point& b) {
    return triangleArea(p, a, b) / (distance(a, b) * 0.5);
}

void LineArcTool::calculateCurvePoints() {
    const auto& samples = pointsArray_;
    if (samples.size() >= 3) {
        const auto& first = samples.front();
        const auto& last = samples.back();
        // A path that ends where it began is shaped by the sample farthest from that point.
        const bool closed = distance(*first, *last) == 0;
        double best = 0;
        Point control = *first;
        for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
            const auto& s = *samples[i];
            const double d = closed ? distance(s, *first) : distancePointLine(s, *first, *last);
            // With >= the later of two equally distant samples wins.
            if (d >= best) {
                best = d;
                // Solves the quadratic for its control point so that the curve passes through the
                // sample at its halfway parameter, where it equals 0.25 first + 0.5 control + 0.25
                // last. For (0,0), (50,40), (100,0) the control becomes (50,80), and the curve's
                // middle is (50,40) again.
                control = {-2 * (0.25 * first->x + 0.25 * last->x - s.x), -2 * (0.25 * first->y + 0.25 * last->y - s.y)};
            }
        }
        // A stroke that never leaves its chord by a pixel is straight: a sample chosen by rounding noise, near an
        // end, would throw the curve past its end and turn the head back.
        if (!closed && best < kStraightStroke) control = {(first->x + last->x) * 0.5, (first->y + last->y) * 0.5};
        // The ends are the very Points held by the recorded path, so dragging an end square moves
        // that sample too, until set_points() rebuilds both lists. The control point is a new
        // object.
        points_ = {first, std::make_shared<Point>(control), last};
    } else {
        // A click or a stroke with fewer than three samples collapses to a curve of no length at
        // its first sample.
        const Point start = samples.empty() ? Point{0, 0} : *samples.front();
        points_ = {std::make_shared<Point>(start), std::make_shared<Point>(start), std::make_shared<Point>(start)};
    }
    drawCurve();
}

// Needs at least three entries in points_; set_points() checks for them and calculateCurvePoints()
// creates them.
void LineArcTool::drawCurve() {
    setCurvePoints(points_[0]->x, points_[0]->y, points_[1]->x, points_[1]->y, points_[2]->x, points_[2]->y);
    strokeCurve();
}

void LineArcTool::redrawGraphics() {
    if (!drawSprite || !controlCircle) return;  // still being built
    const double bx = beginPointX, by = beginPointY, cx = controlPointX, cy = controlPointY, ex = endPointX,
                 ey = endPointY;
    auto& g = drawSprite->graphics();
    // Clearing comes before the finite check, so unusable coordinates leave an empty drawing
    // rather than the previous curve.
    g.clear();
    arcControlsHolder->graphics().clear();
    const bool drawable = std::isfinite(bx) && std::isfinite(by) && std::isfinite(cx) && std::isfinite(cy) &&
                          std::isfinite(ex) && std::isfinite(ey);
    if (!drawable) return;
    const double a = DashLineUtil::getCurveAngle(bx, by, cx, cy, ex, ey, 1);
    beginSquare->setX(bx);
    beginSquare->setY(by);
    endSquare->setX(ex);
    endSquare->setY(ey);
    controlCircle->setX(cx);
    controlCircle->setY(cy);
    tip->setX(ex);
    tip->setY(ey);
    tip->setRotation(a * 180 / std::numbers::pi);
    DashLineUtil::lineStyle(lineStroke, get_color());
    DashLineUtil::moveTo(g, bx, by);
    // The wide band goes down first, so the visible stroke from strokeCurve() ends up over it.
    DashLineUtil::curveToThick(g, hitAreaThickness, cx, cy, ex, ey);
    auto& guides = arcControlsHolder->graphics();
    guides.lineStyle(1, 0xDF80BF, 1);
    guides.moveTo(bx, by);
    guides.lineTo(cx, cy);
    guides.lineTo(ex, ey);
    strokeCurve();
}

void LineArcTool::strokeCurve() {
    const double values[] = {beginPointX, beginPointY, controlPointX, controlPointY, endPointX, endPointY};
    // Checked again here because drawCurve() calls this even when redrawGraphics() has returned
    // early.
    for (const double v : values)
        if (!std::isfinite(v)) return;
    auto& g = drawSprite->graphics();
    if (isDashed) {
        DashLineUtil::lineStyle(lineStroke, get_color());
        DashLineUtil::moveTo(g, beginPointX, beginPointY);
        DashLineUtil::curveTo(g, controlPointX, controlPointY, endPointX, endPointY);
    } else {
        // Keeps the low 24 bits, so a negative colour such as -1 becomes 0xFFFFFF.
        g.lineStyle(lineStroke, static_cast<std::uint32_t>(get_color()) & 0xFFFFFF, 1);
        g.moveTo(beginPointX, beginPointY);
        g.curveTo(controlPointX, controlPointY, endPointX, endPointY);
    }
}

void LineArcTool::set_isSelected(bool value) {
    arcControlsHolder->setVisible(value);
    controlCircleHolder->setVisible(value);
    LineToolBase::set_isSelected(value);
}

void LineArcTool::startDrawing() {
    if (!stage()) return;
    LineToolBase::startDrawing();
    points_ = {std::make_shared<Point>(), std::make_shared<Point>(), std::make_shared<Point>()};
    // The path starts with the local origin, which startDraw() places under the pointer, so the
    // press point counts as the first sample.
    pointsArray_ = {std::make_shared<Point>()};
}

void LineArcTool::startDraw(MouseEvent& e) {
    LineToolBase::startDraw(e);
    // Calls the base version directly, so a tool without a parent ends the stroke with no curve
    // fitted and no texts stored.
    if (!parent()) return LineToolBase::stopDraw(e);
    tip->setVisible(false);
    const auto at = translatePoint(*parent(), e.stageX, e.stageY);
    setX(at.x);
    setY(at.y);
}

void LineArcTool::moveDraw(MouseEvent& e) {
    LineToolBase::moveDraw(e);
    if (points_.empty()) return;
    const auto p = translatePoint(*this, e.stageX, e.stageY);
    // Thins the path: after (0,0) a move to (3,3), about 4.2 away, is dropped, while (3,4),
    // exactly 5 away, is kept.
    if (distance(*points_.back(), p) < 5) return;
    points_.push_back(std::make_shared<Point>(p));
    pointsArray_.push_back(std::make_shared<Point>(translatePoint(*this, e.stageX, e.stageY)));
    // Extends a raw preview of the stroke, which the fitted curve replaces on release.
    drawSprite->graphics().lineTo(p.x, p.y);
}

void LineArcTool::stopDraw(MouseEvent& e) {
    LineToolBase::stopDraw(e);
    tip->setVisible(true);
    // Fitting must come before storing, since until then points_ still holds the raw samples.
    calculateCurvePoints();
    storeTexts();
}

void LineArcTool::onPointMove(MouseEvent& e) {
    // A record that had a curve but no point list gets one from what is shown before it is edited.
    if (points_.size() < 3)
        points_ = {std::make_shared<Point>(Point{beginPointX, beginPointY}),
                   std::make_shared<Point>(Point{controlPointX, controlPointY}),
                   std::make_shared<Point>(Point{endPointX, endPointY})};
    LineToolBase::onPointMove(e);
    if (movingPointObject == controlCircle) {
        // The field drives the drawing and points_ drives the saved text, so both take the new
        // position.
        set_controlPointX(movingPointLocal.x);
        set_controlPointY(movingPointLocal.y);
        *points_[1] = movingPointLocal;
    }
    if (movingPointObject == beginSquare) *points_.front() = movingPointLocal;
    else if (movingPointObject == endSquare) *points_.back() = movingPointLocal;
    storeTexts();
}

void LineArcTool::storeTexts() {
    auto& record = toolData();
    record.points = get_points();
    record.pointsArray = get_pointsArray();
    record.pointsBezier = get_pointsBezier();
}

void LineArcTool::restoreShape(const Shape& shape) {
    // Runs first because it clears both lists and may redraw the curve. pointsBezier then has the
    // last word on the coordinates, and pointsArray replaces the path that set_points() filled in.
    set_points(shape.points.value_or(""));
    if (shape.pointsBezier) set_pointsBezier(*shape.pointsBezier);
    if (shape.pointsArray) set_pointsArray(*shape.pointsArray);
    auto& record = toolData();
    // Puts back the given texts themselves, not re-formatted ones, so a text absent from the shape
    // is absent from the record again.
    record.points = shape.points;
    record.pointsArray = shape.pointsArray;
    record.pointsBezier = shape.pointsBezier;
}

} // namespace components::editor::tools
