/*
 * Tries a system error box if the environment suggests a display, and otherwise, or if the box
 * fails, prints to stderr.
 */
#include "platform/StartupMessage.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

bool hasDisplay() {
    const char* backend = std::getenv("VELLORA_BACKEND");
    if (backend && std::string_view(backend) == "headless") return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as unset.
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

void showStartupMessage(const std::string& title, const std::string& text) {
    // SDL returns nonzero on failure, which falls through to stderr so the text still appears.
    if (hasDisplay() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0) {
        return;
    }
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

} // namespace platform
