/*
 * Turns simple calls such as a click or typed text into InputEvent values and feeds them to the
 * application one at a time. The calls end in send, which queues one event and runs the
 * application until idle, so its effects are in place before the next event is queued. Compound
 * gestures are built from the basic ones and so are handled in separate steps.
 */
#include "platform/Input.h"

#include "platform/Application.h"

namespace platform {

using K = InputEvent::Kind;

void Input::send(InputEvent e) {
    app_.queueInput(std::move(e));
    app_.runUntilIdle();
}

// Fields not named in the initializer keep InputEvent's defaults, so a move still carries button =
// 1.
void Input::mouseMove(double x, double y, unsigned mods) { send({.kind = K::MouseMove, .x = x, .y = y, .mods = mods}); }

void Input::mouseDown(double x, double y, int button, unsigned mods) {
    send({.kind = K::MouseDown, .x = x, .y = y, .button = button, .mods = mods});
}

void Input::mouseUp(double x, double y, int button, unsigned mods) {
    send({.kind = K::MouseUp, .x = x, .y = y, .button = button, .mods = mods});
}

void Input::click(double x, double y, unsigned mods) {
    mouseDown(x, y, 1, mods);
    mouseUp(x, y, 1, mods);
}

// Two full clicks at one spot. InputRouter reports the second as a double click only if the target
// or one of its ancestors has double clicks enabled.
void Input::doubleClick(double x, double y, unsigned mods) {
    click(x, y, mods);
    click(x, y, mods);
}

void Input::wheel(double x, double y, double notches, bool flipped) {
    send({.kind = K::Wheel, .x = x, .y = y, .wheel = notches, .flipped = flipped});
}

void Input::mouseLeave() { send({.kind = K::MouseLeave}); }

void Input::keyDown(int32_t key, unsigned mods, bool repeat) {
    send({.kind = K::KeyDown, .key = key, .mods = mods, .repeat = repeat});
}

void Input::keyUp(int32_t key, unsigned mods) { send({.kind = K::KeyUp, .key = key, .mods = mods}); }

void Input::typeText(const std::string& utf8) { send({.kind = K::TextInput, .text = utf8}); }

void Input::imeCompose(const std::string& preedit, int cursor) {
    // A negative cursor means the end of the text, counted in bytes: "abc" gives 3.
    send({.kind = K::TextEditing, .text = preedit, .cursor = cursor < 0 ? int(preedit.size()) : cursor});
}

void Input::imeCommit(const std::string& text) {
    send({.kind = K::TextEditing, .text = ""});
    send({.kind = K::TextInput, .text = text});
}

void Input::windowFocus(bool focused) { send({.kind = K::WindowFocus, .focused = focused}); }

void Input::resize(int width, int height) { send({.kind = K::Resize, .width = width, .height = height}); }

void Input::closeRequest() { send({.kind = K::CloseRequest}); }

void Input::dropFile(const std::string& path) { send({.kind = K::DropFile, .text = path}); }

} // namespace platform
