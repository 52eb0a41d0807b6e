#pragma once

#include "platform/Geometry.h"
#include "platform/InputEvent.h"
#include "platform/InteractiveObject.h"
#include "platform/Renderer.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace platform {

// What the application needs from a window system: an SDL window, or the headless stand-in for tests.
class Backend {
public:
    virtual ~Backend() = default;

    // Waits at most timeoutMs (0 = poll) for input or wake(), appending translated events.
    virtual void wait(int timeoutMs, std::vector<InputEvent>& out) = 0;
    // Any thread: ends a wait early.
    virtual void wake() = 0;
    // Shows the damaged device rectangles of the frame.
    virtual void present(cairo_surface_t* frame, const std::vector<PixelRect>& damage) = 0;

    virtual void setTitle(const std::string& title) = 0;
    virtual void maximize() = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    virtual void setFullScreen(bool on) = 0;
    virtual bool isFullScreen() const = 0;
    // Drawable pixels per stage pixel.
    virtual double contentScale() const = 0;
    virtual void setCursor(CursorKind kind) = 0;
    // Starts or stops text input (IME) with the caret rectangle in stage pixels.
    virtual void setTextInput(bool on, const Rectangle& caret) = 0;
    // Keeps pointer events coming while a button is held outside the window.
    virtual void captureMouse(bool on) = 0;
    // Video driver and renderer names, for reports.
    virtual std::string videoText() const = 0;
};

} // namespace platform
