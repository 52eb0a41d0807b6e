/*
 * Turns stage-wide pointer events into movement of a drag bar along one axis. A press is converted
 * by getPoint into the summed space of localToGlobalInternal, isHit compares it with the handle's
 * own place there, and a hit stores the press point. That stored point is the drag state: while it
 * is set, each move repositions the handle and then dispatches CHANGE, and a release or leaving
 * the stage clears it. init registers the stage listeners and removedFromStageHandler takes the
 * same ones off, so the two lists must stay in step.
 */
#include "popups/export/exportjpeg/SelectionHandle.h"

#include "common/ui/Shell.h"
#include "platform/Application.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "utils/Trace.h"

#include <algorithm>
#include <cmath>

namespace popups::export_::exportjpeg {

using platform::listener;
using platform::MouseEvent;

namespace {
// Presses exactly on a bar's edge count as hits, whatever the rounding of the window's scale.
constexpr double kEdgeTolerance = 1e-6;
}

std::shared_ptr<SelectionHandle> SelectionHandle::create(Direction direction) {
    auto handle = std::shared_ptr<SelectionHandle>(new SelectionHandle(direction));
    handle->init();
    return handle;
}

void SelectionHandle::init() {
    // A horizontal handle is 32 wide and 8 high, a vertical one 8 wide and 32 high, both before
    // SCALE.
    const bool horizontal = get_horizontal(_direction);
    _graphicsWidth = horizontal ? LENGTH : graphicsSize;
    _graphicsHeight = horizontal ? graphicsSize : LENGTH;
    _bar = platform::Sprite::create();
    // Centres the bar on the handle's origin. isHit depends on this, since it compares distances
    // from a centre with half sizes.
    _bar->setX(-_graphicsWidth / 2);
    _bar->setY(-_graphicsHeight / 2);
    auto& g = _bar->graphics();
    g.beginFill(0x000000, 1);
    g.drawRect(0, 0, _graphicsWidth, _graphicsHeight);
    g.endFill();
    // Half the bar's thickness outwards, so its inner edge lies on the side.
    if (horizontal)
        _adjustY = _graphicsHeight * 0.5 * get_flip(_direction);
    else
        _adjustX = _graphicsWidth * 0.5 * get_flip(_direction);
    // For FROM_TOP, _adjustY is 8 * 0.5 * -1 = -4, so the bar's y goes from -4 to -8 and it spans
    // -8 to 0, ending on the origin.
    _bar->setX(_bar->x() + _adjustX);
    _bar->setY(_bar->y() + _adjustY);
    addChild(_bar);
    setScaleY(SCALE);
    setScaleX(SCALE);
    setMouseEnabled(true);
    setMouseChildren(true);

    addEventListener(platform::Event::REMOVED_FROM_STAGE, listener(this, &SelectionHandle::removedFromStageHandler));
    // Without an application the handle is still built but hears no pointer. The stage is held
    // weakly, so the handle can reach it for clean-up without keeping it alive.
    if (auto* app = platform::Application::current()) {
        auto& stage = app->stage();
        _stage = std::static_pointer_cast<platform::DisplayObject>(stage.shared_from_this());
        stage.addEventListener(MouseEvent::MOUSE_DOWN, listener(this, &SelectionHandle::mouseDownHandler));
        stage.addEventListener(MouseEvent::MOUSE_UP, listener(this, &SelectionHandle::mouseUpHandler));
        stage.addEventListener(MouseEvent::MOUSE_MOVE, listener(this, &SelectionHandle::mouseMoveHandler));
    }
}

double SelectionHandle::getScaleRatio() {
    auto* app = platform::Application::current();
    // A ratio of 1 keeps the divisions in getPoint neutral when there is no application.
    if (!app) return 1;
    const auto& stage = app->stage();
    return std::min(stage.stageWidth() / common::ui::Shell::innerWidth,
                    stage.stageHeight() / common::ui::Shell::innerHeight);
}

// Changes the caller's point in place and returns the same reference. A null obj leaves it as it
// was.
platform::Point& SelectionHandle::localToGlobalInternal(int depth, const platform::DisplayObject* obj,
                                                       platform::Point& point) {
    for (; obj; obj = obj->parent(), ++depth) {
        point.x += obj->x();
        point.y += obj->y();
    }
    return point;
}

// Dialogs sit in the popup overlay, scaled by r and placed at the scene's x and at y 0: undoing that placement
// gives the summed unscaled space. The bar's offset is taken off after the scaling, so the hit box is the drawn
// bar at every window size.
platform::Point SelectionHandle::getPoint(double stageX, double stageY) const {
    const double r = getScaleRatio();
    const auto overlay = common::ui::Shell::layer(common::ui::Shell::overlay);
    const double sx = overlay ? overlay->x() : 0;
    // With r = 2, overlay x = 100 and stageX = 500 the unscaled x is (500 - 100) / 2 + 100 = 300.
    // A FROM_LEFT handle has _adjustX = -4, so the result is 300 + 12 = 312, measured against the
    // handle's origin instead of the bar's centre.
    return {(stageX - sx) / r + sx - SCALE * _adjustX, stageY / r - SCALE * _adjustY};
}

// The limits are half the scaled size: a vertical handle accepts 12 units either way in x and 48
// in y, plus the tolerance.
bool SelectionHandle::isHit(const platform::Point& point) const {
    platform::Point origin{0, 0};
    localToGlobalInternal(0, this, origin);
    return std::abs(point.x - origin.x) <= _graphicsWidth * SCALE * 0.5 + kEdgeTolerance &&
           std::abs(point.y - origin.y) <= _graphicsHeight * SCALE * 0.5 + kEdgeTolerance;
}

bool SelectionHandle::shownOnStage() const {
    for (const platform::DisplayObject* o = this; o; o = o->parent())
        if (!o->visible()) return false;
    // The stage listeners exist from init on, before the handle is placed on the stage, so presses
    // until then are turned away here.
    return stage() != nullptr;
}

void SelectionHandle::mouseDownHandler(platform::MouseEvent& event) {
    if (!shownOnStage()) return;
    const auto p = getPoint(event.stageX, event.stageY);
    if (!isHit(p)) return;
    // Press point and handle position are taken together, because each move is computed from the
    // pair.
    _mouseDownPoint = p;
    _baseX = x();
    _baseY = y();
    utils::trace(utils::here("SelectionHandle", "mouseDownHandler"), ": mouseDown: ", p.x, p.y);
}

void SelectionHandle::mouseMoveHandler(platform::MouseEvent& event) {
    const auto p = getPoint(event.stageX, event.stageY);
    // Moves arrive from the whole stage, whether or not this handle was pressed; an empty press
    // point means no drag is running.
    if (!_mouseDownPoint) return;
    // Always from the press, never step by step: a clamped bar meets the pointer again without drift.
    if (get_vertical(_direction))
        setX(p.x - _mouseDownPoint->x + _baseX);
    else
        setY(p.y - _mouseDownPoint->y + _baseY);
    // Sent after the position is set, so a listener reads the new place and can correct it.
    platform::Event change(platform::Event::CHANGE);
    dispatchEvent(change);
}

// Runs for releases anywhere on the stage, so a drag ends even when the pointer has left the bar.
void SelectionHandle::mouseUpHandler() { _mouseDownPoint.reset(); }

void SelectionHandle::removedFromStageHandler() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        listener(this, &SelectionHandle::removedFromStageHandler));
    _mouseDownPoint.reset();
    // The lock fails when the stage is gone or was never found in init; there is then nothing to
    // unregister.
    if (auto stage = _stage.lock()) {
        stage->removeEventListener(MouseEvent::MOUSE_DOWN, listener(this, &SelectionHandle::mouseDownHandler));
        stage->removeEventListener(MouseEvent::MOUSE_UP, listener(this, &SelectionHandle::mouseUpHandler));
        stage->removeEventListener(MouseEvent::MOUSE_MOVE, listener(this, &SelectionHandle::mouseMoveHandler));
    }
    _stage.reset();
}

} // namespace popups::export_::exportjpeg
