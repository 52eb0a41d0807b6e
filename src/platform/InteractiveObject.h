#pragma once

#include "platform/DisplayObject.h"

#include <optional>
#include <string>

namespace platform {

enum class CursorKind { Arrow, Hand, IBeam, Crosshair, ResizeNS, ResizeWE };

// A display object that can be a mouse target and hold keyboard focus.
class InteractiveObject : public DisplayObject {
    PLATFORM_CLASS(InteractiveObject)

    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool doubleClickEnabled() const { return doubleClickEnabled_; }
    void setDoubleClickEnabled(bool v) { doubleClickEnabled_ = v; }
    // Stored only: there is no Tab traversal.
    bool tabEnabled() const { return tabEnabled_; }
    void setTabEnabled(bool v) { tabEnabled_ = v; }

    // Text entry hooks for the focused object (committed text, and the IME's pre-edit string).
    virtual void onTextInput(const std::string& /*text*/) {}
    virtual void onTextEditing(const std::string& /*preedit*/, int /*cursor*/) {}
    // While focused: whether the platform should run text input (IME), and where the caret is (local space).
    virtual bool wantsTextInput() const { return false; }
    virtual Rectangle textInputRect() const { return {}; }
    // Runs after a "keyDown" aimed at this focused object went through its listeners without preventDefault.
    virtual void keyDownDefault(class KeyboardEvent& /*e*/) {}
    // A left press on this object focuses it (text fields); a press on anything else clears the focus.
    virtual bool takesFocusOnPress() const { return false; }
    // The cursor this object asks for when met first on the way up from the pointer's target.
    virtual std::optional<CursorKind> cursorHint() const { return std::nullopt; }

protected:
    InteractiveObject() = default;
    // Call after the caret moved or wantsTextInput changed while focused.
    void textInputChanged();

private:
    bool mouseEnabled_ = true;
    bool doubleClickEnabled_ = false;
    bool tabEnabled_ = false;
};

} // namespace platform
