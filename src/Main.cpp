/*
 * Builds the application object, starts the program and manages its layers, popups and window
 * size. create() leads to construct(), which loads settings, shares the layers with the controls
 * and shows the first scene; a failure there is shown as text instead. Reaching the stage
 * continues the start: folder access is checked, prepareStart() sets up the stores and requests
 * the language list, and onLanguagesLoaded() opens the editor. Scene and overlays are drawn at a
 * fixed design size and scaled by resize(). A timer then keeps checking whether the access token
 * is due for renewal.
 */
#include "Main.h"

#include "CrashManager.h"
#include "Editor.h"
#include "Intro.h"
#include "api/API.h"
#include "common/Dpi.h"
#include "common/ui/components/ScrollContainer.h"
#include "drill/DrillData.h"
#include "documentstore/FileSystemDrillStore.h"
#include "documentstore/SessionDrillPaths.h"
#include "editor/pitch/PitchArea.h"
#include "editor/pitch/PitchAreaField.h"
#include "editor/pitch/PitchAreaFieldCache.h"
#include "editor/pitch/StandardPitchObjects.h"
#include "events/LanguageEvent.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "managers/ScreenFactory.h"
#include "popups/Popup.h"
#include "popups/clouddatabasemigration/Migration.h"
#include "popups/onboarding/OnboardingPopup.h"
#include "popups/permisson/DocumentPermissionDialog.h"
#include "popups/permisson/DocumentPermissionForm.h"
#include "sync/FileSystem.h"
#include "utils/LogFile.h"
#include "sync/PreloadFileSystem.h"
#include "common/ui/Shell.h"
#include "common/ui/components/ToolTip.h"
#include "managers/ToolTipManager.h"
#include "notifications/Notifications.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "platform/SystemInfo.h"
#include "platform/TextField.h"
#include "platform/Stage.h"
#include "platform/TimerEvent.h"
#include "platform/Trace.h"
#include "platform/Tween.h"
#include "settings/ApplicationSettings.h"
#include "store/Store.h"
#include "utils/ThreadsUtil.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace {

// The web-service client's name for the refresh token in the secret store.
constexpr const char* kStoredRefreshToken = "api.refreshToken";

// Guards g_client, which setTokenRefreshClient() replaces and apiRefreshTimerFunc() copies.
std::mutex g_clientMutex;
std::shared_ptr<TokenRefreshClient> g_client;
// Weak: the stage owns the application object; a static owner would outlive the scheduler its timer uses.
std::weak_ptr<Main> g_instance;
constexpr double kDimSeconds = 0.5;

// Formats any number for the trace, not just times; the stream's default precision keeps six
// significant digits, so 1.5 gives "1.5" and 96 gives "96".
std::string seconds(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace

// Construction has two steps because init() leads to shared_from_this(), which works only once a
// shared_ptr owns the object.
std::shared_ptr<Main> Main::create() {
    std::shared_ptr<Main> main(new Main());
    main->init();
    return main;
}

// Null until construct() has stored the instance, and null again once the object is destroyed.
std::shared_ptr<Main> Main::get_instance() {
    return g_instance.lock();
}

// The layers are created outside the try block, so they exist even when construct() fails part
// way; resize() and the popup methods use them without a null check.
void Main::init() {
    sceneLayer = platform::Sprite::create();
    topMostLayer = platform::Sprite::create();
    overlay_ = OverlayResizable::create();
    dismissDropLayer_ = platform::Sprite::create();
    contentAlignedOverlay_ = platform::Sprite::create();
    overlayBackdrop_ = platform::Sprite::create();
    crashManager_ = std::make_unique<CrashManager>();
    truncateLogs();
    try {
        construct();
    } catch (...) {
        showConstructionError(std::current_exception());
    }
}

void Main::construct() {
    // When set, this hook runs before any other construction step, and an exception from it
    // reaches the screen through the same path as a real failure.
    if (constructionFault) constructionFault();
    auto* app = platform::Application::current();
    if (app)
        app->window().setTitle(platform::Application::meta("name").value_or("") + " " +
                               platform::Application::meta("version").value_or(""));
    const auto screen = platform::SystemInfo::screenResolution();
    const double dpi = platform::SystemInfo::screenDpi();
    platform::trace("[Main] Capabilities.screenResolution = " + seconds(screen.width) + "x" + seconds(screen.height));
    platform::trace("[Main] stage.window.scale = " + seconds(app ? app->window().contentScale() : 1.0));
    platform::trace("[Main] stage.window.display.dpi = " + seconds(dpi));
    platform::trace("[Main] Capabilities.screenDPI = " + seconds(dpi));
    platform::trace("[Main] stage.window.display.dpi / 96 = " + seconds(dpi / 96));
    // The scale is relative to 96 dots per inch, so a 144 dpi screen gives 1.5.
    common::Dpi::init(dpi / 96);
    platform::trace("[Main] Using image scale = " + seconds(common::Dpi::get_scale()));
    g_instance = std::static_pointer_cast<Main>(shared_from_this());
    signalManager = std::make_unique<qv::signals::XSignalManager>();
    // The keyboard manager takes the signal manager by reference, so the signal manager must be
    // created first.
    keyboardManager = std::make_unique<common::keyboard::XKeyboardManager>(*signalManager);
    notifications::Notifications::initialize();
    // From here on controls can reach the layers through Shell, even though addLayers() attaches
    // them to this object only later.
    shareLayersWithControls();
    try {
        store::Store::get_instance()->loadFromFile();
    } catch (const std::exception& e) {
        // A damaged settings file must not keep the program from starting: it starts with the defaults.
        platform::trace(std::string("[Main] settings not loaded: ") + e.what());
    }
    addLayers();
    // The constructor adds its parts to this object and waits for ADDED_TO_STAGE, so it has to run
    // before the application object is put on the stage.
    loadView_ = std::make_unique<LoadView>(std::static_pointer_cast<common::Resizable>(shared_from_this()));
    addSortableChild(topMostLayer, TOPMOST_DEPTH);
    set_currentScene(Intro::create());
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &Main::onAddedToStage));
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &Main::onRemovedFromStage));
    // Work handed over from other threads runs once a frame.
    addEventListener(platform::Event::ENTER_FRAME, [] { utils::ThreadsUtil::enterFrameHandler(); });
}

// Reports a failed construct() in three places: the trace, a text field on the screen and log.txt.
// The screen text comes before the file, so a disk problem cannot hide the original error.
void Main::showConstructionError(const std::exception_ptr& error) {
    const auto described = platform::describeException(error);
    const std::string message = described.message + described.stack;
    platform::trace(message);
    const platform::Stage* s = stage();
    // Without a stage the design size is used for the text fields.
    const double w = s ? s->stageWidth() : INNER_WIDTH, h = s ? s->stageHeight() : INNER_HEIGHT;
    const auto addText = [this, w, h](const std::string& text) {
        auto field = platform::TextField::create();
        platform::TextFormat format;
        format.size = ERROR_TEXT_SIZE;
        format.color = 0x000000;
        format.bold = true;
        field->setDefaultTextFormat(format);
        field->setMultiline(true);
        field->setWordWrap(true);
        field->setWidth(w);
        field->setHeight(h);
        field->setText(text);
        addChild(field);
    };
    addText("An unexpected error occurred.\nPlease contact the developer and provide him with the following "
            "information:\n" +
            message);
    const std::string logPath = settings::ApplicationSettings::get_LIBRARY_PATH() + "/log.txt";
    try {
        // A false result is turned into an exception, so a refused write and a throwing one end in
        // the same handler, which shows the second problem on screen too.
        if (!utils::LogFile::append("log.txt", message + "\n")) throw platform::Error("cannot append to " + logPath);
    } catch (...) {
        const auto second = platform::describeException(std::current_exception());
        const std::string secondMessage = second.message + second.stack;
        platform::trace(secondMessage);
        addText("Cant save log file:\n" + logPath + "\n" + secondMessage);
    }
}

// Fills Shell's function slots so that controls can use the layers and popups without knowing this
// class. The functions that need this object hold it weakly: once it is gone, layer lookups return
// null, the scale is 1 and the popup calls do nothing.
void Main::shareLayersWithControls() {
    using common::ui::Shell;
    std::weak_ptr<Main> self = std::static_pointer_cast<Main>(shared_from_this());
    Shell::overlay = [self] { auto main = self.lock(); return main ? main->overlay_ : nullptr; };
    Shell::contentAlignedOverlay = [self] {
        auto main = self.lock();
        return main ? std::static_pointer_cast<platform::DisplayObjectContainer>(main->contentAlignedOverlay_) : nullptr;
    };
    Shell::scaleRatio = [self] { auto main = self.lock(); return main ? main->getScaleRatio() : 1.0; };
    Shell::topMostLayer = [self] {
        auto main = self.lock();
        return main ? std::static_pointer_cast<platform::DisplayObjectContainer>(main->topMostLayer) : nullptr;
    };
    Shell::innerWidth = INNER_WIDTH;
    Shell::innerHeight = INNER_HEIGHT;
    Shell::showAsyncMask = [](bool showSpinner, const std::optional<std::string>& text) {
        LoadView::showAsyncMask(showSpinner, text);
    };
    Shell::hideAsyncMask = [] { LoadView::hideAsyncMask(); };
    Shell::load = [](Shell::LoadWork work, Shell::LoadCompletion completion, const std::optional<std::string>& text,
                     bool noDelay) { LoadView::load(std::move(work), std::move(completion), text, noDelay); };
    Shell::addPopup = [self](const Shell::Object& popup, double depth, bool backdrop) {
        if (auto main = self.lock()) main->addPopup(popup, depth, backdrop);
    };
    Shell::removePopup = [self](const Shell::Object& popup) {
        if (auto main = self.lock()) main->removePopup(popup);
    };
    Shell::relayout = [self] {
        // Empty sizes are fine here because resize() ignores its arguments and reads the stage.
        if (auto main = self.lock()) main->resize({}, {});
    };
    Shell::addToOverlay = [self](const Shell::Object& object, bool backdrop) {
        if (auto main = self.lock()) main->addToOverlay(object, backdrop);
    };
    Shell::removeFromOverlay = [self](const Shell::Object& object) {
        if (auto main = self.lock()) main->removeFromOverlay(object);
    };
}

void Main::addLayers() {
    auto& g = overlayBackdrop_->graphics();
    g.beginFill(0x000000, 0.5);
    // A unit square again: onResize() sets its width and height to the stage size, so it covers
    // the window without being redrawn.
    g.drawRect(0, 0, 1, 1);
    g.endFill();
    overlayBackdrop_->setVisible(false);
    addSortableChild(sceneLayer, SCENELAYER_DEPTH);
    addSortableChild(overlayBackdrop_, OVERLAYBACKDROP_DEPTH);
    addSortableChild(dismissDropLayer_, DISMISSDROPLAYER_DPETH);
    addSortableChild(contentAlignedOverlay_, CONTENTALIGNEDOVERLAY_DEPTH);
    addSortableChild(overlay_, OVERLAY_DEPTH);
}

// Takes the smaller of the two ratios so that the whole design area fits. A stage 1.5 times the
// design width and 1.2 times its height gives 1.2. Without a stage the scale is 1.
double Main::getScaleRatio() const {
    const platform::Stage* s = stage();
    if (!s) return 1;
    return std::min(s->stageWidth() / double(INNER_WIDTH), s->stageHeight() / double(INNER_HEIGHT));
}

// Swaps the scene in sceneLayer; the old one is removed before the pointer is overwritten, as
// nothing else here remembers it.
std::shared_ptr<platform::DisplayObject> Main::set_currentScene(std::shared_ptr<platform::DisplayObject> scene) {
    if (currentScene_) sceneLayer->removeChild(currentScene_);
    currentScene_ = std::move(scene);
    sceneLayer->addChild(currentScene_);
    if (auto* resizable = dynamic_cast<common::IResizable*>(currentScene_.get())) {
        // The scene always gets the design size, not the window size, because sceneLayer itself is
        // scaled. Passing stage pixels would apply the scale twice.
        resizable->resize(INNER_WIDTH, INNER_HEIGHT);
    }
    return currentScene_;
}

// This and the next three methods forward to keyboardManager, so they may be called only after
// construct() has created it.
common::keyboard::XKeyboardManager::Focus Main::get_currentInputFocus() const {
    return keyboardManager->get_currentInputFocus();
}

common::keyboard::XKeyboardManager::Focus Main::set_currentInputFocus(common::keyboard::XKeyboardManager::Focus focus) {
    return keyboardManager->set_currentInputFocus(std::move(focus));
}

std::int32_t Main::addKeyDownListener(std::function<void(int, common::keyboard::XKeyboardManager::Focus)> listener) {
    return keyboardManager->addKeyDownListener(std::move(listener));
}

void Main::removeKeyDownListener(std::int32_t id) {
    keyboardManager->removeKeyDownListener(id);
}

void Main::addPopup(const std::shared_ptr<platform::DisplayObject>& popup, double depth, bool backdrop) {
    // The caller's depth is an offset from POPUP_DEPTH; the mask and the popup are both given the
    // resulting depth.
    const double at = POPUP_DEPTH + depth;
    if (backdrop) {
        // Only a hidden backdrop is reset to alpha 0. One already showing, for example from
        // addToOverlay(), keeps its current alpha.
        if (!overlayBackdrop_->visible()) {
            overlayBackdrop_->setVisible(true);
            overlayBackdrop_->setAlpha(0);
        }
        overlay_->showAsyncMask(at);
    }
    overlay_->addSortableChild(popup, at);
}

// Finds the highest depth among the live entries of the overlay, leaving out its mask and the
// given object. The result is empty when no other entry remains. With entries at 10 and 15 and the
// one at 15 excepted, it returns 10.
std::optional<double> Main::topDialogDepth(const platform::DisplayObject* except) const {
    std::optional<double> top;
    for (const auto& [weak, depth] : overlay_->spriteDepths.entries()) {
        const auto object = weak.lock();
        if (!object || object == overlay_->asyncMask() || object.get() == except) continue;
        if (!top || depth > *top) top = depth;
    }
    return top;
}

void Main::removePopup(const std::shared_ptr<platform::DisplayObject>& popup) {
    // An object that is not registered in the overlay is ignored, so a repeated removal does not
    // disturb the mask of dialogs still open.
    if (!overlay_->spriteDepths.get(popup.get())) return;
    // The popup is still registered at this point, so it must be excepted, or it could be found as
    // its own successor.
    if (const auto top = topDialogDepth(popup.get())) {
        // Another dialog remains, so the mask call gets that dialog's depth and the backdrop
        // stays.
        overlay_->hideAsyncMask(*top);
    } else {
        // The last dialog: only now may the scene take clicks again.
        if (overlayBackdrop_->visible()) overlayBackdrop_->setVisible(false);
        overlay_->hideAsyncMask(POPUP_DEPTH);
    }
    overlay_->removeSortableChild(popup);
}

void Main::addToOverlay(const std::shared_ptr<platform::DisplayObject>& object, bool backdrop) {
    if (backdrop) {
        // The visible flag is switched by hand, here and when the fade in removeFromOverlay()
        // completes. Each call with a backdrop starts the fade again from alpha 0.
        overlayBackdrop_->setVisible(true);
        overlayBackdrop_->setAlpha(0);
        platform::Tween::to(overlayBackdrop_, kDimSeconds, {{"alpha", 1}}).autoVisible(false);
    }
    overlay_->addChild(object);
}

void Main::removeFromOverlay(const std::shared_ptr<platform::DisplayObject>& object) {
    if (overlayBackdrop_->visible()) {
        std::weak_ptr<platform::Sprite> weak = overlayBackdrop_;
        // The object leaves the overlay at once while the backdrop fades for half a second, and
        // only the end of the fade hides it. The callback holds the backdrop weakly, so it does
        // not keep it alive.
        platform::Tween::to(overlayBackdrop_, kDimSeconds, {{"alpha", 0}}).autoVisible(false).onComplete([weak] {
            if (auto backdrop = weak.lock()) backdrop->setVisible(false);
        });
    }
    overlay_->removeChild(object);
}

void Main::createTaskManager() {
    taskManager = std::make_unique<qv::task::XTaskManager>();
}

// cleanup() has to run while the manager still exists, so it comes before reset(). Without a
// manager the call does nothing.
void Main::removeTaskManager() {
    if (taskManager) taskManager->cleanup();
    taskManager.reset();
}

// Scales the design area to the stage and centres it; both arguments are ignored. At the design
// width and 1.5 times the design height the scale is 1, x is 0 and y is a quarter of INNER_HEIGHT.
void Main::resize(std::optional<double>, std::optional<double>) {
    const platform::Stage* s = stage();
    const double W = s ? s->stageWidth() : INNER_WIDTH;
    const double H = s ? s->stageHeight() : INNER_HEIGHT;
    const double scale = getScaleRatio();
    const double x = (W - INNER_WIDTH * scale) * 0.5;
    const double y = (H - INNER_HEIGHT * scale) * 0.5;
    for (platform::DisplayObject* layer : {static_cast<platform::DisplayObject*>(overlay_.get()),
                                           static_cast<platform::DisplayObject*>(contentAlignedOverlay_.get()),
                                           static_cast<platform::DisplayObject*>(sceneLayer.get())}) {
        layer->setX(x);
        layer->setScaleX(scale);
        layer->setScaleY(scale);
    }
    contentAlignedOverlay_->setY(y);
    sceneLayer->setY(y);
    // Unlike the other two layers, the overlay starts at the top edge and covers the full window
    // height. Its height is divided by the scale because the layer is scaled as well: in the
    // example above it gets 1.5 times INNER_HEIGHT.
    overlay_->setY(0);
    overlay_->resize(INNER_WIDTH, static_cast<int>(H / scale));
}

void Main::onResize(platform::Event&) {
    if (const platform::Stage* s = stage()) {
        // The backdrop is a direct child of this unscaled object, so it takes raw stage pixels,
        // unlike the layers handled by resize().
        overlayBackdrop_->setWidth(s->stageWidth());
        overlayBackdrop_->setHeight(s->stageHeight());
    }
    resize(INNER_WIDTH, INNER_HEIGHT);
}

void Main::onApplicationActivate(platform::Event&) {
    idle_ = false;
    if (platform::Stage* s = stage()) s->setFrameRate(FRAMERATE_ORIGINAL);
}

// Lowers the frame rate while the window is inactive; idle_ lets onInputWhileIdle() undo this
// before an activate event arrives.
void Main::onApplicationDectivate(platform::Event&) {
    idle_ = true;
    if (platform::Stage* s = stage()) s->setFrameRate(FRAMERATE_IDLE);
}

// Without a window manager (or when one gives no focus on a click) the window takes presses and keys while it
// still counts as inactive; at one frame a second every step that waits for the next frame (the loading views,
// the planner's start, the pictures drawn in bands) would take a second. Input brings the working rate back until
// the window is left again.
void Main::onInputWhileIdle(platform::Event& event) {
    if (idle_) onApplicationActivate(event);
}

void Main::onAddedToStage(platform::Event& event) {
    platform::Stage* s = stage();
    if (!s) return;
    keyboardManager->setup(*s);
    s->addEventListener(platform::Event::RESIZE, platform::listener(this, &Main::onResize));
    // Does the first layout by hand, without waiting for a resize event; the handler does not look
    // at the event it is given.
    onResize(event);
    // Read before the deactivate listener is added, so that handler cannot have lowered the rate
    // yet on the first pass.
    FRAMERATE_ORIGINAL = s->frameRate();
    s->addEventListener(platform::Event::ACTIVATE, platform::listener(this, &Main::onApplicationActivate));
    s->addEventListener(platform::Event::DEACTIVATE, platform::listener(this, &Main::onApplicationDectivate));
    // Input is watched in both event phases. If both call the handler for one press, the second
    // finds idle_ already false and does nothing.
    for (const bool capture : {true, false}) {
        s->addEventListener(platform::MouseEvent::MOUSE_DOWN, platform::listener(this, &Main::onInputWhileIdle), capture);
        s->addEventListener(platform::KeyboardEvent::KEY_DOWN, platform::listener(this, &Main::onInputWhileIdle),
                            capture);
    }
    if (!startsProgram()) {
        // An application object on its own still shows tooltips; the program's one sets them up when it prepares.
        managers::ToolTipManager::init(common::ui::components::ToolTip::create(), *s, {});
        return;
    }
    // Both branches lead to prepareStart(): directly when the folder is accessible, otherwise
    // through the dialog's try-again event.
    if (requestPermission()) prepareStart();
    else showPermissionDialog();
}

// Both listeners point at this object. Dropping the language listener also means that a list
// arriving after removal no longer opens the editor.
void Main::onRemovedFromStage(platform::Event&) {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &Main::onRemovedFromStage));
    language::LanguageManager::getInstance()->removeEventListener(
        events::LanguageEvent::LANGUAGES_LOADED, platform::listener(this, &Main::onLanguagesLoaded));
}

// Tests access by using the folder: it is created when missing and then listed to the end. The
// error_code overloads report a refusal as false instead of throwing.
bool Main::checkPermission() {
    std::error_code error;
    const std::filesystem::path drills = settings::ApplicationSettings::get_LIBRARY_PATH() + "/Drills";
    if (!std::filesystem::exists(drills, error)) std::filesystem::create_directories(drills, error);
    if (error) return false;
    std::filesystem::directory_iterator entries(drills, error);
    if (error) return false;
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error))
        if (error) return false;
    // A failed increment() also turns the iterator into the end iterator, so the loop can finish
    // because of an error; this last check catches that case.
    return !error;
}

// The system remembers no folder decision here, so there is nothing to reset.
bool Main::resetPermission() { return true; }

// Tries up to PERMISSION_ATTEMPTS times, without a pause, and stops at the first success.
bool Main::requestPermission() {
    for (int attempt = 0; attempt < PERMISSION_ATTEMPTS; ++attempt) {
        if (checkPermission()) return true;
        if (!resetPermission()) return false;
    }
    return false;
}

void Main::showPermissionDialog() {
    auto dialog = popups::permisson::DocumentPermissionDialog::create();
    dialog->addEventListener(popups::permisson::DocumentPermissionForm::TRY_AGAIN,
                             platform::listener(this, &Main::tryGetPermisson));
    managers::PopupManager::get_instance()->showPopup(dialog);
}

void Main::tryGetPermisson(platform::Event& event) {
    // If access is still refused, the dialog and its listener stay in place, so the user can try
    // again.
    if (!requestPermission()) return;
    auto* dialog = event.currentTargetAs<popups::permisson::DocumentPermissionDialog>();
    if (dialog) {
        dialog->removeEventListener(popups::permisson::DocumentPermissionForm::TRY_AGAIN,
                                    platform::listener(this, &Main::tryGetPermisson));
        managers::PopupManager::get_instance()->closePopup(
            std::static_pointer_cast<popups::Popup>(dialog->shared_from_this()));
    }
    prepareStart();
}

// The window system's wheel already carries the user's direction.
bool Main::scrollDirectionIsInverted() { return false; }

// Runs the part of the start that needs both a stage and folder access, and runs it once. It ends
// by requesting the language list, whose arrival continues in onLanguagesLoaded().
void Main::prepareStart() {
    platform::Stage* s = stage();
    // Without a stage prepared_ stays false, so a later call can still do the work.
    if (!s || prepared_) return;
    prepared_ = true;
    common::ui::components::ScrollContainer::inverted = scrollDirectionIsInverted();
    editor::pitch::PitchAreaFieldCache::getInstance();
    // The editor's first field is composed while the language list loads.
    editor::pitch::PitchAreaField::prepare(editor::pitch::PitchArea::PITCH_DEFAULTS);
    managers::ToolTipManager::init(common::ui::components::ToolTip::create(), *s, {});
    std::weak_ptr<Main> self = std::static_pointer_cast<Main>(shared_from_this());
    // The service outlives this call, so it holds the object weakly and does nothing once the
    // object is gone.
    popups::onboarding::OnboardingPopup::Services::openEditor = [self] {
        if (auto main = self.lock()) main->openEditor();
    };
    editor::pitch::PitchArea::setObjectFactory(std::make_shared<editor::pitch::StandardPitchObjects>());
    // A function is handed over, not the file system itself, so nothing is fetched on this line.
    drill::DrillData::setDrillsStore(std::make_shared<drill::FileSystemDrillStore>(
        [] { return utils::FileSystem::getDrillsFileSystem(); }));
    utils::SessionDrillPaths::setSessionsStore([] { return utils::FileSystem::getSessionsFileSystem(); });
    drill::DrillData::setCacheFolder(settings::ApplicationSettings::get_LIBRARY_PATH() + "/Cache");
    auto store = store::Store::get_instance();
    // A language stored for the next start is moved to the current key and then removed, so it is
    // applied once. This has to precede onLanguagesLoaded(), which reads "language".
    if (const auto next = store->get("language_next"); next.is_string()) {
        store->put("language", next);
        store->remove("language_next");
    }
    const auto number = [&store](const char* key) -> std::int64_t {
        const auto value = store->get(key);
        // A missing or non-integer value counts as 0. With both token values at 0 the due time is
        // 0, so any current timestamp from 0 up asks for a refresh.
        return value.is_number_integer() ? value.get<std::int64_t>() : 0;
    };
    const auto userName = store->get("api.userName");
    // Nobody is signed in yet at this point (that comes after the languages): the token is the stored one.
    const auto refreshToken = api::API::getStoredToken(kStoredRefreshToken);
    auto languages = language::LanguageManager::getInstance();
    // Registered before either branch can request the list, so the event cannot be missed however
    // quickly it arrives.
    languages->addEventListener(events::LanguageEvent::LANGUAGES_LOADED,
                                platform::listener(this, &Main::onLanguagesLoaded));
    if (userName.is_string() && refreshToken &&
        tokenNeedsRefresh(api::API::get_localTimestamp(), number("api.accessTokenTime"),
                          number("api.accessTokenExpiration"))) {
        // The language list waits for the refresh to report back, so the sign-in in
        // onLanguagesLoaded() comes after it. The callback accepts any arguments and ignores them:
        // the start goes on whatever the outcome.
        api::API::forceRefresh(userName.get<std::string>(), *refreshToken, false, [self](auto&&...) {
            if (auto main = self.lock()) language::LanguageManager::getInstance()->loadLanguageList();
        });
    } else {
        languages->loadLanguageList();
    }
}

void Main::onLanguagesLoaded(platform::Event&) {
    platform::trace("onLanguagesLoaded()");
    auto store = store::Store::get_instance();
    const auto language = store->get("language");
    // Messages are loaded before the editor is built. A missing or non-text setting falls back to
    // "EN".
    language::LanguageManager::getInstance()->loadMessages(language.is_string() ? language.get<std::string>() : "EN");
    openEditor();
    if (auto* app = platform::Application::current()) app->window().maximize();
    utils::PreloadFileSystem::get_instance().startPreload();
    api::API::relogin();
    // Only a stored true counts as accepted; a missing, false or non-boolean value signs the user
    // out and shows the onboarding popup.
    if (const auto accepted = store->get("onboarding"); !(accepted.is_boolean() && accepted.get<bool>())) {
        api::API::logout();
        managers::PopupManager::get_instance()->showPopup(popups::onboarding::OnboardingPopup::create());
    }
    platform::trace("onLanguagesLoaded(): Installing apiRefreshTimerFunc()");
    startApiRefreshTimer();
    // Checked last, so the sign-in state is read after relogin() and a possible logout().
    if (popups::clouddatabasemigration::Migration::isRequired() && api::API::get_loggedIn() && !api::API::get_offline())
        popups::clouddatabasemigration::Migration::show();
}

// Every call builds a new editor and replaces the current scene, whether that is the intro or an
// earlier editor.
void Main::openEditor() { set_currentScene(Editor::create(INNER_WIDTH, INNER_HEIGHT)); }

std::optional<std::string> Main::truncateLog(const std::string& fileName, int limitMB, int keepMB) {
    return utils::LogFile::truncate(fileName, limitMB, keepMB);
}

// Called from init() before construct(), so the logs are cut before the rest of the start runs.
// Only fssp.log passes its own limits, 50 and 25; the others use the declared defaults.
void Main::truncateLogs() {
    truncateLog("api.log");
    truncateLog("cloud-api-database.log");
    truncateLog("cloud-api-database-migration.log");
    truncateLog("folder-watcher.log");
    truncateLog("fssp.log", 50, 25);
    truncateLog("sfs.log");
}

// True once three quarters of the lifetime have passed, with the due moment included. For a token
// time of 1000 and a lifetime of 3600 the due time is 3700: 3699 gives false, 3700 gives true.
bool Main::tokenNeedsRefresh(std::int64_t now, std::int64_t tokenTime, std::int64_t lifetime) {
    // floor(0.75 × e) = 3q + floor(3r / 4) with e = 4q + r, 0 ≤ r < 4: no overflow and no rounding.
    std::int64_t q = lifetime / 4, r = lifetime % 4;
    // Division rounds toward zero, so a negative lifetime needs this step to keep r between 0 and
    // 3. For -5, q = -1 and r = -1 become -2 and 3, which gives -6 + 2 = -4, the floor of -3.75.
    if (r < 0) --q, r += 4;
    // The sum is 128 bits wide because a large token time plus a large lifetime may not fit in 64.
    const __int128 due = static_cast<__int128>(tokenTime) + 3 * static_cast<__int128>(q) + (3 * r) / 4;
    return now >= due;
}

// Passing null is allowed and turns the periodic refresh off, since apiRefreshTimerFunc() returns
// when there is no client.
void Main::setTokenRefreshClient(std::shared_ptr<TokenRefreshClient> client) {
    std::lock_guard lock(g_clientMutex);
    g_client = std::move(client);
}

void Main::apiRefreshTimerFunc() {
    std::shared_ptr<TokenRefreshClient> client;
    {
        std::lock_guard lock(g_clientMutex);
        // The copy keeps the client alive for this call even if it is replaced meanwhile. The lock
        // is released before the client is used, so a slow refresh does not block
        // setTokenRefreshClient().
        client = g_client;
    }
    // A missing, signed-out or offline client is skipped; the next tick checks again.
    if (!client || !client->get_loggedIn() || client->get_offline()) return;
    if (tokenNeedsRefresh(client->get_localTimestamp(), client->get_accessTokenTime(),
                          client->get_accessTokenExpiration())) {
        platform::trace("apiRefreshTimerFunc(): refreshing");
        client->refresh();
    }
}

void Main::startApiRefreshTimer() {
    // Further calls keep the running timer, so a repeated languages event does not add a second
    // one.
    if (apiRefreshTimer) return;
    apiRefreshTimer = std::make_unique<platform::Timer>(API_REFRESH_INTERVAL_MS, 0);
    // The timer belongs to this object, which is why the listener captures a plain pointer.
    apiRefreshTimer->addEventListener(platform::TimerEvent::TIMER, [this] { apiRefreshTimerFunc(); });
    apiRefreshTimer->start();
}
