/*
 * Reads a session file into a model step by step, driven by a timer, with a mask over the window
 * meanwhile. start allows one load at a time; each tick then acts on the current step: short
 * delays, the file read, a check for missing drills, the wait for the drills to load, and the
 * continuation. Missing drills lead to a question, and a yes continues through fill on a shorter
 * path that ends in loadsDone. Each path finishes at Exit, where the next tick stops the timer and
 * lets go of the loader.
 */
#include "popups/sessionPlanner/SessionLoader.h"

#include "common/ui/Shell.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/Listener.h"
#include "platform/Timer.h"
#include "platform/TimerEvent.h"
#include "platform/Trace.h"
#include "popups/sessionPlanner/SessionStores.h"
#include "popups/sessionPlanner/alerts/MissingDrillsEvent.h"
#include "popups/sessionPlanner/alerts/MissingDrillsInSessionAlert.h"
#include "documentstore/FileSystemInterface.h"
#include "documentstore/StandardFileSystem.h"

namespace popups::sessionPlanner {

namespace {

using language::LanguageManager;

// Weak, so this entry does not prolong a loader's life; an expired one counts as not running.
std::weak_ptr<SessionLoader>& current() {
    static std::weak_ptr<SessionLoader> loader;
    return loader;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : ",") + item;
    return text;
}

void showMask() {
    common::ui::Shell::asyncMask(false, LanguageManager::t("Please wait") + "..\n\n" +
                                            LanguageManager::t("Loading Session"));
}

} // namespace

std::shared_ptr<SessionLoader> SessionLoader::start(std::shared_ptr<SessionModel> model, Continuation continuation,
                                                    std::string path) {
    if (running()) {
        platform::trace(": loadSessionAndGotoX: a session is loading, ignored: " + path);
        return nullptr;
    }
    std::shared_ptr<SessionLoader> loader(new SessionLoader(std::move(model), std::move(continuation), std::move(path)));
    current() = loader;
    loader->begin();
    return loader;
}

// A loader at Exit no longer blocks a new one, even though its timer stops only on its next tick.
bool SessionLoader::running() {
    const auto loader = current().lock();
    return loader && loader->_step != Step::Exit;
}

SessionLoader::SessionLoader(std::shared_ptr<SessionModel> model, Continuation continuation, std::string path)
    : _model(std::move(model)), _continuation(std::move(continuation)), _path(std::move(path)) {}

void SessionLoader::begin() {
    showMask();
    _timer = std::make_shared<platform::Timer>(TICK_MS);
    // The timer's listener keeps the loader alive until it stops at "exit".
    auto self = shared_from_this();
    _timer->addEventListener(platform::TimerEvent::TIMER,
                             platform::listener(this, "loader", [self](platform::Event&) { self->tick(); }));
    _timer->start();
}

// Each delay step uses up one tick: from Delay1, four ticks lead to Next and the fifth starts the
// read. Reading has nothing to do, as onText moves the step on.
void SessionLoader::tick() {
    switch (_step) {
    case Step::Delay1: _step = Step::Delay2; break;
    case Step::Delay2: _step = Step::Delay3; break;
    case Step::Delay3: _step = Step::Delay4; break;
    case Step::Delay4: _step = Step::Next; break;
    case Step::Next: readFile(); break;
    case Step::Reading: break;
    case Step::Loading: awaitLoads(); break;
    case Step::Success:
        // The step moves on before the continuation runs, so a tick during that call cannot run it
        // again. The mask stays until the next tick, and running() is still true.
        _step = Step::Cont;
        if (_continuation) _continuation();
        break;
    case Step::Cont:
        common::ui::Shell::noAsyncMask();
        _step = Step::Exit;
        break;
    case Step::Error: askAboutMissingDrills(); break;
    case Step::ErrorWait:
        // The answer is polled: an empty choice means that none has come yet.
        if (!_choice.empty()) _step = Step::ErrorDone;
        break;
    case Step::ErrorDone:
        // "No" reads nothing: the model (the planner's form, for Edit and PDF) stays as it was.
        if (_choice != alerts::MissingDrillsInSessionAlert::yesAction) {
            _step = Step::Exit;
            break;
        }
        _answered = true;
        if (fill()) awaitLoads();
        break;
    case Step::Exit: finish(); break;
    }
}

void SessionLoader::readFile() {
    // Set before the read starts, because onText accepts text only in this step and the store may
    // answer within the call.
    _step = Step::Reading;
    const auto store = SessionStores::current().sessions();
    if (!store) {
        onText(std::nullopt);
        return;
    }
    std::weak_ptr<SessionLoader> weak = weak_from_this();
    store->loadXML(_path, false, [weak](const std::optional<std::string>& text) {
        if (const auto self = weak.lock()) self->onText(text);
    });
}

// Text arriving in another step, such as a second answer, is ignored. Without text the step goes
// to Cont, which removes the mask but skips the continuation.
void SessionLoader::onText(const std::optional<std::string>& text) {
    if (_step != Step::Reading) return;
    _text = text;
    platform::trace(": missing: xml: " + text.value_or("null") + ", " + _path);
    if (!text) {
        _step = Step::Cont;
        return;
    }
    // Drills are verified before deserialize touches the model, so the user can still decline.
    try {
        _missing = _model->verifyDrills(*text);
    } catch (const std::exception& e) {
        refuse(e.what());
        return;
    }
    platform::trace(": loadAndSessionAndGoto: nonexistent drills: " + joined(_missing));
    if (!_missing.empty()) {
        _step = Step::Error;
        return;
    }
    if (fill()) awaitLoads();
}

// Returns false after a refusal, which has already set the step to Exit; callers must then not
// wait for loads.
bool SessionLoader::fill() {
    try {
        _model->deserialize(*_text);
        _loadTicks = 0;
        return true;
    } catch (const std::exception& e) {
        refuse(e.what());
        return false;
    }
}

void SessionLoader::refuse(const std::string& reason) {
    platform::trace(": loadSessionAndGotoX: refused: " + reason);
    _step = Step::Exit;
    common::ui::Shell::noAsyncMask();
    utils::StandardFileSystem::noticeCorrupt(_path);
}

// Ends when all loads have reported or when _loadTicks * TICK_MS reaches LOAD_WAIT_MS, so a drill
// that gives no answer cannot hold the session up forever. fill resets the count, and each call
// that keeps waiting adds one.
void SessionLoader::awaitLoads() {
    if (_model->loadsReported() || _loadTicks * TICK_MS >= LOAD_WAIT_MS) {
        for (const auto& path : _model->silentLoads()) platform::trace(": loadSessionAndGotoX: no answer for drill: " + path);
        loadsDone();
        return;
    }
    // The question took the mask away, so after a yes it is shown again, once, on entering
    // Loading.
    if (_step != Step::Loading && _answered) showMask();
    _step = Step::Loading;
    ++_loadTicks;
}

void SessionLoader::loadsDone() {
    if (!_answered) {
        _step = Step::Success;
        return;
    }
    // After an answered question Success and Cont are skipped. Exit is set before the
    // continuation, so the continuation may start another load here.
    _step = Step::Exit;
    common::ui::Shell::noAsyncMask();
    if (_continuation) _continuation();
}

void SessionLoader::askAboutMissingDrills() {
    // The mask goes first so that the alert can be used.
    common::ui::Shell::noAsyncMask();
    _alert = alerts::MissingDrillsInSessionAlert::create(_missing);
    managers::PopupManager::get_instance()->showPopup(_alert, false);
    _alert->addEventListener(alerts::MissingDrillsEvent::ACTION,
                             platform::listener(this, &SessionLoader::onMissingDrillsEvent));
    _step = Step::ErrorWait;
}

void SessionLoader::onMissingDrillsEvent(alerts::MissingDrillsEvent& event) {
    platform::trace(": missing drills event: " + event.type() + ", " + event.action);
    // One answer is enough: the listener is removed, and the next tick picks up the choice.
    _alert->removeEventListener(alerts::MissingDrillsEvent::ACTION,
                                platform::listener(this, &SessionLoader::onMissingDrillsEvent));
    _choice = event.action;
}

// The listener owns a shared pointer to the loader; removing it breaks the cycle of loader, timer
// and listener.
void SessionLoader::finish() {
    _timer->stop();
    _timer->removeEventListener(platform::TimerEvent::TIMER, platform::ListenerId{this, "loader"});
}

} // namespace popups::sessionPlanner
