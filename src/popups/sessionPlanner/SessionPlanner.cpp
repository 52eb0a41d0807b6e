/*
 * Opens the session planner popup and builds its views step by step over successive frames. The
 * open functions wait for the stores behind a loading view, and the function that hides that view
 * travels through create and build as the ready callback. A frame listener then drives initLoop,
 * which makes the views, hands them their session models and finally calls ready; running out of
 * time also calls ready, then closes the popup and shows an alert. SessionPlannerX is the one-tab
 * variant: it fills its view inside createUI and does without the step loop. Both share build,
 * putContent and callReady.
 */
#include "popups/sessionPlanner/SessionPlanner.h"

#include "common/ui/Shell.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "popups/sessionPlanner/CreateSession.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"
#include "popups/sessionPlanner/SavedSessions.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "popups/sessionPlanner/alerts/SessionBuilderAlert.h"
#include "sync/FileSystem.h"
#include "cloudclient/RemoteFileSystem.h"
#include "utils/Trace.h"

#include <algorithm>

namespace popups::sessionPlanner {

using language::LanguageManager;

namespace {

auto here(const char* operation) { return utils::here("SessionPlanner", operation); }

constexpr const char* kStarting = "Starting Session Planner";

void show(const std::shared_ptr<Popup>& popup) {
    if (popup) managers::PopupManager::get_instance()->showPopup(popup);
}

// Waits for both stores behind the loading view, then makes the planner with the mask's hide function.
void openBehindLoadView(std::function<void(const SessionPlanner::Stores&, std::function<void()>)> make) {
    // The loader is a replaceable function and may be unset; the request to open then ends here
    // with a trace.
    if (!common::ui::Shell::load) {
        utils::trace(here("open"), ": no loading view");
        return;
    }
    common::ui::Shell::load(
        [](common::ui::Shell::LoadDone done) {
            utils::PreloadFileSystem::get_instance().fileSystemsWait(
                [done](utils::PreloadFileSystem::FileSystems stores) { done(std::any(stores)); });
        },
        [make](std::any result, std::function<void()> hide) {
            // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a
            // wrong result type and a missing store end in the same branch.
            const auto* stores = std::any_cast<SessionPlanner::Stores>(&result);
            if (!stores || !stores->drills || !stores->sessions) {
                utils::trace(here("open"), ": stores not available");
                // No planner exists to call hide later, so the loading view has to be lifted here.
                hide();
                return;
            }
            // From here on the planner being made is responsible for calling hide, which it does
            // through callReady.
            make(*stores, std::move(hide));
        },
        LanguageManager::t(kStarting), false);
}

} // namespace

std::shared_ptr<SessionPlannerHorizontalTabButton> SessionPlannerHorizontalTabButton::create(
    const std::string& id, const std::string& title, const std::optional<std::string>& icon,
    const std::shared_ptr<Popup>& popup) {
    std::shared_ptr<SessionPlannerHorizontalTabButton> button(new SessionPlannerHorizontalTabButton());
    button->init(id, title, icon, popup);
    return button;
}

// Measures the label of the active state, so init must have made it first. A short caption falls
// back to MIN_TAB_WIDTH; a longer one widens the tab by its text plus the margin.
double SessionPlannerHorizontalTabButton::getTabWidth() const {
    return std::max(MIN_TAB_WIDTH, _activeLabel->width() + CAPTION_MARGIN);
}

std::shared_ptr<SessionPlanner> SessionPlanner::create(const Stores& stores, std::function<void()> ready,
                                                       std::shared_ptr<SessionModel> model) {
    // build takes weak references to the planner through sharedAs, so a shared_ptr must own the
    // object before build runs.
    std::shared_ptr<SessionPlanner> planner(new SessionPlanner());
    planner->build(stores, std::move(ready), std::move(model));
    return planner;
}

void SessionPlanner::open() {
    openBehindLoadView([](const Stores& stores, std::function<void()> hide) {
        show(SessionPlanner::create(stores, std::move(hide), nullptr));
    });
}

// The stores, model and ready callback are stored before createUI, because SessionPlannerX uses
// the model and calls ready from there. A null model is replaced by a new session.
void SessionPlanner::build(const Stores& stores, std::function<void()> ready, std::shared_ptr<SessionModel> model) {
    initStep = InitStep::START;
    footerVisible = true;
    PopupOptions options;
    options.closable = true;
    options.showFooter = true;
    options.tabs = getTabs();
    options.showHeader = true;
    options.hasNotification = true;
    init(WIDTH, HEIGHT, options);
    _fileSystems = stores;
    sessionModel = model ? std::move(model) : SessionModel::create();
    _ready = std::move(ready);
    // The time limit in initLoop counts from here, so frames spent waiting for the stage use it up
    // too.
    startedMs_ = platform::Clock::msSinceStart();
    createSoftFocusManager();
    createUI();
    // The listener holds a weak reference, so it does not keep a closed planner alive.
    const std::weak_ptr<SessionPlanner> weak = sharedAs<SessionPlanner>();
    drawListener_ = addEventListener(platform::Event::ENTER_FRAME, [weak](platform::Event&) {
        if (const auto self = weak.lock()) self->onDraw();
    });
}

// The tab ids are keys shared with putContent, setFooterVisible and changeActiveTabHandler.
// Renaming one here alone would leave its view out of the popup without an error, since putContent
// ignores an unknown id.
std::vector<PopupTabDescriptor> SessionPlanner::getTabs() const {
    const auto t = [](const char* text, const char* key) { return LanguageManager::t(text, key); };
    const std::vector<PopupButtonDescriptor> setA{
        {.title = t("Cancel", "73"), .action = "cancel", .semantic = "outline"},
        {.title = t("Save", "25"), .action = "save"}};
    const std::vector<PopupButtonDescriptor> setB{
        {.title = t("New Folder", "172"), .action = "new_folder", .semantic = "outline", .width = 175, .left = true},
        {.title = LanguageManager::t("Open File Location"), .action = "open_file_location", .semantic = "outline",
         .width = 175, .left = true},
        {.title = t("Save to PDF", "28"), .action = "save_to_pdf", .semantic = "outline"},
        {.title = t("Edit", "175"), .action = "edit", .semantic = "outline"},
        {.title = t("Cancel", "73"), .action = "cancel", .semantic = "outline"},
        {.title = t("Open", "24"), .action = "open"}};
    return {{.id = "create", .title = t("Create New Session", "164"), .buttons = setA},
            {.id = "edit", .title = t("Edit Session", "10209"), .disabled = true, .buttons = setA},
            {.id = "sessions", .title = t("My Saved Sessions", "165"), .buttons = setB}};
}

Popup::TabButtonFactory SessionPlanner::getPopupTabButtonClass() const {
    return [](const std::string& id, const std::string& title, const std::optional<std::string>& icon,
              const std::shared_ptr<Popup>& popup) -> std::shared_ptr<PopupTabButton> {
        return SessionPlannerHorizontalTabButton::create(id, title, icon, popup);
    };
}

// A footer shows just for the active tab. The sessions tab then shows it regardless of the flags,
// while create and edit follow the flag of their own view, or the shared footerVisible until that
// view exists. With create active and createFooterVisible false, for example, no footer is shown
// until the user changes tab.
void SessionPlanner::setFooterVisible(const TabEntry& entry, const std::string& tabId, const std::string& activeId) {
    if (!entry.footer) return;
    bool shown = footerVisible;
    if (tabId == "create" && createSession) shown = createFooterVisible;
    else if (tabId == "edit" && editSession) shown = editFooterVisible;
    entry.footer->setVisible(tabId == activeId && (activeId == "sessions" || shown));
}

// The view is recognised by its address; one that is neither stored view changes just the shared
// default. If edit hides its footer while create is active, the choice is kept in
// editFooterVisible and the footer on screen stays as it is.
void SessionPlanner::viewFooterVisible(const CreateSession* view, bool visible) {
    footerVisible = visible;
    const char* tabId = nullptr;
    if (view && view == createSession.get()) {
        createFooterVisible = visible;
        tabId = "create";
    } else if (view && view == editSession.get()) {
        editFooterVisible = visible;
        tabId = "edit";
    }
    if (!tabId || get_activeTab() != tabId) return;
    const auto entry = get_tabs().find(tabId);
    if (entry != get_tabs().end()) setFooterVisible(entry->second, tabId, tabId);
}

void SessionPlanner::createUI() {
    footerVisible = true;
    const std::weak_ptr<SessionPlanner> weak = sharedAs<SessionPlanner>();
    // Tells dispose whether the init listener is still attached; COMPLETE and giveUp clear it when
    // they remove the listener themselves.
    initListening_ = true;
    initListener_ = addEventListener(platform::Event::ENTER_FRAME, [weak](platform::Event&) {
        if (const auto self = weak.lock()) self->initLoop();
    });
}

// Needs the tab to exist already; for an unknown id the view is dropped silently.
void SessionPlanner::putContent(const std::string& tabId, const std::shared_ptr<platform::DisplayObject>& view) {
    const auto entry = get_tabs().find(tabId);
    if (entry == get_tabs().end()) return;
    const auto& box = entry->second.box;
    if (box->get_horizontalAlignment() != "left") box->set_horizontalAlignment("left");
    if (box->get_verticalAlignment() != "top") box->set_verticalAlignment("top");
    box->set_content(view);
}

// Runs once a frame and handles at most one step, so the work is spread out and the popup can draw
// in between. A step that returns without calling next is tried again on the following frame.
void SessionPlanner::initLoop() {
    if (disposed_) return;
    // Checked ahead of the switch so that the waiting steps cannot hold the planner forever. The
    // comparison relies on COMPLETE standing after all the building steps in the enum.
    if (initStep < InitStep::COMPLETE && platform::Clock::msSinceStart() - startedMs_ >= INIT_LIMIT_MS) {
        giveUp();
        return;
    }
    const int width = static_cast<int>(get_contentWidth());
    const int height = static_cast<int>(get_contentHeight());
    const auto self = sharedAs<SessionPlanner>();
    switch (initStep) {
    case InitStep::START:
        next(initStep);
        return;
    case InitStep::CREATE_SESSION_UI:
        // The views are made once the popup is on the stage; until then this step repeats.
        if (!stage()) return;
        utils::trace(here("initLoop"), ": SessionPlanner: 1: ");
        // The last argument tells the two views apart: true for the new session, false for the one
        // being edited.
        createSession = CreateSession::create(_fileSystems, width, height, true);
        putContent("create", createSession);
        editSession = CreateSession::create(_fileSystems, width, height, false);
        putContent("edit", editSession);
        next(initStep);
        return;
    case InitStep::SAVED_SESSION_UI: {
        utils::trace(here("initLoop"), ": SessionPlanner: 2: ");
        // The list may call back at once: the step moves on from here first.
        next(initStep);
        const std::weak_ptr<SessionPlanner> weak = self;
        savedSessions = SavedSessions::create("test", _fileSystems.sessions, [weak](auto&&...) {
            const auto planner = weak.lock();
            // The step check lets the callback advance the loop once: a repeated or late call
            // finds another step and does nothing. If the list calls back from within create,
            // savedSessions is still unset, but the setup that needs it waits for a later frame.
            if (planner && planner->initStep == InitStep::WAIT_CREATE_SAVED_SESSION_UI) next(planner->initStep);
        }, static_cast<unsigned>(width), static_cast<unsigned>(height));
        putContent("sessions", savedSessions);
        utils::trace(here("initLoop"), "Session created");
        return;
    }
    case InitStep::WAIT_CREATE_SAVED_SESSION_UI:
        return;
    case InitStep::CREATE_SESSION_SETUP:
        utils::trace(here("initLoop"), ": SessionPlanner: 3: ");
        // The create view gets a session of its own, while the edit view and the saved list share
        // sessionModel. A model passed to create therefore appears under edit, not under create.
        createSession->setup(self, SessionModel::create());
        editSession->setup(self, sessionModel);
        next(initStep);
        return;
    case InitStep::SAVED_SESSION_SETUP:
        utils::trace(here("initLoop"), ": SessionPlanner: 4: ");
        savedSessions->setup(self, sessionModel);
        next(initStep);
        return;
    case InitStep::CREATE_SESSION_UI_WAIT:
        // Waits for the create view alone, the one activated next; the edit view is not checked.
        if (createSession->inited) next(initStep);
        return;
    case InitStep::COMPLETE: {
        const std::weak_ptr<SessionPlanner> weak = self;
        // Attached at the end so that a tab change during start-up does not activate a view that
        // is still being set up. The first activation below is made directly, as no tab change
        // announces it.
        addActiveTabChangeListener([weak](const std::string& tabId) {
            if (const auto planner = weak.lock()) planner->changeActiveTabHandler(tabId);
        });
        createSession->activate();
        // The listener has to go before the step moves past COMPLETE, because another pass would
        // reach the default case and throw.
        removeEventListener(platform::Event::ENTER_FRAME, initListener_);
        initListening_ = false;
        next(initStep);
        callReady();
        return;
    }
    default:
        throw platform::Error(INIT_ERROR);
    }
}

// Can be reached from COMPLETE, giveUp and SessionPlannerX::createUI, yet runs the callback at
// most once. The flag is set before the call, so a callback that leads back here does nothing.
void SessionPlanner::callReady() {
    if (readyCalled_) return;
    readyCalled_ = true;
    if (_ready) _ready();
}

void SessionPlanner::giveUp() {
    utils::trace(here("initLoop"), ": gave up at step ", static_cast<int>(initStep));
    removeEventListener(platform::Event::ENTER_FRAME, initListener_);
    initListening_ = false;
    // Lifts the loading view before the alert appears. The local shared_ptr then keeps the planner
    // alive while the popup manager closes it.
    callReady();
    const auto self = sharedAs<SessionPlanner>();
    managers::PopupManager::get_instance()->closePopup(self);
    show(alerts::SessionBuilderAlert::create(INIT_GAVE_UP));
}

void SessionPlanner::changeActiveTabHandler(const std::string& tabId) {
    if (tabId == "create") {
        if (editSession) editSession->deactivate();
        if (createSession) createSession->activate();
    } else if (tabId == "edit" || tabId == "sessions") {
        if (createSession) createSession->deactivate();
        if (editSession) editSession->activate();
    }
}

void SessionPlanner::onDraw() {
    // Polled each frame: the spinner shows during a file sync or while at least one remote request
    // is running.
    if (const auto& spinner = get_cloudSpinner())
        spinner->setVisible(utils::FileSystem::isSyncing() || utils::RemoteFileSystem::activeRequestsCount.load() > 0);
}

void SessionPlanner::dispose() {
    if (disposed_) return;
    // Set first, so a second dispose returns at once and an initLoop call still due in this frame
    // does no work.
    disposed_ = true;
    removeEventListener(platform::Event::ENTER_FRAME, drawListener_);
    if (initListening_) removeEventListener(platform::Event::ENTER_FRAME, initListener_);
    Popup::dispose();
    // The picture cache is a shared instance, so this empties it for its other users as well. It
    // comes after the popup's own disposal.
    if (const auto cache = DrillPitchImageCache::get_instance()) cache->removeAll();
}

// ---- one tab

std::shared_ptr<SessionPlannerX> SessionPlannerX::create(const Stores& stores, std::function<void()> ready,
                                                         std::shared_ptr<SessionModel> model) {
    std::shared_ptr<SessionPlannerX> planner(new SessionPlannerX());
    planner->build(stores, std::move(ready), std::move(model));
    return planner;
}

// With a hide function the planner is built at once with empty stores and returned. Without one it
// is made after the stores arrive, so the caller gets null and must not expect a planner back.
std::shared_ptr<SessionPlannerX> SessionPlannerX::open(std::shared_ptr<SessionModel> model,
                                                       std::function<void()> hide) {
    if (hide) {
        // createUI calls ready during create, so hide has already run when the popup is shown; it
        // must not depend on the planner being visible.
        auto planner = SessionPlannerX::create({}, std::move(hide), std::move(model));
        show(planner);
        return planner;
    }
    openBehindLoadView([model](const Stores& stores, std::function<void()> done) {
        show(SessionPlannerX::create(stores, std::move(done), model));
    });
    return nullptr;
}

std::vector<PopupTabDescriptor> SessionPlannerX::getTabs() const {
    // Keeps the id create, under which createUI places its view.
    return {{.id = "create", .title = LanguageManager::t("Save to PDF", "28")}};
}

void SessionPlannerX::createUI() {
    // Takes the full popup width and the height less 40, so a height of 700 would give the view
    // 660. It is made without stores.
    createSession = CreateSessionX::create(std::nullopt, static_cast<int>(width()), static_cast<int>(height()) - 40,
                                           true);
    putContent("create", createSession);
    // Setup finishes before callReady, so the view has its model when the loading view is lifted.
    createSession->setup(sharedAs<SessionPlanner>(), sessionModel, CreateSession::SessionPDFBuilderX);
    callReady();
}

} // namespace popups::sessionPlanner
