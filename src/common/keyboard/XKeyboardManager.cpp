#include "common/keyboard/XKeyboardManager.h"

#include "platform/KeyboardEvent.h"
#include "platform/Stage.h"

#include <limits>

namespace common::keyboard {

XKeyboardManager::XKeyboardManager(qv::signals::XSignalManager& signalManager)
    : keyDownSignal(signalManager.createXSignal<int, Focus>()), signalManager_(signalManager), previous_(instance_) {
    instance_ = this;
}

XKeyboardManager::~XKeyboardManager() {
    if (instance_ == this) instance_ = previous_;
}

namespace {
// Ahead of every other listener of the stage, in both phases.
constexpr int kFirst = std::numeric_limits<int>::max();
} // namespace

void XKeyboardManager::setup(platform::Stage& stage) {
    stage_ = &stage;
    const auto begins = platform::listener(this, &XKeyboardManager::onKeyPressBegins);
    stage.addEventListener(platform::KeyboardEvent::KEY_DOWN, begins, true, kFirst);
    stage.addEventListener(platform::KeyboardEvent::KEY_DOWN, begins, false, kFirst);
    stage.addEventListener(platform::KeyboardEvent::KEY_DOWN, platform::listener(this, &XKeyboardManager::onKeyDown));
}

void XKeyboardManager::cleanup() {
    if (stage_) {
        const auto begins = platform::listener(this, &XKeyboardManager::onKeyPressBegins);
        stage_->removeEventListener(platform::KeyboardEvent::KEY_DOWN, begins, true);
        stage_->removeEventListener(platform::KeyboardEvent::KEY_DOWN, begins, false);
        stage_->removeEventListener(platform::KeyboardEvent::KEY_DOWN,
                                    platform::listener(this, &XKeyboardManager::onKeyDown));
        stage_ = nullptr;
    }
    press_.reset();
    signalManager_.removeXSignal(keyDownSignal);
}

// The stage's capture phase comes first for a press aimed at an object; a press aimed at the stage itself has no
// capture phase and is caught here at the target instead. The bubbling call of the same listener is not a beginning.
void XKeyboardManager::onKeyPressBegins(platform::Event& event) {
    if (event.eventPhase() == platform::EventPhase::Bubbling) return;
    press_ = Press{keyDownSignal->lastId(), get_currentInputFocus()};
}

void XKeyboardManager::onKeyDown(platform::Event& event) {
    const auto& key = dynamic_cast<platform::KeyboardEvent&>(event);
    const auto code = static_cast<int>(key.keyCode);
    // Every dispatch that reaches this listener went through onKeyPressBegins first; a direct call has no press.
    const bool dispatched = event.eventPhase() == platform::EventPhase::AtTarget ||
                            event.eventPhase() == platform::EventPhase::Bubbling;
    std::optional<Press> press;
    press.swap(press_);
    if (dispatched && press) keyDownSignal->fireSignalUpTo(press->lastListener, code, press->focus);
    else keyDownSignal->fireSignal(code, get_currentInputFocus());
}

std::int32_t XKeyboardManager::addKeyDownListener(std::function<void(int, Focus)> listener) {
    return keyDownSignal->addListener(std::move(listener));
}

void XKeyboardManager::removeKeyDownListener(std::int32_t id) {
    keyDownSignal->removeListener(id);
}

XKeyboardManager::Focus XKeyboardManager::set_currentInputFocus(Focus focus) {
    currentInputFocus = focus;
    return focus;
}

} // namespace common::keyboard
