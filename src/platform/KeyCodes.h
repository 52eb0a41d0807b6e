#pragma once

#include <cstdint>

namespace platform {

// Key codes delivered in KeyboardEvent::keyCode.
namespace Keyboard {
constexpr uint32_t BACKSPACE = 8, TAB = 9, ENTER = 13, SHIFT = 16, CONTROL = 17, ALTERNATE = 18, CAPS_LOCK = 20,
                   ESCAPE = 27, SPACE = 32, PAGE_UP = 33, PAGE_DOWN = 34, END = 35, HOME = 36, LEFT = 37, UP = 38,
                   RIGHT = 39, DOWN = 40, INSERT = 45, DELETE = 46, NUMBER_0 = 48, A = 65, Z = 90, NUMPAD_0 = 96,
                   NUMPAD_MULTIPLY = 106, NUMPAD_ADD = 107, NUMPAD_SUBTRACT = 109, NUMPAD_DECIMAL = 110,
                   NUMPAD_DIVIDE = 111, F1 = 112, F12 = 123, SEMICOLON = 186, EQUAL = 187, COMMA = 188, MINUS = 189,
                   PERIOD = 190, SLASH = 191, BACKQUOTE = 192, LEFTBRACKET = 219, BACKSLASH = 220, RIGHTBRACKET = 221,
                   QUOTE = 222;
}

// Our key code for an SDL keycode (the key's symbol on the current layout); 0 when unmapped.
uint32_t keyCodeFromSdl(int32_t sdlKey);
// The character a key types (US symbols for shifted punctuation), 13 for Enter, 0 for non-character keys.
uint32_t charCodeFromSdl(int32_t sdlKey, bool shift, bool capsLock);

} // namespace platform
