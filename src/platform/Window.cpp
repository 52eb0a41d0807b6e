#include "platform/Window.h"

namespace platform {

void Window::setTitle(const std::string& title) {
    title_ = title;
    backend_.setTitle(title);
}

void Window::applyCursor(CursorKind kind) {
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
