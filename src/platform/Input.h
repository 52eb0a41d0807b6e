#pragma once

#include "platform/InputEvent.h"

#include <cstdint>
#include <string>

namespace platform {

class Application;

// Synthetic input for tests: each call queues the same raw event the SDL backend produces and runs the
// application until idle (no time passes, no frame is drawn). Keys are SDL keycodes (SDLK_a, SDLK_RETURN, ...).
class Input {
public:
    explicit Input(Application& app) : app_(app) {}

    void mouseMove(double x, double y, unsigned mods = Mod::None);
    // button: 1 left, 2 middle, 3 right.
    void mouseDown(double x, double y, int button = 1, unsigned mods = Mod::None);
    void mouseUp(double x, double y, int button = 1, unsigned mods = Mod::None);
    void click(double x, double y, unsigned mods = Mod::None);
    void doubleClick(double x, double y, unsigned mods = Mod::None);
    // notches > 0 = away from the user; flipped = the desktop's natural scrolling.
    void wheel(double x, double y, double notches, bool flipped = false);
    void mouseLeave();
    void keyDown(int32_t key, unsigned mods = Mod::None, bool repeat = false);
    void keyUp(int32_t key, unsigned mods = Mod::None);
    void typeText(const std::string& utf8);
    void imeCompose(const std::string& preedit, int cursor = -1);
    void imeCommit(const std::string& text);
    void windowFocus(bool focused);
    void resize(int width, int height);
    void closeRequest();
    void dropFile(const std::string& path);

private:
    void send(InputEvent e);
    Application& app_;
};

} // namespace platform
