/*
 * Drives a real SdlBackend on SDL's dummy video driver and checks both directions of its work.
 * Events pushed into SDL's queue must come out of wait() as InputEvent values in the same order,
 * and cairo frames given to present() must appear in pixels read back from the window surface or
 * the renderer. The driver variable is set before each backend is constructed, because SDL picks
 * its driver when video starts.
 */
#include "platform/Application.h"
#include "platform/SdlBackend.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>

using namespace platform;

// The SDL -> raw input translation itself, on SDL's dummy video driver.
TEST(SdlBackend, TranslatesSdlEventsIntoRawInput) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowAttributes attributes;
    attributes.hidden = true;
    SdlBackend backend(attributes);
    // Value-initialised, so the fields not set below, window ids included, are zero and not
    // leftover memory.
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
    // Creating the window can queue events of its own; they are dropped first so that the pushed
    // ones lead the queue.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1);
    std::vector<InputEvent> out;
    backend.wait(0, out);
    // The window may still report its own exposure, size or focus gain during the wait. Focus loss
    // is kept, because the fifth pushed event is one.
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
    // The amount keeps its sign; the flipped direction is reported beside it and not folded in as
    // -1.5.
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

namespace {
// An opaque frame of one colour, as the renderer's back buffer is.
cairo_surface_t* frameOf(int w, int h, uint32_t rgb) {
    // RGB24 keeps a pixel in 32 bits with the top byte unused. The caller owns the returned
    // surface and must destroy it.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

// Rows are stepped by pitch, which may be wider than the visible pixels, and a pixel is taken as 4
// bytes. The mask drops the top byte, which carries no colour here.
uint32_t windowPixel(SDL_Window* window, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    uint32_t p = 0;
    std::memcpy(&p, static_cast<const unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4, 4);
    return p & 0xFFFFFF;
}
} // namespace

// Without vsync the frame goes into the window's own surface: the first present copies it whole, later ones only
// their damaged rectangles (clipped to the window), so the rest shows the earlier frame; a resized window takes
// the whole frame again.
TEST(SdlBackend, PresentsDamagedRectanglesIntoTheWindowSurface) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowAttributes attributes;
    attributes.hidden = true;
    attributes.width = 64;
    attributes.height = 48;
    SdlBackend backend(attributes);
    ASSERT_FALSE(backend.presentsThroughRenderer()) << backend.videoText();
    EXPECT_NE(backend.videoText().find("window surface"), std::string::npos);

    cairo_surface_t* red = frameOf(64, 48, 0xFF0000);
    cairo_surface_t* blue = frameOf(64, 48, 0x0000FF);
    // The damage names just a 4 x 4 patch, so red in both far corners proves the whole frame was
    // copied.
    backend.present(red, {{10, 10, 4, 4}});
    EXPECT_EQ(windowPixel(backend.window(), 0, 0), 0xFF0000u);
    EXPECT_EQ(windowPixel(backend.window(), 63, 47), 0xFF0000u);

    // The first rectangle covers x 8 to 17 and y 4 to 9, so (17, 9) turns blue while (18, 9) and
    // (17, 10) stay red. The second is cut to end at (63, 47), and the third, starting at -5 and 7
    // wide, leaves just x and y 0 to 1.
    backend.present(blue, {{8, 4, 10, 6}, {60, 40, 20, 20}, {-5, -5, 7, 7}});
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    for (const Probe& p : {Probe{8, 4, 0x0000FF}, Probe{17, 9, 0x0000FF}, Probe{18, 9, 0xFF0000},
                           Probe{17, 10, 0xFF0000}, Probe{7, 4, 0xFF0000}, Probe{63, 47, 0x0000FF},
                           Probe{59, 40, 0xFF0000}, Probe{0, 0, 0x0000FF}, Probe{2, 2, 0xFF0000}})
        EXPECT_EQ(windowPixel(backend.window(), p.x, p.y), p.rgb) << p.x << ", " << p.y;

    SDL_SetWindowSize(backend.window(), 80, 50);
    SDL_PumpEvents();
    cairo_surface_t* green = frameOf(80, 50, 0x00FF00);
    // One damaged pixel is listed, yet the centre and the new far corner must be green.
    backend.present(green, {{0, 0, 1, 1}});
    EXPECT_EQ(windowPixel(backend.window(), 79, 49), 0x00FF00u);
    EXPECT_EQ(windowPixel(backend.window(), 40, 25), 0x00FF00u);
    for (cairo_surface_t* s : {red, blue, green}) cairo_surface_destroy(s);
}

// Asked for (as vsync asks), the frame goes through a renderer's texture instead.
TEST(SdlBackend, PresentsThroughARendererWhenAsked) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowAttributes attributes;
    attributes.hidden = true;
    SdlBackend backend(attributes, SdlBackend::Present::Renderer);
    EXPECT_TRUE(backend.presentsThroughRenderer());
    cairo_surface_t* red = frameOf(attributes.width, attributes.height, 0xFF0000);
    backend.present(red, {{0, 0, 8, 8}});
    uint32_t pixel = 0;
    const SDL_Rect corner{attributes.width - 1, attributes.height - 1, 1, 1};
    // One pixel is read, so the pitch is 4 bytes; it lies far outside the 8 x 8 damage.
    ASSERT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(backend.window()), &corner, SDL_PIXELFORMAT_RGB888, &pixel, 4), 0);
    EXPECT_EQ(pixel & 0xFFFFFF, 0xFF0000u);
    cairo_surface_destroy(red);
}
