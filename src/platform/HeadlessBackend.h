#pragma once

#include "platform/Backend.h"

namespace platform {

// No window and no display server: frames stay in the renderer's image; input is injected by tests.
class HeadlessBackend : public Backend {
public:
    void wait(int timeoutMs, std::vector<InputEvent>& out) override;
    void wake() override {}
    void present(cairo_surface_t*, const std::vector<PixelRect>&) override {}
    void setTitle(const std::string&) override {}
    void maximize() override {}
    void minimize() override {}
    void restore() override {}
    void setFullScreen(bool on) override { fullScreen_ = on; }
    bool isFullScreen() const override { return fullScreen_; }
    double contentScale() const override { return 1; }
    void setCursor(CursorKind) override {}
    void setTextInput(bool, const Rectangle&) override {}
    void captureMouse(bool) override {}
    std::string videoText() const override { return "headless"; }

private:
    bool fullScreen_ = false;
};

} // namespace platform
