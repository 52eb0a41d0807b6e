/*
 * Turns presses and drags on a track into a thumb position, and an owner's percentage into the
 * same position. A press on the thumb or the track records in _delta where the thumb is held, then
 * listens to the stage until the button is released. Each move places the thumb and dispatches the
 * change event. Drags leave percent untouched, so during one the thumb's y is the value to read.
 */
#include "common/ui/components/ScrollBar.h"

#include "platform/MouseEvent.h"
#include "platform/Stage.h"

#include <algorithm>

namespace common::ui::components {

std::shared_ptr<ScrollBar> ScrollBar::create(double width, double height, std::uint32_t bgColor, double bgAlpha) {
    std::shared_ptr<ScrollBar> bar(new ScrollBar(width, height));
    bar->_bg = platform::Sprite::create();
    bar->_thumb = ThumbSprite::create();
    bar->_bgColor = bgColor;
    bar->_bgAlpha = bgAlpha;
    // The thumb must exist by now, because this redraws it. It starts as tall as the bar and so
    // has no travel.
    bar->set_thumbHeight(height);
    bar->drawBg();
    bar->addChild(bar->_bg);
    bar->addChild(bar->_thumb);
    // A new bar is hidden and ignores the mouse until its owner enables it.
    bar->set_enabled(false);
    bar->addEventListeners();
    return bar;
}

ScrollBar::~ScrollBar() {
    removeStageListeners();
}

bool ScrollBar::set_enabled(bool value) {
    setMouseEnabled(value);
    setMouseChildren(value);
    setVisible(value);
    return value;
}

// Redraws the thumb but does not move it; set_percent does the placing, using this height.
double ScrollBar::set_thumbHeight(double value) {
    thumbHeight = value;
    _thumb->redraw(_width, value);
    return value;
}

double ScrollBar::set_percent(double value) {
    percent = percentLimit(value);
    _thumb->setY((_height - thumbHeight) * percent);
    return percent;
}

double ScrollBar::get_thumbPercent() const {
    const double travel = _height - thumbHeight;
    return travel == 0 ? 0 : _thumb->y() / travel;
}

void ScrollBar::resize(Size, Size height) {
    Component::resize(std::nullopt, height);
    drawBg();
    drawThumb();
}

void ScrollBar::drawBg() {
    auto& g = _bg->graphics();
    g.clear();
    g.beginFill(_bgColor, _bgAlpha);
    g.drawRoundRect(0, 0, _width, _height, 5, 5);
    g.endFill();
}

void ScrollBar::drawThumb() {
    _thumb->redraw(_width, thumbHeight);
}

void ScrollBar::addEventListeners() {
    using platform::MouseEvent;
    _bg->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &ScrollBar::scrollMouseDownHandler));
    _thumb->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &ScrollBar::mouseDownHandler));
    _thumb->addEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &ScrollBar::mouseUpHandler));
}

void ScrollBar::removeAllEventListeners() {
    using platform::MouseEvent;
    removeStageListeners();
    _bg->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &ScrollBar::scrollMouseDownHandler));
    _thumb->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &ScrollBar::mouseDownHandler));
    _thumb->removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &ScrollBar::mouseUpHandler));
}

// A press above the thumb brings its top edge to the pointer, one below it brings its bottom edge
// there. With a thumb of 40 at y 100, a press at 30 moves it to 30, and a press at 180 moves it to
// 140 with a _delta of 40, so the drag that follows continues without a jump.
void ScrollBar::scrollMouseDownHandler(platform::MouseEvent& event) {
    const double c = _bg->globalToLocal({event.stageX, event.stageY}).y;
    const double h = thumbHeight;
    if (_thumb->y() > c - h) {
        _thumb->setY(c);
        _delta = {0, 0};
    } else {
        _thumb->setY(c - h);
        _delta = {0, h};
    }
    dispatchEvent(platform::Event(platform::Event::CHANGE));
    startDrag();
}

void ScrollBar::mouseDownHandler(platform::MouseEvent& event) {
    const auto local = _thumb->globalToLocal({event.stageX, event.stageY});
    startMove(local.x, local.y);
}

void ScrollBar::startMove(double x, double y) {
    _delta = {x, y};
    startDrag();
}

// Old stage listeners go first, so a second press does not add to those of an earlier drag. The
// stage is remembered weakly so that they can still be removed once the bar has left it and
// stage() no longer finds it.
void ScrollBar::startDrag() {
    auto* stage = this->stage();
    if (!stage) return;
    removeStageListeners();
    _stage = stage->sharedAs<platform::DisplayObject>();
    stage->addEventListener(platform::MouseEvent::MOUSE_UP, platform::listener(this, &ScrollBar::mouseUpHandler));
    stage->addEventListener(platform::MouseEvent::MOUSE_MOVE, platform::listener(this, &ScrollBar::mouseMoveHandler));
}

void ScrollBar::mouseMoveHandler(platform::MouseEvent& event) {
    const auto p = globalToLocal({event.stageX, event.stageY});
    // Subtracting the grip offset keeps the held point under the pointer: held 10 below its top
    // with the pointer at 60, the thumb goes to 50.
    _thumb->setY(yLimit(p.y - _delta.y));
    dispatchEvent(platform::Event(platform::Event::CHANGE));
}

// Bound to both the thumb and the stage, since the button may be released anywhere.
void ScrollBar::mouseUpHandler() {
    removeStageListeners();
}

// Does nothing if no drag has started or the stage is gone. Removal relies on platform::listener
// giving a match for the same object and method.
void ScrollBar::removeStageListeners() {
    auto stage = _stage.lock();
    if (!stage) return;
    stage->removeEventListener(platform::MouseEvent::MOUSE_UP, platform::listener(this, &ScrollBar::mouseUpHandler));
    stage->removeEventListener(platform::MouseEvent::MOUSE_MOVE,
                               platform::listener(this, &ScrollBar::mouseMoveHandler));
}

double ScrollBar::limit(double value, double lower, double upper) {
    return std::min(std::max(value, lower), upper);
}

double ScrollBar::yLimit(double y) const {
    return std::min(std::max(0.0, y), _height - thumbHeight);
}

} // namespace common::ui::components
