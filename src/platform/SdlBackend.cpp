/*
 * Owns one SDL window, turns SDL events into InputEvents and puts finished Cairo frames on the
 * screen. The constructor settles on one of two output paths, and from then on a null renderer_
 * means the window surface is used and a non-null one means the texture path. wait blocks on SDL's
 * queue and passes what arrives through translate, while wake pushes a private event so that a
 * blocked wait returns. Both output paths remember the target they last filled: a new or resized
 * target takes the whole frame, an unchanged one only the damage.
 */
#include "platform/SdlBackend.h"

#include "platform/Application.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace platform {

namespace {
// SDL's SHIFT, CTRL and ALT masks cover the left and right keys together, so either one sets the
// bit. Left Shift with Caps Lock on gives Shift | CapsLock; Num Lock has no counterpart here and
// is dropped.
unsigned modsFrom(uint16_t m) {
    unsigned out = Mod::None;
    if (m & KMOD_SHIFT) out |= Mod::Shift;
    if (m & KMOD_CTRL) out |= Mod::Ctrl;
    if (m & KMOD_ALT) out |= Mod::Alt;
    if (m & KMOD_CAPS) out |= Mod::CapsLock;
    return out;
}

// 0 stands for a button with no number here, such as a side button; translate tests for it and
// drops the event.
int buttonFrom(uint8_t b) { return b == SDL_BUTTON_LEFT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : b == SDL_BUTTON_RIGHT ? 3 : 0; }

// The frame is Cairo's native-endian 0xAARRGGBB (alpha unused): these take its rows as they are.
bool sameLayoutAsFrame(Uint32 format) { return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888; }
} // namespace

SdlBackend::SdlBackend(const WindowAttributes& a, Present present) {
    // The click that activates the window also arrives as a normal press instead of being
    // swallowed.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL reads this while creating an X11 window, so it has to be set before SDL_CreateWindow.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    Uint32 flags = 0;
    if (a.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (a.allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (a.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    if (a.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (a.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (a.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (a.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(a.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, a.width, a.height, flags);
    if (!window_) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
    // A window surface and a renderer exclude each other on one window: the choice is made once, here. Left to
    // itself SDL backs the window surface with an accelerated renderer too; the hint keeps it the display
    // server's own image (shared memory on X11).
    if (present == Present::Automatic && !a.vsync) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The order of these tests matters: SDL_GetWindowSurface creates the surface as a side effect,
    // so it is asked last, once nothing else calls for a renderer. If it fails, the renderer is
    // the fallback.
    if (present == Present::Renderer || a.vsync || !sameLayoutAsFrame(SDL_GetWindowPixelFormat(window_)) ||
        !SDL_GetWindowSurface(window_))
        createRenderer(a.vsync);
    // A type reserved from SDL's user range, so a wake cannot be mistaken for real input.
    wakeEvent_ = SDL_RegisterEvents(1);
    // setCursor indexes this array with the enum's value, so the order has to follow CursorKind.
    // An entry is null when SDL could not make that cursor.
    cursors_ = {SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW), SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND),
                SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM), SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR),
                SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENS), SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEWE)};
    // Text input runs only while an editable field has the focus.
    SDL_StopTextInput();
}

// Tries an accelerated renderer first and a software one second; it throws only when both fail.
// The software attempt does not request vsync.
void SdlBackend::createRenderer(bool vsync) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) throw std::runtime_error(std::string("SDL renderer: ") + SDL_GetError());
}

// Probes by starting the video subsystem and stopping it again. SDL counts these starts, so the
// pair leaves an already running subsystem up.
std::optional<std::string> SdlBackend::missingDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string(SDL_GetError());
    // Copied before the subsystem stops, because the driver name belongs to the running driver.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Without a display server SDL falls back to drivers that draw nowhere: only a caller who names one gets it.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // The hint may hold a list, hence the substring search: "x11,dummy" accepts the dummy driver,
    // while no hint at all with "offscreen" in use yields the error text.
    const bool nowhere = driver == "offscreen" || driver == "dummy";
    if (nowhere && !(asked && std::string(asked).find(driver) != std::string::npos))
        return std::string("no display server to show the window on (DISPLAY and WAYLAND_DISPLAY reach none)");
    return std::nullopt;
}

// Dependents go first: the texture belongs to the renderer and the renderer to the window.
// surface_ is not freed here because SDL owns a window's surface.
SdlBackend::~SdlBackend() {
    for (SDL_Cursor* c : cursors_)
        if (c) SDL_FreeCursor(c);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

// Waits for the first event, then drains the queue without blocking, so a burst arrives as one
// batch. Events are appended to out, which is not cleared. It can return early with nothing added,
// since a wake or an ignored event also ends the wait.
void SdlBackend::wait(int timeoutMs, std::vector<InputEvent>& out) {
    SDL_Event e;
    // Negative timeouts become 0, because SDL takes -1 as "wait forever".
    if (!SDL_WaitEventTimeout(&e, timeoutMs > 0 ? timeoutMs : 0)) {
        if (timeoutMs > 0) return;
        if (!SDL_PollEvent(&e)) return;
    }
    // e already holds the first event, so it is translated before the next poll overwrites it.
    do translate(e, out);
    while (SDL_PollEvent(&e));
}

// SDL_PushEvent may be called from any thread, which lets another thread end a wait. translate has
// no case for this type, so no InputEvent results.
void SdlBackend::wake() {
    SDL_Event e{};
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
}

// Appends at most one InputEvent per SDL event. Mouse positions and sizes stay in window units,
// not pixels; contentScale gives the ratio between them.
void SdlBackend::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        out.push_back({.kind = K::MouseMove, .x = double(e.motion.x), .y = double(e.motion.y),
                       .mods = modsFrom(SDL_GetModState())});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (const int b = buttonFrom(e.button.button))
            out.push_back({.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, .x = double(e.button.x),
                           .y = double(e.button.y), .button = b, .mods = modsFrom(SDL_GetModState())});
        break;
    case SDL_MOUSEWHEEL: {
        // The position is taken from the current mouse state. preciseY keeps fractions of a notch
        // from smooth scrolling, and a flipped direction is reported without changing the sign.
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        out.push_back({.kind = K::Wheel, .x = double(mx), .y = double(my), .wheel = double(e.wheel.preciseY),
                       .flipped = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED, .mods = modsFrom(SDL_GetModState())});
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The modifiers come from the event, not the current state, so they match the moment of
        // the key press even when the queue lags behind.
        out.push_back({.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, .key = e.key.keysym.sym,
                       .mods = modsFrom(e.key.keysym.mod), .repeat = e.key.repeat != 0});
        break;
    case SDL_TEXTINPUT: out.push_back({.kind = K::TextInput, .text = e.text.text}); break;
    case SDL_TEXTEDITING: out.push_back({.kind = K::TextEditing, .text = e.edit.text, .cursor = e.edit.start}); break;
    case SDL_DROPFILE:
        if (e.drop.file) {
            out.push_back({.kind = K::DropFile, .text = e.drop.file});
            // SDL hands ownership of the dropped path to the receiver; the text has been copied
            // into the event by now.
            SDL_free(e.drop.file);
        }
        break;
    case SDL_QUIT: out.push_back({.kind = K::CloseRequest}); break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back({.kind = K::WindowFocus, .focused = true}); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        // Minimising counts as losing focus, so one minimise can report the loss twice.
        case SDL_WINDOWEVENT_MINIMIZED: out.push_back({.kind = K::WindowFocus, .focused = false}); break;
        // SIZE_CHANGED comes for resizes by the user and by the program alike, whereas SDL's
        // RESIZED leaves out the latter.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.push_back({.kind = K::Resize, .width = e.window.data1, .height = e.window.data2});
            break;
        case SDL_WINDOWEVENT_LEAVE: out.push_back({.kind = K::MouseLeave}); break;
        case SDL_WINDOWEVENT_EXPOSED: out.push_back({.kind = K::Exposed}); break;
        default: break;
        }
        break;
    default: break;
    }
}

void SdlBackend::present(cairo_surface_t* frame, const std::vector<PixelRect>& damage) {
    if (renderer_)
        presentToRenderer(frame, damage);
    else
        presentToSurface(frame, damage);
}

void SdlBackend::presentToSurface(cairo_surface_t* frame, const std::vector<PixelRect>& damage) {
    // After a resize SDL makes a new surface on this call; until the frame follows, the overlap is shown.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || !sameLayoutAsFrame(surface->format->format)) return;
    // Only the area both sides have is copied: an 800x600 frame on a 1000x500 surface gives
    // 800x500.
    const int w = std::min(cairo_image_surface_get_width(frame), surface->w);
    const int h = std::min(cairo_image_surface_get_height(frame), surface->h);
    std::vector<SDL_Rect> rects;
    // The size is compared as well as the pointer, because a new surface can be allocated at the
    // old one's address.
    if (surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {
        surface_ = surface;
        surfaceWidth_ = surface->w;
        surfaceHeight_ = surface->h;
        rects.push_back({0, 0, w, h});
    } else {
        for (const PixelRect& r : damage) {
            // Clips the damage to the shared area, as memcpy has no bounds of its own. With x =
            // -10 and width 30 the copy covers 0 to 20; a rectangle wholly outside ends with x1 <=
            // x0 and is dropped.
            const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
            const int x1 = std::min(r.x + r.width, w), y1 = std::min(r.y + r.height, h);
            if (x1 > x0 && y1 > y0) rects.push_back({x0, y0, x1 - x0, y1 - y0});
        }
    }
    if (rects.empty()) return;
    // Cairo may still hold unfinished drawing; its pixels are complete for direct reading only
    // after a flush.
    cairo_surface_flush(frame);
    const unsigned char* data = cairo_image_surface_get_data(frame);
    const size_t stride = size_t(cairo_image_surface_get_stride(frame));
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    auto* pixels = static_cast<unsigned char*>(surface->pixels);
    // Copied row by row because the two row lengths can differ. At 4 bytes a pixel, x = 10, y = 2
    // with a stride of 3200 starts at byte 6440.
    for (const SDL_Rect& r : rects)
        for (int y = r.y; y < r.y + r.h; ++y)
            std::memcpy(pixels + size_t(y) * size_t(surface->pitch) + size_t(r.x) * 4,
                        data + size_t(y) * stride + size_t(r.x) * 4, size_t(r.w) * 4);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
}

// Uploads the changed pixels into a streaming texture and draws that. Damage is not clipped on
// this path, so its rectangles must lie inside the frame.
void SdlBackend::presentToRenderer(cairo_surface_t* frame, const std::vector<PixelRect>& damage) {
    const int w = cairo_image_surface_get_width(frame), h = cairo_image_surface_get_height(frame);
    bool full = false;
    if (!texture_ || w != textureWidth_ || h != textureHeight_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        textureWidth_ = w;
        textureHeight_ = h;
        // A new texture has undefined contents, so damage alone would leave the rest of it unset.
        full = true;
    }
    // This frame is not shown, and the null texture_ makes the next call try to create it again.
    if (!texture_) return;
    const unsigned char* data = cairo_image_surface_get_data(frame);
    const int stride = cairo_image_surface_get_stride(frame);
    if (full) {
        SDL_UpdateTexture(texture_, nullptr, data, stride);
    } else {
        for (const PixelRect& r : damage) {
            const SDL_Rect rect{r.x, r.y, r.width, r.height};
            SDL_UpdateTexture(texture_, &rect, data + size_t(r.y) * size_t(stride) + size_t(r.x) * 4, stride);
        }
    }
    // The whole texture is drawn even for small damage, since the back buffer is not guaranteed to
    // survive a present. Damage limits only the upload.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

// Gives text such as "x11 / window surface", or the renderer's name in the second half.
std::string SdlBackend::videoText() const {
    std::string text = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "(none)";
    SDL_RendererInfo info;
    if (!renderer_)
        text += " / window surface";
    else if (SDL_GetRendererInfo(renderer_, &info) == 0)
        text += std::string(" / ") + info.name;
    return text;
}

void SdlBackend::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void SdlBackend::setFullScreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

bool SdlBackend::isFullScreen() const { return SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP; }

// Pixels per window unit, from the widths alone: 1600 pixels across an 800 unit window is 2.0. A
// width of zero on either side gives 1.0, so callers never get a zero scale.
double SdlBackend::contentScale() const {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    else
        SDL_GetWindowSizeInPixels(window_, &dw, &dh);
    return w > 0 && dw > 0 ? double(dw) / w : 1.0;
}

void SdlBackend::setCursor(CursorKind kind) {
    // A cursor that could not be created leaves the present one showing.
    if (SDL_Cursor* c = cursors_[size_t(kind)]) SDL_SetCursor(c);
}

void SdlBackend::setTextInput(bool on, const Rectangle& caret) {
    if (!on) {
        SDL_StopTextInput();
        return;
    }
    // The conversion truncates, so a caret 0.5 wide would become 0; at least 1 is kept in both
    // directions. The rectangle is set before input starts so that an input method can place its
    // window by it, and later calls just move it.
    SDL_Rect r{int(caret.x), int(caret.y), std::max(1, int(caret.width)), std::max(1, int(caret.height))};
    SDL_SetTextInputRect(&r);
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

} // namespace platform
