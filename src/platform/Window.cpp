/*
 * Passes window requests to the backend, remembering the title, cursor and text-input state last
 * applied.
 */
#include "platform/Window.h"

namespace platform {

void Window::setTitle(const std::string& title) {
    title_ = title;
    backend_.setTitle(title);
}

void Window::setFullScreen(bool on) {
    const bool before = backend_.isFullScreen();
    backend_.setFullScreen(on);
    // Asks the backend again, so a request that changed nothing makes no call.
    if (backend_.isFullScreen() != before && fullScreenChanged) fullScreenChanged(backend_.isFullScreen());
}

void Window::applyCursor(CursorKind kind) {
    // A repeated kind does not reach the backend.
    if (kind == cursor_) return;
    cursor_ = kind;
    backend_.setCursor(kind);
}

void Window::applyTextInput(bool on, const Rectangle& caret) {
    textInput_ = on;
    textInputRect_ = caret;
    backend_.setTextInput(on, caret);
}

} // namespace platform
