/*
 * Translates SDL keycodes into the Keyboard codes and into typed characters. The two functions are
 * independent and stateless: one ignores modifiers, the other takes Shift and Caps Lock from the
 * caller.
 */
#include "platform/KeyCodes.h"

#include <SDL_keycode.h>

#include <cstring>

namespace platform {

uint32_t keyCodeFromSdl(int32_t k) {
    // SDL names letter keys by their lower-case character, while our codes use upper case: 'a'
    // (97) gives 65.
    if (k >= 'a' && k <= 'z') return uint32_t(k - 'a' + 'A');
    if (k >= '0' && k <= '9') return uint32_t(k);
    if (k >= SDLK_F1 && k <= SDLK_F12) return Keyboard::F1 + uint32_t(k - SDLK_F1);
    // SDL places keypad 0 after keypad 9, so it cannot join this range and has its own case below.
    // Keypad 5 gives 96 + 1 + 4 = 101.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Keyboard::NUMPAD_0 + 1 + uint32_t(k - SDLK_KP_1);
    switch (k) {
    case SDLK_BACKSPACE: return Keyboard::BACKSPACE;
    case SDLK_TAB: return Keyboard::TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Keyboard::ENTER;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return Keyboard::SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return Keyboard::CONTROL;
    case SDLK_LALT: case SDLK_RALT: return Keyboard::ALTERNATE;
    case SDLK_CAPSLOCK: return Keyboard::CAPS_LOCK;
    case SDLK_ESCAPE: return Keyboard::ESCAPE;
    case SDLK_SPACE: return Keyboard::SPACE;
    case SDLK_PAGEUP: return Keyboard::PAGE_UP;
    case SDLK_PAGEDOWN: return Keyboard::PAGE_DOWN;
    case SDLK_END: return Keyboard::END;
    case SDLK_HOME: return Keyboard::HOME;
    case SDLK_LEFT: return Keyboard::LEFT;
    case SDLK_UP: return Keyboard::UP;
    case SDLK_RIGHT: return Keyboard::RIGHT;
    case SDLK_DOWN: return Keyboard::DOWN;
    case SDLK_INSERT: return Keyboard::INSERT;
    case SDLK_DELETE: return Keyboard::DELETE;
    case SDLK_KP_0: return Keyboard::NUMPAD_0;
    case SDLK_KP_MULTIPLY: return Keyboard::NUMPAD_MULTIPLY;
    case SDLK_KP_PLUS: return Keyboard::NUMPAD_ADD;
    case SDLK_KP_MINUS: return Keyboard::NUMPAD_SUBTRACT;
    case SDLK_KP_PERIOD: return Keyboard::NUMPAD_DECIMAL;
    case SDLK_KP_DIVIDE: return Keyboard::NUMPAD_DIVIDE;
    case SDLK_SEMICOLON: return Keyboard::SEMICOLON;
    case SDLK_EQUALS: return Keyboard::EQUAL;
    case SDLK_COMMA: return Keyboard::COMMA;
    case SDLK_MINUS: return Keyboard::MINUS;
    case SDLK_PERIOD: return Keyboard::PERIOD;
    case SDLK_SLASH: return Keyboard::SLASH;
    case SDLK_BACKQUOTE: return Keyboard::BACKQUOTE;
    case SDLK_LEFTBRACKET: return Keyboard::LEFTBRACKET;
    case SDLK_BACKSLASH: return Keyboard::BACKSLASH;
    case SDLK_RIGHTBRACKET: return Keyboard::RIGHTBRACKET;
    case SDLK_QUOTE: return Keyboard::QUOTE;
    default: return 0;
    }
}

uint32_t charCodeFromSdl(int32_t k, bool shift, bool capsLock) {
    // These keys must be handled before the printable range test below, which would return 0 for
    // them.
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER) return 13;
    if (k == SDLK_BACKSPACE) return 8;
    if (k == SDLK_TAB) return 9;
    if (k == SDLK_ESCAPE) return 27;
    if (k == SDLK_DELETE) return 127;
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return uint32_t('1' + (k - SDLK_KP_1));
    if (k == SDLK_KP_0) return '0';
    if (k < 32 || k > 126) return 0;
    // Shift and Caps Lock cancel each other out: either one alone gives 'A', both together 'a'.
    // Caps Lock affects letters only.
    if (k >= 'a' && k <= 'z') return uint32_t(shift != capsLock ? k - 'a' + 'A' : k);
    if (!shift) return uint32_t(k);
    // The two strings run in parallel: a character's index in plain selects its shifted form, so
    // '2' at index 1 gives '@'. Both must be edited together.
    static const char plain[] = "1234567890-=[]\\;',./`";
    static const char shifted[] = "!@#$%^&*()_+{}|:\"<>?~";
    if (const char* p = std::strchr(plain, char(k))) return uint32_t(shifted[p - plain]);
    // Reached with Shift held for characters not in the table, such as space.
    return uint32_t(k);
}

} // namespace platform
