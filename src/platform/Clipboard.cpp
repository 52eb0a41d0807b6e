/*
 * Text copy and paste that picks its store on each call: SDL's clipboard while the video subsystem
 * is up, otherwise one string kept in the process. Text put in one store is not carried over to
 * the other.
 */
#include "platform/Clipboard.h"

#include <SDL.h>

namespace platform {
namespace {

std::string& memoryClipboard() {
    static std::string text;
    return text;
}

bool systemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

} // namespace

void Clipboard::setText(std::string_view utf8) {
    if (!systemClipboard()) {
        memoryClipboard() = utf8;
        return;
    }
    // SDL takes a null-terminated string, which a string_view does not promise.
    const std::string text(utf8);
    SDL_SetClipboardText(text.c_str());
}

std::string Clipboard::getText() {
    if (!systemClipboard()) return memoryClipboard();
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

bool Clipboard::hasText() {
    if (!systemClipboard()) return !memoryClipboard().empty();
    return SDL_HasClipboardText() == SDL_TRUE;
}

} // namespace platform
