#pragma once

#include "common/keyboard/XKeyboardManager.h"
#include "platform/InteractiveObject.h"
#include "platform/Listener.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace common::keyboard {

// The focus manager of one widget or dialog: a press inside a receiver makes it the input focus, key listeners
// hear keys only while a receiver has the focus, and `cleanup` gives back the focus pushed at opening. Needs the
// application's keyboard hub. Destroying a manager removes its hub listeners and capture hooks. Main thread.
class XFocusManager {
public:
    using Focus = XKeyboardManager::Focus;
    using KeyListener = std::function<void(int, Focus)>;

    static constexpr int NO_FOCUS = 0;
    static constexpr int CLICK_FOCUS = 1;
    static constexpr int TAB_FOCUS = 2;
    static constexpr int STRONG_FOCUS = 3;
    static constexpr int WHEEL_FOCUS = 4;
    // A flag kept as 0 or 1: while set, the input focus does not change.
    static inline int lockFocusCount = 0;

    explicit XFocusManager(int focusType, std::string name = {});
    ~XFocusManager();
    XFocusManager(const XFocusManager&) = delete;
    XFocusManager& operator=(const XFocusManager&) = delete;

    void pushCurrentInputFocus();
    void addFocusChangeListener(std::function<void(Focus)> listener);
    // A null stage-focus target means the stage. Presses run the hook highest priority first.
    void addFocusReceiver(const Focus& receiver, const std::shared_ptr<platform::InteractiveObject>& stageFocusTarget = nullptr,
                          int priority = 0);
    void removeFocusReceiver(const Focus& receiver);
    void removeAllFocusReceivers();
    std::int32_t addKeyDownListener(KeyListener listener);
    void removeKeyDownListener(std::int32_t id);
    void removeAllKeyDownListeners();
    void cleanup();

    static void setCurrentInputFocus(const Focus& focus,
                                     const std::shared_ptr<platform::InteractiveObject>& stageFocusTarget = nullptr);
    static void setCurrentInputFocusX(const Focus& focus,
                                      const std::shared_ptr<platform::InteractiveObject>& stageFocusTarget = nullptr) {
        setCurrentInputFocus(focus, stageFocusTarget);
    }
    static void lockFocus() { lockFocusCount = 1; }
    static void unlockFocus() { lockFocusCount = 0; }

    bool isReceiver(const Focus& object) const;

private:
    struct Hook {
        std::weak_ptr<platform::DisplayObject> receiver;
        std::weak_ptr<platform::InteractiveObject> stageFocusTarget;
        platform::Listener listener;
    };
    static XKeyboardManager& hub();
    void onPressInside(const std::weak_ptr<platform::DisplayObject>& receiver,
                       const std::weak_ptr<platform::InteractiveObject>& target);
    void detachHooks();

    std::set<std::int32_t> m_listeners;
    // Receivers are not kept alive by their manager; a destroyed one is never the focus again.
    std::vector<std::weak_ptr<platform::DisplayObject>> m_focusReceivers;
    std::vector<Hook> m_displayObjects;
    int m_focusType;
    std::shared_ptr<qv::signals::XSignal<Focus>> m_focusChangeSignal;
    std::string m_name;
    std::weak_ptr<platform::DisplayObject> m_prevInputFocus;
    // pushCurrentInputFocus ran since the last cleanup (the focus it remembered may have been none).
    bool m_pushed = false;
    std::shared_ptr<XKeyboardManager::KeyDownSignal> keySignal_;
    qv::signals::XSignalManager* signalManager_;
};

} // namespace common::keyboard
