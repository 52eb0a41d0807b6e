#pragma once

#include "platform/Backend.h"
#include "platform/EventDispatcher.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/InputRouter.h"
#include "platform/Renderer.h"
#include "platform/Stage.h"
#include "platform/Window.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {


enum class BackendKind { Sdl, Headless };

struct WindowAttributes {
    int width = 1080;
    int height = 670;
    bool resizable = true;
    bool allowHighDPI = true;
    std::string title = "Vellora";
    uint32_t background = 0xFFFFFF;
    double frameRate = 30;
    bool vsync = false;
    int antialiasing = 4;
    bool maximized = false, fullscreen = false, borderless = false, alwaysOnTop = false, hidden = false;
    // Unset: VELLORA_BACKEND=headless chooses the headless backend, else SDL.
    std::optional<BackendKind> backend;
};

// "exiting", carrying the code run() will return.
class ExitEvent : public Event {
public:
    explicit ExitEvent(int code) : Event(Event::EXITING), code(code) {}
    int code;
};

// The application object: one window, its stage and the main loop. The headless backend runs on the fake clock.
class Application : public EventDispatcher {
public:
    static std::shared_ptr<Application> create(const WindowAttributes& attributes = {});
    // The running application (null when none).
    static Application* current();
    // Why create() with these attributes could show no window (no display server for the real window), or nothing.
    static std::optional<std::string> missingDisplay(const WindowAttributes& attributes = {});
    ~Application() override;

    Stage& stage() { return *stage_; }
    Window& window() { return *window_; }
    bool headless() const { return headless_; }

    // Runs passes until exit(); returns the exit code.
    int run();
    // Finishes the current pass, dispatches "exiting" once and makes run() return code.
    void exit(int code);
    bool exitRequested() const { return exitRequested_; }

    // Called once per frame before "enterFrame" (clip playback, tweens), in registration order.
    using TickerId = uint64_t;
    TickerId addFrameTicker(std::function<void()> fn);
    void removeFrameTicker(TickerId id);
    // Called every pass while registered; the loop then waits at most 10 ms (native dialogs pump GLib this way).
    using PumpId = uint64_t;
    PumpId addPassPump(std::function<void()> fn);
    void removePassPump(PumpId id);
    using FileDropId = uint64_t;
    FileDropId addFileDropListener(std::function<void(const std::string& path)> fn);
    void removeFileDropListener(FileDropId id);

    // Build-time metadata: "build", "company", "file", "name", "packageName", "version".
    static std::optional<std::string> meta(const std::string& key);

    // An error caught at an entry point: "uncaughtError" on the stage when enabled, else (or when nobody handled
    // it) printed to stderr.
    void reportUncaughtError(std::exception_ptr error);
    // Runs fn as one entry point of the loop (a completion, a callback): anything it throws is reported as above,
    // through the current application (printed when there is none).
    static void runGuarded(const std::function<void()>& fn);

    // Injected input (tests; goes through the same queue and routing as real input).
    Input& input() { return *input_; }
    void queueInput(InputEvent e) { pending_.push_back(std::move(e)); }
    // Fake clock only: advance one frame period and run the frame, n times.
    void runFrames(int n = 1);
    // Fake clock only: run every pass due within the next ms milliseconds.
    void advance(int64_t ms);
    // Queued input, posted functions and due timers, without advancing time or drawing a frame.
    void runUntilIdle();
    // Renders what changed and returns the whole stage image.
    Image renderFrame();
    StageRenderer& renderer() { return *renderer_; }
    uint64_t frameCount() const { return frameCount_; }

private:
    explicit Application(const WindowAttributes& attributes);
    void runPass(bool mayWait, bool allowFrame);
    void processInput();
    void handle(const InputEvent& e);
    void doFrame(int64_t now);
    void applyCursor();
    // Also starts a new frame grid when the stage's frame rate changed.
    int64_t nextFrameDue();
    int64_t framePeriodUs() const;
    void entry(const std::function<void()>& fn);

    bool headless_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Window> window_;
    std::shared_ptr<Stage> stage_;
    std::unique_ptr<StageRenderer> renderer_;
    std::unique_ptr<InputRouter> router_;
    std::unique_ptr<Input> input_;
    std::vector<InputEvent> pending_;
    std::map<TickerId, std::function<void()>> tickers_;
    std::map<PumpId, std::function<void()>> pumps_;
    std::map<FileDropId, std::function<void(const std::string&)>> fileDrops_;
    uint64_t nextHandlerId_ = 1;
    double frameRate_ = 30;
    // Frame times lie on a grid of whole microseconds from gridStartUs_.
    int64_t gridStartUs_ = 0;
    int64_t frameIndex_ = 0;
    uint64_t frameCount_ = 0;
    bool exitRequested_ = false;
    bool exitAnnounced_ = false;
    int exitCode_ = 0;
    bool resized_ = false;
};

} // namespace platform
