/*
 * Ties a group of receivers to the hub's input focus and filters the hub's key presses by it. A
 * mouse press runs a capture hook that sets the focus on the hub and then fires the focus-change
 * signal. Key presses come through the hub's shared signal and are passed on only when their focus
 * is a receiver. The hub must exist before a manager is built, and pushCurrentInputFocus has to
 * run before the focus moves, because cleanup gives back what it recorded.
 */
#include "common/keyboard/XFocusManager.h"

#include "platform/MouseEvent.h"
#include "platform/Stage.h"

#include <algorithm>
#include <stdexcept>

namespace common::keyboard {

XKeyboardManager& XFocusManager::hub() {
    auto* keyboard = XKeyboardManager::get_instance();
    if (!keyboard) throw std::logic_error("XFocusManager: the keyboard hub does not exist yet");
    return *keyboard;
}

XFocusManager::XFocusManager(int focusType, std::string name)
    : m_focusType(focusType), m_focusChangeSignal(hub().signalManager().createXSignal<Focus>()),
      m_name(std::move(name)), keySignal_(hub().keyDownSignal), signalManager_(&hub().signalManager()) {}

// Uses the kept signal pointer, because hub() throws when no hub exists. The input focus is left
// as it is; cleanup is what restores it.
XFocusManager::~XFocusManager() {
    for (const auto id : m_listeners) keySignal_->removeListener(id);
    detachHooks();
}

// Remembers one focus, not a stack: a second push replaces the first.
void XFocusManager::pushCurrentInputFocus() {
    m_prevInputFocus = hub().get_currentInputFocus();
    m_pushed = true;
}

void XFocusManager::addFocusChangeListener(std::function<void(Focus)> listener) {
    m_focusChangeSignal->addListener(std::move(listener));
}

void XFocusManager::addFocusReceiver(const Focus& receiver,
                                     const std::shared_ptr<platform::InteractiveObject>& stageFocusTarget,
                                     int priority) {
    if (!receiver) throw std::invalid_argument("XFocusManager: null focus receiver");
    m_focusReceivers.push_back(receiver);
    // The receiver's own listener captures these, so strong pointers here could keep the receiver
    // alive.
    std::weak_ptr<platform::DisplayObject> weakReceiver = receiver;
    std::weak_ptr<platform::InteractiveObject> weakTarget = stageFocusTarget;
    auto hook = platform::Listener::bare(
        [this, weakReceiver, weakTarget](platform::Event&) { onPressInside(weakReceiver, weakTarget); });
    receiver->addEventListener(platform::MouseEvent::MOUSE_DOWN, hook, true, priority);
    // Removal needs this same listener and the capture flag again, so the hook is kept.
    m_displayObjects.push_back({receiver, stageFocusTarget, hook});
}

void XFocusManager::onPressInside(const std::weak_ptr<platform::DisplayObject>& receiver,
                                  const std::weak_ptr<platform::InteractiveObject>& target) {
    const auto object = receiver.lock();
    if (!object) return;
    setCurrentInputFocus(object, target.lock());
    // Fires even when lockFocusCount stopped the change above, or when the receiver already had
    // the focus.
    m_focusChangeSignal->fireSignal(object);
}

void XFocusManager::removeFocusReceiver(const Focus& receiver) {
    const auto listed = std::find_if(m_focusReceivers.begin(), m_focusReceivers.end(),
                                     [&](const auto& weak) { return weak.lock() == receiver; });
    if (listed == m_focusReceivers.end()) return;
    m_focusReceivers.erase(listed);
    const auto hook = std::find_if(m_displayObjects.begin(), m_displayObjects.end(),
                                   [&](const Hook& h) { return h.receiver.lock() == receiver; });
    if (hook == m_displayObjects.end()) return;
    receiver->removeEventListener(platform::MouseEvent::MOUSE_DOWN, hook->listener, true);
    m_displayObjects.erase(hook);
}

void XFocusManager::removeAllFocusReceivers() {
    // Each pass shortens the list by one; a destroyed receiver cannot be looked up, so its entry
    // is popped directly.
    while (!m_focusReceivers.empty()) {
        const auto last = m_focusReceivers.back().lock();
        if (last) {
            removeFocusReceiver(last);
        } else {
            m_focusReceivers.pop_back();
        }
    }
}

std::int32_t XFocusManager::addKeyDownListener(KeyListener listener) {
    const auto id = keySignal_->addListener([this, listener = std::move(listener)](int key, Focus focus) {
        // This is the focus sent with the press, not a fresh reading. The null test is needed
        // because isReceiver would match null against a destroyed receiver.
        if (focus && isReceiver(focus)) listener(key, focus);
    });
    m_listeners.insert(id);
    return id;
}

bool XFocusManager::isReceiver(const Focus& object) const {
    return std::any_of(m_focusReceivers.begin(), m_focusReceivers.end(),
                       [&](const auto& weak) { return weak.lock() == object; });
}

void XFocusManager::removeKeyDownListener(std::int32_t id) {
    // The signal is shared, so an id that was not added through this manager is ignored.
    if (m_listeners.erase(id) == 0) return;
    keySignal_->removeListener(id);
}

void XFocusManager::removeAllKeyDownListeners() {
    // Loops over a copy because each removal erases from m_listeners.
    for (const auto id : std::set<std::int32_t>(m_listeners)) removeKeyDownListener(id);
}

void XFocusManager::detachHooks() {
    for (const auto& hook : m_displayObjects)
        if (auto receiver = hook.receiver.lock())
            receiver->removeEventListener(platform::MouseEvent::MOUSE_DOWN, hook.listener, true);
    m_displayObjects.clear();
}

void XFocusManager::cleanup() {
    // Read before the teardown, since isReceiver finds nothing once the list is empty.
    const auto current = hub().get_currentInputFocus();
    const bool heldHere = current && isReceiver(current);
    removeAllKeyDownListeners();
    detachHooks();
    removeAllFocusReceivers();
    m_focusChangeSignal->removeAllListeners();
    signalManager_->removeXSignal(m_focusChangeSignal);
    // A pushed focus that has been destroyed reads as none and is not restored. With nothing to give back, a
    // receiver of this manager does not keep the focus it is being cleaned up from.
    if (auto previous = m_prevInputFocus.lock()) hub().set_currentInputFocus(previous);
    else if (m_pushed && heldHere) hub().set_currentInputFocus(nullptr);
    m_pushed = false;
}

void XFocusManager::setCurrentInputFocus(const Focus& focus,
                                         const std::shared_ptr<platform::InteractiveObject>& stageFocusTarget) {
    // The flag is static, so it holds for all managers; cleanup writes to the hub directly and is
    // not stopped by it.
    if (lockFocusCount > 0) return;
    auto& keyboard = hub();
    keyboard.set_currentInputFocus(focus);
    if (auto* stage = keyboard.stage()) stage->setFocus(stageFocusTarget ? stageFocusTarget.get() : nullptr);
}

} // namespace common::keyboard
