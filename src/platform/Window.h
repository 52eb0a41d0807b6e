/*
 * Puts the window operations of a Backend behind one object. Size, full-screen and video queries
 * go straight to the backend, while the title, cursor and text-input state are read from copies
 * kept here.
 */
#pragma once

#include "platform/Backend.h"

#include <functional>
#include <string>

namespace platform {

// The application's one window.
class Window {
public:
    explicit Window(Backend& backend) : backend_(backend) {}

    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }
    void maximize() { backend_.maximize(); }
    void minimize() { backend_.minimize(); }
    void restore() { backend_.restore(); }
    // Reports an actual change through fullScreenChanged.
    void setFullScreen(bool on);
    bool isFullScreen() const { return backend_.isFullScreen(); }
    double contentScale() const { return backend_.contentScale(); }
    std::string videoText() const { return backend_.videoText(); }

    // The pointer shape and text-input state last applied (readable in tests).
    CursorKind cursor() const { return cursor_; }
    void applyCursor(CursorKind kind);
    bool textInputActive() const { return textInput_; }
    const Rectangle& textInputRect() const { return textInputRect_; }
    void applyTextInput(bool on, const Rectangle& caret);
    // Called from within setFullScreen() with the state the backend then reports; may be left
    // empty.
    std::function<void(bool)> fullScreenChanged;

private:
    // Not owned; the backend must outlive the window.
    Backend& backend_;
    std::string title_;
    // Since this starts as Arrow, applying Arrow first does not call the backend.
    CursorKind cursor_ = CursorKind::Arrow;
    bool textInput_ = false;
    Rectangle textInputRect_;
};

} // namespace platform
