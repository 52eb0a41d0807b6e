/*
 * Sends key presses through the whole input path: SDL's queue, the SDL backend's translation, the
 * application's input queue, and a listener on the stage. The codes that arrive are compared with
 * the KeyboardCodes constants in the order pressed.
 */
#include "constants/KeyboardCodes.h"

#include "platform/Application.h"
#include "platform/KeyboardEvent.h"
#include "platform/SdlBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

using constants::KeyboardCodes;

// Real SDL key presses, translated by the SDL backend and routed by the application, carry the codes the
// keyboard handlers compare with.
TEST(KeyboardCodes, SdlPressesReachListenersWithTheseCodes) {
    const std::pair<SDL_Keycode, int> keys[] = {
        {SDLK_LEFT, KeyboardCodes::KEYBOARD_LEFT_KEY},         {SDLK_UP, KeyboardCodes::KEYBOARD_TOP_KEY},
        {SDLK_RIGHT, KeyboardCodes::KEYBOARD_RIGHT_KEY},       {SDLK_DOWN, KeyboardCodes::KEYBOARD_DOWN_KEY},
        {SDLK_DELETE, KeyboardCodes::KEYBOARD_DELETE_KEY},     {SDLK_BACKSPACE, KeyboardCodes::KEYBOARD_BACKSPACE_KEY},
        {SDLK_SPACE, KeyboardCodes::KEYBOARD_SPACE},           {SDLK_RETURN, KeyboardCodes::KEYBOARD_RETURN},
        {SDLK_ESCAPE, KeyboardCodes::KEYBOARD_ESCAPE},
    };
    // Must be set before the backend is constructed, because SDL reads it when video starts; the
    // dummy driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::WindowAttributes hidden;
    hidden.hidden = true;
    platform::SdlBackend sdl(hidden);
    // Drops events left over from start-up, so the queue holds just the presses pushed below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (const auto& [key, code] : keys) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        // SDL_PushEvent returns 1 on success; 0 means an event filter dropped it and a negative
        // value means an error.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    std::vector<platform::InputEvent> raw;
    sdl.wait(0, raw);

    auto app = platform::Application::create({.width = 20, .height = 20, .backend = platform::BackendKind::Headless});
    std::vector<int> received;
    app->stage().addEventListener(platform::KeyboardEvent::KEY_DOWN, [&](platform::Event& e) {
        received.push_back(static_cast<int>(static_cast<platform::KeyboardEvent&>(e).keyCode));
    });
    // Translated events of other kinds are skipped, then the headless application stands in for
    // the window when the presses are delivered.
    for (const auto& e : raw)
        if (e.kind == platform::InputEvent::Kind::KeyDown)
            app->queueInput(e);
    app->runUntilIdle();
    std::vector<int> expected;
    for (const auto& [key, code] : keys)
        expected.push_back(code);
    // Comparing whole vectors also catches lost, repeated or reordered presses.
    EXPECT_EQ(received, expected);
}
