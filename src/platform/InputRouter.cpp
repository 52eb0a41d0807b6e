/*
 * Keeps the pointer's position, modifiers and left-button state, and from them works out which
 * display object receives each event. The mouse handlers first store the new position through
 * setPointer, then find the target, update the hover and dispatch. A left press remembers its
 * object, and the release compares it with the object now under the pointer to choose between a
 * click, a double click and a release outside. Listeners may change the display list during a
 * dispatch, so objects are remembered by weak pointers and held by shared ones while events run.
 * Keys and text go to the focused object instead.
 */
#include "platform/InputRouter.h"

#include "platform/Clock.h"
#include "platform/KeyCodes.h"
#include "platform/KeyboardEvent.h"
#include "platform/Stage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {
// The object must already be owned by a shared_ptr, the stage included, or shared_from_this
// throws.
std::shared_ptr<InteractiveObject> shared(InteractiveObject* o) {
    return o ? std::static_pointer_cast<InteractiveObject>(o->shared_from_this()) : nullptr;
}

// The object and its ancestors, innermost first, kept alive while events run.
std::vector<std::shared_ptr<InteractiveObject>> chainOf(InteractiveObject* o) {
    std::vector<std::shared_ptr<InteractiveObject>> out;
    // The walk goes through all display parents; those that aren't interactive are left out of the
    // chain but don't end it.
    for (DisplayObject* d = o; d; d = d->parent())
        if (auto* io = dynamic_cast<InteractiveObject*>(d)) out.push_back(shared(io));
    return out;
}

bool inChain(const std::vector<std::shared_ptr<InteractiveObject>>& chain, const InteractiveObject* o) {
    return std::any_of(chain.begin(), chain.end(), [o](const auto& c) { return c.get() == o; });
}

// An object counts as containing itself.
bool contains(const InteractiveObject* outer, const DisplayObject* inner) {
    for (const DisplayObject* d = inner; d; d = d->parent())
        if (d == outer) return true;
    return false;
}
} // namespace

void InputRouter::setPointer(double x, double y, unsigned mods) {
    x_ = x;
    y_ = y;
    mods_ = mods;
    // The right and bottom edges are outside: on a stage 800 wide, 799.5 is inside and 800 is not.
    inside_ = x >= 0 && y >= 0 && x < stage_.stageWidth() && y < stage_.stageHeight();
    stage_.setPointer({x, y});
}

// Outside the stage area the stage itself is the target, so moves and releases of a captured drag
// still reach someone. The mouse handlers use the result without a null test, so it must not be
// null.
InteractiveObject* InputRouter::targetUnderPointer() {
    return inside_ ? stage_.mouseTargetAt(x_, y_) : &stage_;
}

MouseEvent InputRouter::mouseEvent(const char* type, InteractiveObject* target, bool bubbles, bool cancelable) {
    MouseEvent e(type, bubbles, cancelable);
    e.stageX = x_;
    e.stageY = y_;
    const Point local = target->globalToLocal({x_, y_});
    e.localX = local.x;
    e.localY = local.y;
    e.ctrlKey = mods_ & Mod::Ctrl;
    e.shiftKey = mods_ & Mod::Shift;
    e.altKey = mods_ & Mod::Alt;
    // Taken from the current state, so mouseDown sets leftDown_ before it dispatches and mouseUp
    // clears it first: the press reports true and the release false.
    e.buttonDown = leftDown_;
    return e;
}

void InputRouter::dispatchMouse(const char* type, InteractiveObject* target, bool bubbles, bool cancelable) {
    // A listener may remove the target from the display list; this reference keeps it alive until
    // the dispatch is over.
    auto keep = shared(target);
    MouseEvent e = mouseEvent(type, target, bubbles, cancelable);
    target->dispatchEvent(e);
}

// Sends the events for a change of hover: out on the old object, roll-outs from the inside
// outwards, roll-ups' counterpart roll-overs from the outside inwards, then over on the new
// object. Ancestors common to both get no roll events: going from A to its sibling B inside P
// rolls out of A and over B, while P hears neither.
void InputRouter::setHover(InteractiveObject* target) {
    auto old = hover_.lock();
    if (old.get() == target) return;
    auto next = shared(target);
    // Stored before the first dispatch, so a listener that causes another hover update starts from
    // the new object. Both chains are also taken beforehand, so changes made by listeners don't
    // alter who is notified.
    hover_ = next;
    const auto oldChain = chainOf(old.get());
    const auto newChain = chainOf(target);
    if (old) {
        MouseEvent out = mouseEvent(MouseEvent::MOUSE_OUT, old.get());
        out.relatedObject = target;
        old->dispatchEvent(out);
    }
    for (const auto& o : oldChain) {
        if (inChain(newChain, o.get())) continue;
        MouseEvent e = mouseEvent(MouseEvent::ROLL_OUT, o.get(), false);
        e.relatedObject = target;
        o->dispatchEvent(e);
    }
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
        if (inChain(oldChain, it->get())) continue;
        MouseEvent e = mouseEvent(MouseEvent::ROLL_OVER, it->get(), false);
        e.relatedObject = old.get();
        (*it)->dispatchEvent(e);
    }
    if (next) {
        MouseEvent over = mouseEvent(MouseEvent::MOUSE_OVER, next.get());
        over.relatedObject = old.get();
        next->dispatchEvent(over);
    }
}

void InputRouter::mouseMove(double x, double y, unsigned mods) {
    setPointer(x, y, mods);
    // A dragged object moves first, so that the search for the target sees it in its new place.
    stage_.updateDrag();
    InteractiveObject* target = targetUnderPointer();
    // Outside the stage nothing is hovered, although the move itself still goes to the stage.
    setHover(inside_ ? target : nullptr);
    dispatchMouse(MouseEvent::MOUSE_MOVE, target);
}

void InputRouter::mouseDown(double x, double y, int button, unsigned mods) {
    setPointer(x, y, mods);
    auto target = shared(targetUnderPointer());
    setHover(target.get());
    if (button != 1) {
        dispatchMouse(button == 3 ? MouseEvent::RIGHT_MOUSE_DOWN : MouseEvent::MIDDLE_MOUSE_DOWN, target.get());
        return;
    }
    leftDown_ = true;
    press_ = target;
    if (captureSink) captureSink(true);
    // Focus moves before "mouseDown" is dispatched.
    stage_.setFocus(target->takesFocusOnPress() ? target.get() : nullptr);
    dispatchMouse(MouseEvent::MOUSE_DOWN, target.get());
}

void InputRouter::mouseUp(double x, double y, int button, unsigned mods) {
    setPointer(x, y, mods);
    auto target = shared(targetUnderPointer());
    if (button != 1) {
        dispatchMouse(button == 3 ? MouseEvent::RIGHT_MOUSE_UP : MouseEvent::MIDDLE_MOUSE_UP, target.get());
        return;
    }
    // A release without a left press seen here is dropped.
    if (!leftDown_) return;
    leftDown_ = false;
    if (captureSink) captureSink(false);
    dispatchMouse(MouseEvent::MOUSE_UP, target.get());
    release(target.get());
    // Looks up the target afresh, since the listeners of the release and the click may have
    // changed what lies under the pointer.
    setHover(inside_ ? targetUnderPointer() : nullptr);
}

void InputRouter::release(InteractiveObject* target) {
    auto press = press_.lock();
    press_.reset();
    if (!press) return;
    if (press.get() != target) {
        // Coming up on a descendant of the pressed object gives neither a click nor a release
        // outside. Pressing a child and releasing over its parent does count as outside.
        if (!contains(press.get(), target)) dispatchMouse(MouseEvent::RELEASE_OUTSIDE, press.get());
        return;
    }
    const int64_t now = Clock::msSinceStart();
    bool doubleEnabled = false;
    for (DisplayObject* d = target; d && !doubleEnabled; d = d->parent())
        if (auto* io = dynamic_cast<InteractiveObject*>(d)) doubleEnabled = io->doubleClickEnabled();
    // Both limits are inclusive. The second click sends DOUBLE_CLICK in place of CLICK and forgets
    // the first, so clicks at 0, 200 and 350 ms give click, double click, click.
    const bool isDouble = doubleEnabled && lastClick_.lock().get() == target && now - lastClickMs_ <= kDoubleClickMs &&
                          std::hypot(x_ - lastClickX_, y_ - lastClickY_) <= kDoubleClickDistance;
    if (isDouble) {
        lastClick_.reset();
        dispatchMouse(MouseEvent::DOUBLE_CLICK, target, true, true);
        return;
    }
    lastClick_ = shared(target);
    lastClickMs_ = now;
    lastClickX_ = x_;
    lastClickY_ = y_;
    dispatchMouse(MouseEvent::CLICK, target);
}

void InputRouter::wheel(double x, double y, double notches, bool flipped, unsigned mods) {
    setPointer(x, y, mods);
    // A notch counts as 3, and the fraction is carried over for fine-grained wheels: 0.5 notches
    // make 1.5, which sends 1 and keeps 0.5; another 0.5 makes 2.0 and sends 2.
    wheelRemainder_ += (flipped ? -notches : notches) * 3;
    const int delta = static_cast<int>(std::trunc(wheelRemainder_));
    if (delta == 0) return;
    wheelRemainder_ -= delta;
    auto target = shared(targetUnderPointer());
    MouseEvent e = mouseEvent(MouseEvent::MOUSE_WHEEL, target.get());
    e.delta = delta;
    target->dispatchEvent(e);
}

void InputRouter::mouseLeave() {
    if (leftDown_) return; // captured: the release will come
    // Also stops refreshHover from hovering something again until the next pointer event.
    inside_ = false;
    setHover(nullptr);
    stage_.dispatchEvent(Event(Event::MOUSE_LEAVE));
}

void InputRouter::refreshHover() {
    if (inside_) setHover(targetUnderPointer());
}

void InputRouter::key(bool down, int32_t sdlKey, unsigned mods) {
    // While the IME is composing, key presses belong to it; key releases still pass.
    if (down && composing_) return;
    InteractiveObject* focus = stage_.focus();
    InteractiveObject* target = focus && focus->stage() == &stage_ ? focus : &stage_;
    auto keep = shared(target);
    KeyboardEvent e(down ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP);
    e.keyCode = keyCodeFromSdl(sdlKey);
    e.charCode = charCodeFromSdl(sdlKey, mods & Mod::Shift, mods & Mod::CapsLock);
    e.ctrlKey = mods & Mod::Ctrl;
    e.shiftKey = mods & Mod::Shift;
    e.altKey = mods & Mod::Alt;
    const bool allowed = target->dispatchEvent(e);
    // The default action is skipped when the stage only stood in for a missing or removed focus.
    if (down && allowed && focus == target) target->keyDownDefault(e);
}

void InputRouter::textInput(const std::string& text) {
    composing_ = false;
    InteractiveObject* focus = stage_.focus();
    if (focus && focus->stage() == &stage_) {
        auto keep = shared(focus);
        focus->onTextInput(text);
    }
}

void InputRouter::textEditing(const std::string& preedit, int cursor) {
    // An empty pre-edit string ends the composition, after which key presses pass again.
    composing_ = !preedit.empty();
    InteractiveObject* focus = stage_.focus();
    if (focus && focus->stage() == &stage_) {
        auto keep = shared(focus);
        focus->onTextEditing(preedit, cursor);
    }
}

// The innermost object with a hint decides; without one the arrow is used.
CursorKind InputRouter::cursorRule() const {
    for (DisplayObject* d = hover_.lock().get(); d; d = d->parent())
        if (auto* io = dynamic_cast<InteractiveObject*>(d))
            if (auto hint = io->cursorHint()) return *hint;
    return CursorKind::Arrow;
}

} // namespace platform
