/*
 * Scrolls one content by moving its y between 0 at the top and minus the overflow at the bottom,
 * where the overflow is currentHeight less the view's height. Code moves it through set_scrollY or
 * set_percent, the bar through its change event, and the wheel through a distance in _scrollDelta
 * that is spent frame by frame. Code and wheel moves also write the bar's percentage to keep the
 * thumb in step. Call update after the content's size changes, as it decides whether the bar is
 * shown and how tall its thumb is.
 */
#include "common/ui/components/ScrollContainer.h"

#include "platform/MouseEvent.h"

#include <algorithm>

namespace common::ui::components {

std::shared_ptr<ScrollContainer> ScrollContainer::create(double width, double height, std::uint32_t trackColor,
                                                         double bottomPadding) {
    std::shared_ptr<ScrollContainer> view(new ScrollContainer(width, height));
    view->init(trackColor, bottomPadding);
    return view;
}

// The mask and the bar must exist before drawMask and addEventListeners use them.
void ScrollContainer::init(std::uint32_t trackColor, double bottomPadding) {
    _contentMask = platform::Shape::create();
    _content = FixedSizeContainer::create(nullptr, _width, _height);
    _content->addChild(_contentMask);
    _content->setMask(_contentMask);
    _scrollBar = ScrollBar::create(kBarWidth, _height - 2 * kMargin, trackColor);
    _scrollBar->setX(_width - _scrollBar->width() - kMargin);
    _scrollBar->setY(kMargin);
    _contentBottomPadding = bottomPadding;
    addChild(_content);
    addChild(_scrollBar);
    drawMask();
    addEventListeners();
}

void ScrollContainer::drawMask() {
    auto& g = _contentMask->graphics();
    g.clear();
    g.beginFill(0x000000, 1);
    // The mask ends where the bar begins: at width 200 both fall at x 187.
    g.drawRect(0, kMargin, _width - kBarWidth - kMargin, _height - 2 * kMargin);
    g.endFill();
}

std::shared_ptr<platform::DisplayObject> ScrollContainer::set_content(
    const std::shared_ptr<platform::DisplayObject>& value) {
    if (value != content) {
        if (content) _content->removeChild(content);
        content = value;
        if (content) _content->addChild(content);
    }
    // Runs even when the same content is set again, so its size is measured afresh.
    update();
    return content;
}

// Counts the gap above the content a second time as an equal gap below it. Bounds with y 5 and
// height 100, at scale 1 without padding, give 5 + 5 + 100 = 110.
double ScrollContainer::currentHeight() const {
    if (!content) return 0;
    const auto bounds = content->getBounds(nullptr);
    return (bounds.y + bounds.y + bounds.height) * content->scaleY() + _contentBottomPadding;
}

void ScrollContainer::update() {
    const double c = currentHeight();
    bool reset = false;
    // An overflow of up to kMargin is not worth a bar: in a view of 200, content of 203 stays
    // fixed at the top and 204 scrolls.
    if (content && c > _height + kMargin) {
        _scrollBar->set_enabled(true);
        scrollEnabled = true;
    } else {
        if (content && content->y() != 0) {
            content->setY(0);
            reset = true;
        }
        _scrollBar->set_enabled(false);
        scrollEnabled = false;
    }
    bool changed = reset;
    // The height is a divisor below, so an empty content skips this. With a view of 200, content
    // of 400 and y -50, the thumb becomes 100 tall and p is 50 / 200 = 0.25.
    if (content && c != 0) {
        _scrollBar->set_thumbHeight(_height / c * _height);
        // A content exactly as tall as the view has no travel: it stands at the top.
        const double overflow = c - _height;
        const double p = overflow == 0 ? 0 : -content->y() / overflow;
        if (p != _scrollBar->percent) {
            _scrollBar->set_percent(p);
            changed = true;
        }
    }
    if (changed) dispatchEvent(platform::Event(platform::Event::CHANGE));
}

// Takes a y of zero or less. With an overflow of 300, -350 is clamped to -300 and the bar goes to
// 1. If nothing moves, the request is returned as it came and no event is sent.
double ScrollContainer::set_scrollY(double value) {
    if (!content) return value;
    const double overflow = currentHeight() - _height;
    if (overflow <= 0) return value;
    const double y = checkContentLimits(value, overflow);
    if (y == content->y()) return value;
    content->setY(y);
    _scrollBar->set_percent(-y / overflow);
    dispatchEvent(platform::Event(platform::Event::CHANGE));
    return y;
}

// The bar does the clamping, so its percent is read back instead of using value. No change event
// is dispatched.
double ScrollContainer::set_percent(double value) {
    _scrollBar->set_percent(value);
    if (content) content->setY(-(currentHeight() - _height) * _scrollBar->percent);
    return _scrollBar->percent;
}

void ScrollContainer::scrollIntoView(const platform::DisplayObject* row) {
    if (!content) return;
    const double v = _height, c = content->height();
    // Brings a position left over from taller content back into range before the row is looked at.
    if (v > c) set_scrollY(0);
    else if (content->y() < v - c) set_scrollY(v - c);
    if (!row) {
        set_scrollY(0);
        return;
    }
    const double h = row->height();
    if (row->y() < -content->y()) set_scrollY(-row->y());
    // In a view of 200 at y 0, a row of height 20 at 195 has passed the limit of 190 and scrolls
    // the content to -15; a row at 185 is left alone.
    if (row->y() > v - content->y() - h * 0.5) set_scrollY(v - (row->y() + row->height()));
}

double ScrollContainer::checkContentLimits(double y, double limit) {
    return std::min(0.0, std::max(-limit, y));
}

void ScrollContainer::resize(Size width, Size height) {
    Component::resize(width, height);
    drawMask();
    _scrollBar->resize(std::nullopt, _height - 2 * kMargin);
    _scrollBar->setX(_width - _scrollBar->width() - kMargin);
    // Comes last because it measures the overflow against the new height.
    update();
}

void ScrollContainer::scrollHandler(platform::MouseEvent& event) {
    if (!_scrollBar->visible() || !content) return;
    // Keeps a scroll view around this one from moving with the same wheel turn.
    event.stopPropagation();
    const double overflow = currentHeight() - _height;
    if (overflow <= 0) return;
    if (event.delta == 0) event.delta = -1;
    // A wheel unit moves a twentieth of the overflow, 10 at most: 5 for an overflow of 100, and 10
    // from 200 upwards.
    double step = event.delta * std::min(10.0, overflow / 20);
    if (inverted) step = -step;
    // A nonzero rest means that the frame listener is already running, so the step is only added
    // to it.
    if (_scrollDelta != 0) {
        _scrollDelta += step;
    } else {
        _scrollDelta = step;
        addEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &ScrollContainer::enterFrameHandler));
    }
}

void ScrollContainer::enterFrameHandler() {
    if (!content || _scrollDelta == 0) {
        endScroll();
        return;
    }
    const double overflow = currentHeight() - _height;
    if (overflow <= 0) return; // suspended until the content overflows again
    updateScroll(overflow);
}

// Needs a limit above zero, which enterFrameHandler checks. A rest of 8 moves the content by 4, 2,
// 1 and a final 1, so the steps add up to the full 8 unless an edge stops them. These moves
// dispatch no change event.
void ScrollContainer::updateScroll(double limit) {
    const double d = _scrollDelta;
    const bool large = d < -1 || d > 1;
    if (large) _scrollDelta = d * 0.5;
    const double y = checkContentLimits(content->y() + _scrollDelta, limit);
    content->setY(y);
    _scrollBar->set_percent(-y / limit);
    if (!large) endScroll();
}

void ScrollContainer::endScroll() {
    _scrollDelta = 0;
    removeEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &ScrollContainer::enterFrameHandler));
}

void ScrollContainer::scrollChangeHandler(platform::Event& event) {
    if (!content) return;
    const double overflow = currentHeight() - _height;
    // Reads the thumb's own position because a drag does not update the bar's percent.
    content->setY(-overflow * _scrollBar->get_thumbPercent());
    dispatchEvent(event);
}

void ScrollContainer::addEventListeners() {
    _scrollBar->addEventListener(platform::Event::CHANGE,
                                 platform::listener(this, &ScrollContainer::scrollChangeHandler));
    addEventListener(platform::MouseEvent::MOUSE_WHEEL, platform::listener(this, &ScrollContainer::scrollHandler));
}

void ScrollContainer::removeAllEventListeners() {
    _scrollBar->removeEventListener(platform::Event::CHANGE,
                                    platform::listener(this, &ScrollContainer::scrollChangeHandler));
    removeEventListener(platform::MouseEvent::MOUSE_WHEEL, platform::listener(this, &ScrollContainer::scrollHandler));
}

// The bar is disposed of too, which ends a drag still listening to the stage, and endScroll drops
// the frame listener. The children stay in place.
void ScrollContainer::dispose() {
    removeAllEventListeners();
    _scrollBar->dispose();
    endScroll();
}

} // namespace common::ui::components
