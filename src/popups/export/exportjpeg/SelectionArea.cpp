/*
 * Lets the user choose a crop by dragging side handles or the rectangle itself. The rectangle and
 * the four handles describe the same crop and must agree: a handle change is clamped and the
 * rectangle rebuilt from the handles, while a move shifts the rectangle and puts the handles back
 * on it. Both ways end in update, which redraws the overlay. Moves and releases are heard on the
 * stage, so a drag goes on outside the overlay; leaving the stage undoes every registration made
 * in init.
 */
#include "popups/export/exportjpeg/SelectionArea.h"

#include "platform/Application.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "utils/Trace.h"

#include <cmath>

namespace popups::export_::exportjpeg {

using platform::listener;
using platform::MouseEvent;

namespace {
constexpr std::uint32_t kShade = 0x0000FF;
constexpr double kShadeAlpha = 0.3;
constexpr double kTintAlpha = 0.05;
} // namespace

std::shared_ptr<SelectionArea> SelectionArea::create(double width, double height) {
    auto area = std::shared_ptr<SelectionArea>(new SelectionArea(width, height));
    area->init();
    return area;
}

void SelectionArea::init() {
    // The crop starts as the whole overlay, even though two of the handles do not quite reach its
    // edge.
    selectionRect = {0, 0, _width, _height};
    _leftHandle = SelectionHandle::create(Direction::FROM_LEFT);
    _rightHandle = SelectionHandle::create(Direction::FROM_RIGHT);
    _topHandle = SelectionHandle::create(Direction::FROM_TOP);
    _bottomHandle = SelectionHandle::create(Direction::FROM_BOTTOM);
    // The right and bottom handles start one unit in: the first adjustment of the other pair pulls those edges in.
    _leftHandle->setX(0);
    _leftHandle->setY(_height * 0.5);
    _rightHandle->setX(_width - 1);
    _rightHandle->setY(_height * 0.5);
    _topHandle->setX(_width * 0.5);
    _topHandle->setY(0);
    _bottomHandle->setX(_width * 0.5);
    _bottomHandle->setY(_height - 1);
    using platform::Event;
    _leftHandle->addEventListener(Event::CHANGE, listener(this, &SelectionArea::updateLeftHandler));
    _rightHandle->addEventListener(Event::CHANGE, listener(this, &SelectionArea::updateRightHandler));
    _topHandle->addEventListener(Event::CHANGE, listener(this, &SelectionArea::updateTopHandler));
    _bottomHandle->addEventListener(Event::CHANGE, listener(this, &SelectionArea::updateBottomHandler));
    for (const auto& handle : {_leftHandle, _rightHandle, _topHandle, _bottomHandle}) addChild(handle);

    addEventListener(Event::REMOVED_FROM_STAGE, listener(this, &SelectionArea::removedFromStageHandler));
    addEventListener(MouseEvent::MOUSE_DOWN, listener(this, &SelectionArea::mouseDownHandler));
    // With no application there is no stage to listen to, and the rectangle cannot be moved by
    // dragging.
    if (auto* app = platform::Application::current()) {
        auto& stage = app->stage();
        // Kept weakly so that the listeners can be taken off later without the overlay keeping the
        // stage alive.
        _stage = std::static_pointer_cast<platform::DisplayObject>(stage.shared_from_this());
        stage.addEventListener(MouseEvent::MOUSE_UP, listener(this, &SelectionArea::mouseUpHandler));
        stage.addEventListener(MouseEvent::MOUSE_MOVE, listener(this, &SelectionArea::mouseMoveHandler));
    }
    setVisible(false);
}

// The lower bound first and the upper bound last: for an overlay narrower than a handle the upper bound wins.
void SelectionArea::updateLeftHandler() {
    // The top handle's width is the least width of the crop. With the right handle at 431 and a
    // top handle 40 wide, the left one stops at 391.
    _leftHandle->setX(std::min(std::max(0.0, _leftHandle->x()), _rightHandle->x() - _topHandle->width()));
    updateTopBottom();
}

void SelectionArea::updateRightHandler() {
    // Mirrors the left side, with the overlay's width as the outer bound, so the right handle can
    // reach the edge it starts one unit short of.
    _rightHandle->setX(std::min(std::max(_rightHandle->x(), _leftHandle->x() + _topHandle->width()), _width));
    updateTopBottom();
}

void SelectionArea::updateTopHandler() {
    // Vertically the left handle's height sets the least height of the crop.
    _topHandle->setY(std::min(std::max(0.0, _topHandle->y()), _bottomHandle->y() - _leftHandle->height()));
    updateLeftRight();
}

void SelectionArea::updateBottomHandler() {
    _bottomHandle->setY(std::min(std::max(_bottomHandle->y(), _topHandle->y() + _leftHandle->height()), _height));
    updateLeftRight();
}

// Follows a horizontal resize: the top and bottom handles return to the middle of their sides
// before the rectangle is rebuilt and drawn.
void SelectionArea::updateTopBottom() {
    const double middle = (_leftHandle->x() + _rightHandle->x()) * 0.5;
    _topHandle->setX(middle);
    _bottomHandle->setX(middle);
    updateRect();
    update();
}

void SelectionArea::updateLeftRight() {
    const double middle = (_topHandle->y() + _bottomHandle->y()) * 0.5;
    _leftHandle->setY(middle);
    _rightHandle->setY(middle);
    updateRect();
    update();
}

// Takes all four edges from the handles, so each of them must be in place first. On a fresh 432 ×
// 324 overlay, moving the left handle to 10 gives x 10, width 421 and height 323.
void SelectionArea::updateRect() {
    const double left = _leftHandle->x(), right = _rightHandle->x();
    const double top = _topHandle->y(), bottom = _bottomHandle->y();
    selectionRect = {left, top, right - left, bottom - top};
}

void SelectionArea::update() {
    auto& g = graphics();
    g.clear();
    const auto& r = selectionRect;
    const double right = r.x + r.width, bottom = r.y + r.height;
    g.beginFill(kShade, kShadeAlpha);
    // The four shaded parts must not overlap, or the translucent colour would be darker there. So
    // the upper and lower ones span the full width and the side ones just the crop's height. For a
    // crop at (100, 50) of 200 × 100 in 432 × 324 they are 432 × 50, 432 × 174, 100 × 100 and 132
    // × 100.
    g.drawRect(0, 0, _width, r.y);
    g.drawRect(0, bottom, _width, _height - bottom);
    g.drawRect(0, r.y, r.x, r.height);
    g.drawRect(right, r.y, _width - right, r.height);
    g.endFill();
    g.beginFill(kShade, kTintAlpha);
    g.drawRect(r.x, r.y, r.width, r.height);
    g.endFill();
    // Clockwise from the top-left corner; each edge starts its own dash pattern at its first corner.
    drawLineDashed(r.x, r.y, right, r.y);
    drawLineDashed(right, r.y, right, bottom);
    drawLineDashed(right, bottom, r.x, bottom);
    drawLineDashed(r.x, bottom, r.x, r.y);
}

// Draws whole dash-and-gap periods, then one last dash cut off at the end point. A line of 100
// with 8 and 8 has 6 periods up to 96 and a last dash of 4; a line of 108 ends in a full dash of 8
// and a gap of 4.
void SelectionArea::drawLineDashed(double x1, double y1, double x2, double y2, double dashLength, double gapLength,
                                   double thickness) {
    auto& g = graphics();
    const double dx = x2 - x1, dy = y2 - y1;
    const double angle = std::atan2(dy, dx);
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ux = std::cos(angle), uy = std::sin(angle);
    const auto style = [&] { g.lineStyle(thickness, 0x000000, 1); };
    style();
    g.moveTo(x1, y1);
    const double period = dashLength + gapLength;
    // A zero period or an endless length would make the division or the conversion to long
    // meaningless, so both count as no full period.
    const long n = period > 0 && std::isfinite(length) ? static_cast<long>(std::floor(length / period)) : 0;
    if (n < 0) return;
    double px = x1, py = y1;
    for (long i = 0; i < n; ++i) {
        style();
        px += ux * dashLength;
        py += uy * dashLength;
        g.lineTo(px, py);
        px += ux * gapLength;
        py += uy * gapLength;
        g.moveTo(px, py);
    }
    style();
    const double rest = std::min(dashLength, std::hypot(x2 - px, y2 - py));
    g.lineTo(px + ux * rest, py + uy * rest);
}

void SelectionArea::mouseDownHandler(platform::MouseEvent& event) {
    const auto p = globalToLocal({event.stageX, event.stageY});
    const auto& r = selectionRect;
    // A press outside the crop leaves no start point, so the moves that follow are ignored. The
    // edges themselves count as inside.
    if (p.x < r.x || p.x > r.x + r.width || p.y < r.y || p.y > r.y + r.height) return;
    // The corner at the time of the press is the fixed base for the whole drag.
    _baseX = r.x;
    _baseY = r.y;
    _mouseDownPoint = p;
    utils::trace(utils::here("SelectionArea", "mouseDownHandler"), ": mouseDown: ", p.x, p.y);
}

void SelectionArea::mouseMoveHandler(platform::MouseEvent& event) {
    if (!_mouseDownPoint) return;
    const auto p = globalToLocal({event.stageX, event.stageY});
    // Measured from the press, not from the last move, so a pointer that overshoots the edge and
    // comes back meets the crop where it was picked up.
    const double dx = p.x - _mouseDownPoint->x, dy = p.y - _mouseDownPoint->y;
    // Only the position is limited and the size stays. A crop 200 wide in 432, picked up at x 100
    // and dragged by 200, stops at 232 instead of 300.
    selectionRect.x = limit(_baseX + dx, 0, _width - selectionRect.width);
    selectionRect.y = limit(_baseY + dy, 0, _height - selectionRect.height);
    // Without this the next handle change would rebuild the rectangle at its old place.
    placeHandlesFromRect();
    update();
    utils::trace(utils::here("SelectionArea", "mouseMoveHandler"), ": mouseMove: ", p.x, p.y);
}

// The reverse of updateRect: sets the handles on the middles of the rectangle's sides, leaving the
// rectangle as it is.
void SelectionArea::placeHandlesFromRect() {
    const auto& r = selectionRect;
    _leftHandle->setX(r.x);
    _rightHandle->setX(r.x + r.width);
    const double middleY = r.y + r.height * 0.5;
    _leftHandle->setY(middleY);
    _rightHandle->setY(middleY);
    const double middleX = r.x + r.width * 0.5;
    _topHandle->setX(middleX);
    _bottomHandle->setX(middleX);
    _topHandle->setY(r.y);
    _bottomHandle->setY(r.y + r.height);
}

// Ends a move if there was one and raises the event either way. The page preview redraws its
// caption on it, so during a drag the caption stays behind until the release.
void SelectionArea::mouseUpHandler() {
    _mouseDownPoint.reset();
    platform::Event change(platform::Event::CHANGE);
    dispatchEvent(change);
}

void SelectionArea::removedFromStageHandler() {
    using platform::Event;
    _leftHandle->removeEventListener(Event::CHANGE, listener(this, &SelectionArea::updateLeftHandler));
    _rightHandle->removeEventListener(Event::CHANGE, listener(this, &SelectionArea::updateRightHandler));
    _topHandle->removeEventListener(Event::CHANGE, listener(this, &SelectionArea::updateTopHandler));
    _bottomHandle->removeEventListener(Event::CHANGE, listener(this, &SelectionArea::updateBottomHandler));
    removeEventListener(Event::REMOVED_FROM_STAGE, listener(this, &SelectionArea::removedFromStageHandler));
    removeEventListener(MouseEvent::MOUSE_DOWN, listener(this, &SelectionArea::mouseDownHandler));
    // A drag cut short by the removal is dropped without a change event.
    _mouseDownPoint.reset();
    // The stage may be gone already, or may never have been there if init found no application.
    if (auto stage = _stage.lock()) {
        stage->removeEventListener(MouseEvent::MOUSE_UP, listener(this, &SelectionArea::mouseUpHandler));
        stage->removeEventListener(MouseEvent::MOUSE_MOVE, listener(this, &SelectionArea::mouseMoveHandler));
    }
    _stage.reset();
}

} // namespace popups::export_::exportjpeg
