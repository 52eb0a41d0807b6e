#pragma once

namespace constants {

// Key codes that key-down events carry for the keys the handlers test.
class KeyboardCodes {
public:
    static constexpr int KEYBOARD_LEFT_KEY = 37;
    static constexpr int KEYBOARD_TOP_KEY = 38;
    static constexpr int KEYBOARD_RIGHT_KEY = 39;
    static constexpr int KEYBOARD_DOWN_KEY = 40;
    static constexpr int KEYBOARD_DELETE_KEY = 46;
    static constexpr int KEYBOARD_BACKSPACE_KEY = 8;
    static constexpr int KEYBOARD_SPACE = 32;
    static constexpr int KEYBOARD_RETURN = 13;
    static constexpr int KEYBOARD_ESCAPE = 27;
};

} // namespace constants
