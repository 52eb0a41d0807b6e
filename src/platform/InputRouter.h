#pragma once

#include "platform/InputEvent.h"
#include "platform/InteractiveObject.h"
#include "platform/MouseEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Stage;

// Turns raw pointer and key input into display-list events: targets, over/out/roll, press/click/double-click,
// release outside, wheel, focus-before-press, keys to the focus, text input to the focused object.
class InputRouter {
public:
    static constexpr int64_t kDoubleClickMs = 500;
    static constexpr double kDoubleClickDistance = 5;

    explicit InputRouter(Stage& stage) : stage_(stage) {}

    void mouseMove(double x, double y, unsigned mods);
    void mouseDown(double x, double y, int button, unsigned mods);
    void mouseUp(double x, double y, int button, unsigned mods);
    void wheel(double x, double y, double notches, bool flipped, unsigned mods);
    void mouseLeave();
    void key(bool down, int32_t sdlKey, unsigned mods);
    void textInput(const std::string& text);
    void textEditing(const std::string& preedit, int cursor);
    // Re-targets a still pointer after the display list changed.
    void refreshHover();
    // The cursor the object under the pointer asks for.
    CursorKind cursorRule() const;

    // Called with true on a left press and false on its release.
    std::function<void(bool)> captureSink;

private:
    void setPointer(double x, double y, unsigned mods);
    InteractiveObject* targetUnderPointer();
    void setHover(InteractiveObject* target);
    MouseEvent mouseEvent(const char* type, InteractiveObject* target, bool bubbles = true, bool cancelable = false);
    void dispatchMouse(const char* type, InteractiveObject* target, bool bubbles = true, bool cancelable = false);
    void release(InteractiveObject* target);

    Stage& stage_;
    double x_ = 0, y_ = 0;
    unsigned mods_ = Mod::None;
    bool inside_ = false;
    bool leftDown_ = false;
    bool composing_ = false;
    double wheelRemainder_ = 0;
    std::weak_ptr<InteractiveObject> hover_;
    std::weak_ptr<InteractiveObject> press_;
    std::weak_ptr<InteractiveObject> lastClick_;
    int64_t lastClickMs_ = 0;
    double lastClickX_ = 0, lastClickY_ = 0;
};

} // namespace platform
