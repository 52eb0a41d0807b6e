#pragma once

#include "platform/DisplayObject.h"
#include "platform/Listener.h"
#include "qv/signals/XSignalManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Stage;
class Event;
}

namespace common::keyboard {

// The one listener for key presses on the stage: each press fires keyDownSignal with (key code, focus object).
// The newest hub alive is the application's (focus managers reach it through get_instance). Main thread.
class XKeyboardManager : public platform::Trackable {
public:
    using Focus = std::shared_ptr<platform::DisplayObject>;
    using KeyDownSignal = qv::signals::XSignal<int, Focus>;

    // The signal comes from the application's signal manager, which outlives the hub.
    explicit XKeyboardManager(qv::signals::XSignalManager& signalManager);
    ~XKeyboardManager();
    XKeyboardManager(const XKeyboardManager&) = delete;
    XKeyboardManager& operator=(const XKeyboardManager&) = delete;
    // Null when no hub exists.
    static XKeyboardManager* get_instance() { return instance_; }

    void setup(platform::Stage& stage);
    // Stops listening and drops the signal with all its listeners.
    void cleanup();
    // Fires keyDownSignal for a press that reached the stage. A press goes only to the listeners registered before
    // it began and with the input focus it began on: a dialog shown while the press is handled (an input's Enter
    // opening a question) does not take the same press as its answer.
    void onKeyDown(platform::Event& event);
    // Ids count from 1; an unknown id changes nothing.
    std::int32_t addKeyDownListener(std::function<void(int, Focus)> listener);
    void removeKeyDownListener(std::int32_t id);

    Focus get_currentInputFocus() const { return currentInputFocus.lock(); }
    Focus set_currentInputFocus(Focus focus);
    qv::signals::XSignalManager& signalManager() const { return signalManager_; }
    // The stage given to setup (null before).
    platform::Stage* stage() const { return stage_; }

    std::shared_ptr<KeyDownSignal> keyDownSignal;
    // Set by the focus managers, never by the hub; not kept alive by it.
    std::weak_ptr<platform::DisplayObject> currentInputFocus;

private:
    // What a press found when it began, taken before any other listener of the stage or the focus has run.
    struct Press {
        std::int32_t lastListener = 0;
        Focus focus;
    };
    void onKeyPressBegins(platform::Event& event);

    qv::signals::XSignalManager& signalManager_;
    std::optional<Press> press_;
    platform::Stage* stage_ = nullptr;
    XKeyboardManager* previous_ = nullptr;
    static inline XKeyboardManager* instance_ = nullptr;
};

} // namespace common::keyboard
