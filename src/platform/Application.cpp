/*
 * Owns the window, stage, renderer and input routing, and drives them from a single loop. Each
 * pass waits for backend events, runs the pumps, delivers input, runs posted functions and due
 * timers, and then draws a frame if one is due. Frames lie on a fixed time grid, so a late frame
 * does not shift the ones after it. Callbacks run through entry, which turns an exception into an
 * error report so that the loop goes on. With the headless backend a fake clock jumps from one due
 * time to the next, and advance, runFrames and runUntilIdle step the same passes by hand.
 */
#include "platform/Application.h"

#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/Error.h"
#include "platform/FrameBroadcast.h"
#include "platform/FullScreenEvent.h"
#include "platform/HeadlessBackend.h"
#include "platform/Input.h"
#include "platform/MovieClip.h"
#include "platform/Scheduler.h"
#include "platform/SdlBackend.h"
#include "platform/UncaughtErrorEvent.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform {

namespace {
Application* g_current = nullptr;

// Only the exact value "headless" counts; an unset variable or other text selects the SDL backend.
bool headlessFromEnvironment() {
    const char* v = std::getenv("VELLORA_BACKEND");
    return v && std::strcmp(v, "headless") == 0;
}
} // namespace

std::shared_ptr<Application> Application::create(const WindowAttributes& attributes) {
    // There is one application at a time, because the clock mode, the scheduler and g_current are
    // shared by the whole process.
    if (g_current) throw std::logic_error("an application already exists");
    return std::shared_ptr<Application>(new Application(attributes));
}

Application* Application::current() { return g_current; }

std::optional<std::string> Application::missingDisplay(const WindowAttributes& a) {
    // A backend named in the attributes wins over the environment, by the same rule as in the
    // constructor, so this check and the later creation agree.
    const bool headless = a.backend ? *a.backend == BackendKind::Headless : headlessFromEnvironment();
    return headless ? std::nullopt : SdlBackend::missingDisplay();
}

Application::Application(const WindowAttributes& a)
    : headless_(a.backend ? *a.backend == BackendKind::Headless : headlessFromEnvironment()) {
    g_current = this;
    if (headless_) {
        // The fake clock is switched on before the frame grid takes its start time from it further
        // down.
        Clock::useFake(true);
        backend_ = std::make_unique<HeadlessBackend>();
    } else {
        backend_ = std::make_unique<SdlBackend>(a);
    }
    window_ = std::make_unique<Window>(*backend_);
    window_->fullScreenChanged = [this](bool on) {
        entry([&] { stage_->dispatchEvent(FullScreenEvent(FullScreenEvent::FULL_SCREEN, on)); });
    };
    window_->setTitle(a.title);
    stage_ = Stage::create(a.width, a.height);
    stage_->setColor(a.background);
    stage_->setFrameRate(a.frameRate);
    stage_->textInputSink = [this](bool on, Rectangle caret) { window_->applyTextInput(on, caret); };
    renderer_ = std::make_unique<StageRenderer>(*stage_);
    renderer_->setDeviceScale(backend_->contentScale());
    renderer_->setAntialias(a.antialiasing != 0);
    router_ = std::make_unique<InputRouter>(*stage_);
    router_->captureSink = [this](bool on) { backend_->captureMouse(on); };
    input_ = std::make_unique<Input>(*this);
    frameRate_ = stage_->frameRate();
    gridStartUs_ = Clock::msSinceStart() * 1000;
    // The scheduler outlives this object and gets a plain backend pointer, which is why the
    // destructor withdraws the waker first.
    Scheduler::instance().setWaker([b = backend_.get()] { b->wake(); });
}

Application::~Application() {
    Scheduler::instance().setWaker({});
    // Functions still queued may refer to objects that are about to go, so they are dropped before
    // the stage is.
    Scheduler::instance().clear();
    router_.reset();
    stage_.reset();
    if (headless_) Clock::useFake(false);
    // Stays set until now, so code that runs while the stage is released can still find the
    // application.
    g_current = nullptr;
}

std::optional<std::string> Application::meta(const std::string& key) {
    static const std::map<std::string, std::string> table = {
        {"build", VELLORA_META_BUILD},     {"company", VELLORA_META_COMPANY},
        {"file", VELLORA_META_FILE},       {"name", VELLORA_META_NAME},
        {"packageName", VELLORA_META_PACKAGE}, {"version", VELLORA_META_VERSION},
    };
    auto it = table.find(key);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

Application::TickerId Application::addFrameTicker(std::function<void()> fn) {
    // Tickers, pumps and file-drop listeners draw from one counter, so an id is unique across the
    // three kinds. Ids only grow, so the ordered maps call handlers in the order they were added.
    const TickerId id = nextHandlerId_++;
    tickers_.emplace(id, std::move(fn));
    return id;
}

void Application::removeFrameTicker(TickerId id) { tickers_.erase(id); }

Application::PumpId Application::addPassPump(std::function<void()> fn) {
    const PumpId id = nextHandlerId_++;
    pumps_.emplace(id, std::move(fn));
    return id;
}

void Application::removePassPump(PumpId id) { pumps_.erase(id); }

Application::FileDropId Application::addFileDropListener(std::function<void(const std::string&)> fn) {
    const FileDropId id = nextHandlerId_++;
    fileDrops_.emplace(id, std::move(fn));
    return id;
}

void Application::removeFileDropListener(FileDropId id) { fileDrops_.erase(id); }

void Application::entry(const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        reportUncaughtError(std::current_exception());
    }
}

// For callers that may run with or without an application: with one, the error takes the normal
// reporting path, otherwise it goes to stderr.
void Application::runGuarded(const std::function<void()>& fn) {
    if (g_current) {
        g_current->entry(fn);
        return;
    }
    try {
        fn();
    } catch (...) {
        const UncaughtError info = describeException(std::current_exception());
        std::fprintf(stderr, "Uncaught error: %s%s\n", info.message.c_str(), info.stack.c_str());
    }
}

// Offers the error to the stage's listeners, and one that prevents the default or stops
// propagation suppresses the stderr line. An exception from such a listener is printed here and
// not reported again, which would recurse; handled then stays false, so the original error is
// printed too.
void Application::reportUncaughtError(std::exception_ptr error) {
    UncaughtError info = describeException(error);
    bool handled = false;
    if (stage_ && stage_->uncaughtErrorEvents()) {
        UncaughtErrorEvent e(info);
        try {
            stage_->dispatchEvent(e);
            handled = e.isDefaultPrevented() || e.isPropagationStopped();
        } catch (...) {
            const UncaughtError inner = describeException(std::current_exception());
            std::fprintf(stderr, "Error in an uncaughtError listener: %s%s\n", inner.message.c_str(), inner.stack.c_str());
        }
    }
    if (!handled) std::fprintf(stderr, "Uncaught error: %s%s\n", info.message.c_str(), info.stack.c_str());
}

int64_t Application::nextFrameDue() {
    if (frameRate_ != stage_->frameRate()) {
        // A new rate starts a new grid from now.
        frameRate_ = stage_->frameRate();
        gridStartUs_ = Clock::msSinceStart() * 1000;
        frameIndex_ = 1;
    }
    const int64_t dueUs = gridStartUs_ + frameIndex_ * framePeriodUs();
    // Rounds up to whole milliseconds. At 60 frames per second the period is 16667 us, so the
    // first grid point falls due at 17 ms. Rounded down to 16, doFrame would compute index 0 + 1 =
    // 1 again and the same frame would run twice.
    return (dueUs + 999) / 1000;
}

int64_t Application::framePeriodUs() const { return std::max<int64_t>(1, std::llround(1e6 / frameRate_)); }

// The final frame check comes after input, posted functions and timers, so the frame shows what
// they changed.
void Application::runPass(bool mayWait, bool allowFrame) {
    int64_t now = Clock::msSinceStart();
    int timeout = 0;
    // Work already at hand means no wait at all; the backend is then only polled.
    if (mayWait && pending_.empty() && !Scheduler::instance().hasPosted()) {
        int64_t next = nextFrameDue();
        if (auto due = Scheduler::instance().nextDue()) next = std::min(next, *due);
        // The wait ends at the next frame or timer, whichever is earlier, and a time already past
        // gives 0. Pumps have no due time of their own, so while one is registered the wait is
        // capped at 10 ms.
        timeout = int(std::clamp<int64_t>(next - now, 0, pumps_.empty() ? 1000 : 10));
    }
    backend_->wait(timeout, pending_);
    // The loop walks a copy, so a pump may add or remove pumps, itself included. The contains
    // check skips one removed earlier in the same pass, and a new one first runs in the next pass.
    for (auto& [id, fn] : std::map(pumps_))
        if (pumps_.contains(id)) entry(fn);
    now = Clock::msSinceStart();
    processInput();
    Scheduler::instance().runPosted([this](const std::function<void()>& fn) { entry(fn); });
    Scheduler::instance().fireDue(now, [this](const std::function<void()>& fn) { entry(fn); });
    if (allowFrame && now >= nextFrameDue()) doFrame(now);
}

void Application::processInput() {
    std::vector<InputEvent> batch;
    // After the swap, events that arrive while handlers run collect in pending_ for the next pass
    // and do not disturb this loop.
    batch.swap(pending_);
    for (size_t i = 0; i < batch.size(); ++i) {
        // Pointer moves are coalesced: only the last of a run is delivered.
        if (batch[i].kind == InputEvent::Kind::MouseMove && i + 1 < batch.size() &&
            batch[i + 1].kind == InputEvent::Kind::MouseMove)
            continue;
        entry([&] { handle(batch[i]); });
    }
    // The stage size changes with each resize event in the batch, but listeners hear one RESIZE
    // after it, so dragging a window edge does not lay everything out several times per pass.
    if (resized_) {
        resized_ = false;
        entry([&] { stage_->dispatchEvent(Event(Event::RESIZE)); });
    }
}

void Application::handle(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::MouseMove: router_->mouseMove(e.x, e.y, e.mods); applyCursor(); break;
    case K::MouseDown: router_->mouseDown(e.x, e.y, e.button, e.mods); break;
    case K::MouseUp: router_->mouseUp(e.x, e.y, e.button, e.mods); applyCursor(); break;
    case K::Wheel: router_->wheel(e.x, e.y, e.wheel, e.flipped, e.mods); break;
    case K::MouseLeave: router_->mouseLeave(); break;
    case K::KeyDown:
    case K::KeyUp: router_->key(e.kind == K::KeyDown, e.key, e.mods); break;
    case K::TextInput: router_->textInput(e.text); break;
    case K::TextEditing: router_->textEditing(e.text, e.cursor); break;
    case K::WindowFocus: {
        const char* type = e.focused ? Event::ACTIVATE : Event::DEACTIVATE;
        // The stage and the application are separate dispatchers, so listeners on either one hear
        // of the focus change.
        stage_->dispatchEvent(Event(type));
        dispatchEvent(Event(type));
        break;
    }
    case K::Resize:
        if (e.width == stage_->stageWidth() && e.height == stage_->stageHeight()) break;
        stage_->setSize(e.width, e.height);
        renderer_->setDeviceScale(backend_->contentScale());
        resized_ = true;
        break;
    case K::CloseRequest: {
        Event closing(Event::CLOSING, false, true);
        // The event is cancelable, and exit is requested only when the dispatch returns true.
        if (dispatchEvent(closing)) exit(0);
        break;
    }
    case K::DropFile:
        for (auto& [id, fn] : std::map(fileDrops_)) fn(e.text);
        break;
    // Nothing on the stage changed, but the window needs its pixels again, so the whole stage is
    // marked as damaged for the next render.
    case K::Exposed: stage_->addDamage({0, 0, double(stage_->stageWidth()), double(stage_->stageHeight())}); break;
    }
}

// A recognised forced name overrides the cursor the router chose; other text leaves the router's
// choice in place.
void Application::applyCursor() {
    const std::string& forced = Cursor::current();
    CursorKind kind = router_->cursorRule();
    if (forced == "arrow") kind = CursorKind::Arrow;
    else if (forced == "hand") kind = CursorKind::Hand;
    else if (forced == "ibeam") kind = CursorKind::IBeam;
    else if (forced == "crosshair") kind = CursorKind::Crosshair;
    else if (forced == "resize_ns") kind = CursorKind::ResizeNS;
    else if (forced == "resize_we") kind = CursorKind::ResizeWE;
    window_->applyCursor(kind);
}

void Application::doFrame(int64_t now) {
    ++frameCount_;
    // The next frame is the first grid point after now: a late loop skips missed frames.
    frameIndex_ = (now * 1000 - gridStartUs_) / framePeriodUs() + 1;
    entry([] { MovieClip::advancePlayingClips(); });
    for (auto& [id, fn] : std::map(tickers_))
        if (tickers_.contains(id)) entry(fn);
    FrameBroadcast::instance().broadcast([this](const std::function<void()>& fn) { entry(fn); });
    // Objects may have moved under a pointer that stands still. The hover state is brought up to
    // date before rendering, so its effects are in the same frame, and before applyCursor reads
    // the router's rule.
    if (stage_->hasPendingChanges()) entry([this] { router_->refreshHover(); });
    applyCursor();
    Bitmap::checkDataVersions();
    const std::vector<PixelRect> damage = renderer_->render();
    if (!damage.empty()) backend_->present(renderer_->backBuffer(), damage);
}

int Application::run() {
    while (!exitRequested_) {
        if (headless_) {
            // No real time passes on the fake clock: jump to the next thing due.
            if (pending_.empty() && !Scheduler::instance().hasPosted()) {
                int64_t next = nextFrameDue();
                if (auto due = Scheduler::instance().nextDue()) next = std::min(next, *due);
                Clock::advanceFake(next - Clock::msSinceStart());
            }
            runPass(false, true);
        } else {
            runPass(true, true);
        }
    }
    // The exit event goes out once, even if run is called again after the loop has ended.
    if (!exitAnnounced_) {
        exitAnnounced_ = true;
        entry([this] { dispatchEvent(ExitEvent(exitCode_)); });
    }
    return exitCode_;
}

void Application::exit(int code) {
    // The first call fixes the exit code. It only sets a flag, so the pass under way is finished
    // before run leaves its loop.
    if (exitRequested_) return;
    exitRequested_ = true;
    exitCode_ = code;
}

void Application::runFrames(int n) {
    if (!Clock::isFake()) throw std::logic_error("runFrames needs the fake clock");
    for (int i = 0; i < n; ++i) {
        // A callback that changes the frame rate moves the next grid point, so the advance is
        // repeated until a frame has really been counted.
        const uint64_t before = frameCount_;
        while (frameCount_ == before) advance(std::max<int64_t>(0, nextFrameDue() - Clock::msSinceStart()));
    }
}

// Stops at each due time on the way, so timers and frames see the clock at their own moment. From
// 0 with frames due at 17, 34 and 51 ms, advance(40) makes passes at 17 and 34 and a last one at
// 40. A negative amount counts as 0 and still makes that last pass.
void Application::advance(int64_t ms) {
    if (!Clock::isFake()) throw std::logic_error("advance needs the fake clock");
    const int64_t target = Clock::msSinceStart() + std::max<int64_t>(ms, 0);
    for (;;) {
        int64_t next = nextFrameDue();
        if (auto due = Scheduler::instance().nextDue()) next = std::min(next, *due);
        if (next > target) break;
        Clock::advanceFake(next - Clock::msSinceStart());
        runPass(false, true);
    }
    Clock::advanceFake(target - Clock::msSinceStart());
    runPass(false, true);
}

// Works off input, posted functions and timers already due, without moving the clock or drawing
// frames. A timer set for later does not count as work.
void Application::runUntilIdle() {
    // A bound keeps a function that re-posts itself from hanging the caller.
    for (int i = 0; i < 1000; ++i) {
        const auto due = Scheduler::instance().nextDue();
        const bool work = !pending_.empty() || Scheduler::instance().hasPosted() ||
                          (due && *due <= Clock::msSinceStart());
        if (!work) return;
        runPass(false, false);
    }
}

// Draws the current state outside the frame grid: clips and tickers do not advance and no frame is
// counted. The image is the whole back buffer, even when nothing was damaged.
Image Application::renderFrame() {
    Bitmap::checkDataVersions();
    if (stage_->hasPendingChanges()) entry([this] { router_->refreshHover(); });
    const std::vector<PixelRect> damage = renderer_->render();
    if (!damage.empty()) backend_->present(renderer_->backBuffer(), damage);
    return Image::fromSurface(renderer_->backBuffer());
}

} // namespace platform
