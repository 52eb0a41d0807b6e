#include "platform/Application.h"
#include "platform/SdlBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;

// The SDL -> raw input translation itself, on SDL's dummy video driver.
TEST(SdlBackend, TranslatesSdlEventsIntoRawInput) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowAttributes attributes;
    attributes.hidden = true;
    SdlBackend backend(attributes);
    std::vector<SDL_Event> events(6);
    events[0].type = SDL_MOUSEBUTTONDOWN;
    events[0].button.button = SDL_BUTTON_RIGHT;
    events[0].button.x = 5;
    events[0].button.y = 6;
    events[1].type = SDL_MOUSEWHEEL;
    events[1].wheel.preciseY = 1.5f;
    events[1].wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    events[2].type = SDL_KEYDOWN;
    events[2].key.keysym.sym = SDLK_z;
    events[2].key.keysym.mod = KMOD_LCTRL;
    events[2].key.repeat = 1;
    events[3].type = SDL_TEXTINPUT;
    std::snprintf(events[3].text.text, sizeof events[3].text.text, "%s", "ü");
    events[4].type = SDL_WINDOWEVENT;
    events[4].window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    events[5].type = SDL_QUIT;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1);
    std::vector<InputEvent> out;
    backend.wait(0, out);
    std::erase_if(out, [](const InputEvent& e) {
        return e.kind == InputEvent::Kind::Exposed || e.kind == InputEvent::Kind::Resize ||
               (e.kind == InputEvent::Kind::WindowFocus && e.focused);
    });
    using K = InputEvent::Kind;
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[0].kind, K::MouseDown);
    EXPECT_EQ(out[0].button, 3);
    EXPECT_EQ(out[0].x, 5);
    EXPECT_EQ(out[1].kind, K::Wheel);
    EXPECT_EQ(out[1].wheel, 1.5);
    EXPECT_TRUE(out[1].flipped);
    EXPECT_EQ(out[2].kind, K::KeyDown);
    EXPECT_EQ(out[2].key, SDLK_z);
    EXPECT_EQ(out[2].mods, Mod::Ctrl);
    EXPECT_TRUE(out[2].repeat);
    EXPECT_EQ(out[3].text, "ü");
    EXPECT_EQ(out[4].kind, K::WindowFocus);
    EXPECT_FALSE(out[4].focused);
    EXPECT_EQ(out[5].kind, K::CloseRequest);
}
