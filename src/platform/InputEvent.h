#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Modifier bits of input events.
namespace Mod {
constexpr unsigned None = 0, Shift = 1, Ctrl = 2, Alt = 4, CapsLock = 8;
}

// One raw input event, as the SDL backend translates it from SDL_Event and as test input injects it. Both go
// through the same queue and the same routing.
struct InputEvent {
    enum class Kind {
        MouseMove, MouseDown, MouseUp, Wheel, MouseLeave, KeyDown, KeyUp, TextInput, TextEditing, WindowFocus,
        Resize, CloseRequest, DropFile, Exposed
    };
    Kind kind;
    double x = 0, y = 0;
    // 1 = left, 2 = middle, 3 = right.
    int button = 1;
    // Wheel notches, positive away from the user as reported; `flipped` = the desktop's natural scrolling.
    double wheel = 0;
    bool flipped = false;
    // SDL keycode.
    int32_t key = 0;
    unsigned mods = Mod::None;
    bool repeat = false;
    // Text input / pre-edit text / dropped file path.
    std::string text;
    int cursor = 0;
    bool focused = false;
    int width = 0, height = 0;
};

} // namespace platform
