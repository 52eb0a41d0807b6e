#include "common/keyboard/XKeyboardManager.h"

#include "platform/KeyboardEvent.h"
#include "platform/Stage.h"

namespace common::keyboard {

XKeyboardManager::XKeyboardManager(qv::signals::XSignalManager& signalManager)
    : keyDownSignal(signalManager.createXSignal<int, Focus>()), signalManager_(signalManager), previous_(instance_) {
    instance_ = this;
}

XKeyboardManager::~XKeyboardManager() {
    if (instance_ == this) instance_ = previous_;
}

void XKeyboardManager::setup(platform::Stage& stage) {
    stage_ = &stage;
    stage.addEventListener(platform::KeyboardEvent::KEY_DOWN, platform::listener(this, &XKeyboardManager::onKeyDown));
}

void XKeyboardManager::cleanup() {
    if (stage_) {
        stage_->removeEventListener(platform::KeyboardEvent::KEY_DOWN,
                                    platform::listener(this, &XKeyboardManager::onKeyDown));
        stage_ = nullptr;
    }
    signalManager_.removeXSignal(keyDownSignal);
}

void XKeyboardManager::onKeyDown(platform::Event& event) {
    const auto& key = dynamic_cast<platform::KeyboardEvent&>(event);
    keyDownSignal->fireSignal(static_cast<int>(key.keyCode), get_currentInputFocus());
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
