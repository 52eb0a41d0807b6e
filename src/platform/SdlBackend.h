#pragma once

#include "platform/Backend.h"

#include <SDL.h>

#include <array>
#include <optional>
#include <string>

namespace platform {

struct WindowAttributes;

// The real window: SDL2 events in, the frame copied into the window's own surface, only its damaged rectangles.
// A renderer (a streaming texture) presents instead where it is needed: vsync, or a window whose pixels are not
// laid out as the frame's. An accelerated renderer loads the GL driver (under a software rasteriser tens of
// megabytes and a few dozen threads) for what is only a copy.
class SdlBackend : public Backend {
public:
    enum class Present { Automatic, Renderer };
    explicit SdlBackend(const WindowAttributes& attributes, Present present = Present::Automatic);
    ~SdlBackend() override;
    // Why no window could be shown (no display server), or nothing when one can.
    static std::optional<std::string> missingDisplay();

    void wait(int timeoutMs, std::vector<InputEvent>& out) override;
    void wake() override;
    void present(cairo_surface_t* frame, const std::vector<PixelRect>& damage) override;
    void setTitle(const std::string& title) override;
    void maximize() override { SDL_MaximizeWindow(window_); }
    void minimize() override { SDL_MinimizeWindow(window_); }
    void restore() override { SDL_RestoreWindow(window_); }
    void setFullScreen(bool on) override;
    bool isFullScreen() const override;
    double contentScale() const override;
    void setCursor(CursorKind kind) override;
    void setTextInput(bool on, const Rectangle& caret) override;
    void captureMouse(bool on) override { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }
    std::string videoText() const override;
    bool presentsThroughRenderer() const { return renderer_ != nullptr; }
    SDL_Window* window() const { return window_; }

private:
    void translate(const SDL_Event& e, std::vector<InputEvent>& out);
    void createRenderer(bool vsync);
    void presentToSurface(cairo_surface_t* frame, const std::vector<PixelRect>& damage);
    void presentToRenderer(cairo_surface_t* frame, const std::vector<PixelRect>& damage);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    // The window surface last copied into: a new one (after a resize) takes the whole frame.
    SDL_Surface* surface_ = nullptr;
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    uint32_t wakeEvent_ = 0;
    std::array<SDL_Cursor*, 6> cursors_{};
};

} // namespace platform
