/*
 * Composes a training session in two columns, an editor, PDF or print panel on the left and a
 * preview on the right, around one SessionModel. create makes the empty panel, setup attaches
 * planner and model and builds the columns, and activate then listens for popup actions, which
 * swap columns, save or start a PDF. Edits on the left enter the model at once but reach the
 * preview through a timer, after the drills have loaded; edits on the right go through the model
 * and back immediately. Leaving the stage detaches the column listeners and stops the delayed
 * work.
 */
#include "popups/sessionPlanner/CreateSession.h"

#include "api/API.h"
#include "common/ui/Shell.h"
#include "common/ui/components/fileList/FileListEvent.h"
#include "common/ui/components/fileList/FileListSelect.h"
#include "drill/Printer.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "managers/ScreenFactory.h"
#include "platform/TimerEvent.h"
#include "popups/alerts/OverwriteFileAlert.h"
#include "popups/sessionPlanner/CreatePDFPopup.h"
#include "popups/sessionPlanner/CreateSessionLeft.h"
#include "popups/sessionPlanner/CreateSessionPrintOptions.h"
#include "popups/sessionPlanner/CreateSessionRight.h"
#include "popups/sessionPlanner/CreateSessionSaveToPDF.h"
#include "popups/sessionPlanner/SavedSessions.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "popups/sessionPlanner/SessionPlanner.h"
#include "popups/sessionPlanner/SessionPlannerEvent.h"
#include "popups/sessionPlanner/SessionSavedPopup.h"
#include "popups/sessionPlanner/alerts/SessionBuilderAlert.h"
#include "utils/EventUtils.h"
#include "utils/SafePath.h"
#include "utils/Trace.h"
#include "documents/Validation.h"

namespace popups::sessionPlanner {

namespace fl = common::ui::components::fileList;
using language::LanguageManager;

namespace {

auto here(const char* operation) { return utils::here("CreateSession", operation); }

// Ignores null, which the cast in startPDF yields when the factory's result is not a Popup.
void show(const std::shared_ptr<Popup>& popup) {
    if (popup) managers::PopupManager::get_instance()->showPopup(popup);
}

} // namespace

std::shared_ptr<CreateSession> CreateSession::create(const std::optional<Stores>& stores, int width, int height,
                                                     std::optional<bool> allowChangeName) {
    std::shared_ptr<CreateSession> view(new CreateSession());
    view->build(stores, width, height, allowChangeName);
    return view;
}

std::shared_ptr<CreateSessionX> CreateSessionX::create(const std::optional<Stores>& stores, int width, int height,
                                                       std::optional<bool> allowChangeName) {
    std::shared_ptr<CreateSessionX> view(new CreateSessionX());
    view->build(stores, width, height, allowChangeName);
    return view;
}

void CreateSession::build(const std::optional<Stores>& stores, int width, int height,
                          std::optional<bool> allowChangeName) {
    // Without stores the file systems are left unset; saveSession and saveSessionFile therefore
    // test _sessionFileSystem before using it.
    if (stores) {
        _fileSystem = stores->drills;
        _sessionFileSystem = stores->sessions;
    }
    // An unset option counts as permission to change the name.
    _allowChangeName = allowChangeName.value_or(true);
    storeHorizontalAlignment("left");
    panelWidth = width;
    panelHeight = height;
    init(nullptr, width, height, 0, 1, 0, {}, {}, 0);
    set_verticalAlignment("top");
}

void CreateSession::setup(const std::shared_ptr<SessionPlanner>& planner, std::shared_ptr<SessionModel> model,
                          int mode) {
    // The planner is held weakly and locked at each use, so the view does not keep it alive and
    // has to cope with its absence.
    _sessionPlanner = planner;
    _sessionModel = std::move(model);
    // A mode outside these three builds no columns, yet the view still listens for its removal.
    if (mode == SessionBuilder) initializeSessionBuilder();
    else if (mode == SessionPDFBuilder) initializeSessionPDFBuilder();
    else if (mode == SessionPDFBuilderX) initializeSessionPDFBuilderX();
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &CreateSession::onRemovedFromStage));
}

void CreateSession::addColumn(const std::shared_ptr<platform::DisplayObject>& column) {
    // A column that is already a child is not added twice, but the layout is redone either way.
    if (!contains(column.get())) addItem(column, false);
    reorder();
}

void CreateSession::initializeSessionBuilder() {
    const int half = static_cast<int>(panelWidth * 0.5);
    const int height = static_cast<int>(panelHeight);
    const auto planner = _sessionPlanner.lock();
    const std::weak_ptr<CreateSession> weak = sharedAs<CreateSession>();
    // The widths add up to twice half: a panel of 800 gives 382 and 418. The callback holds the
    // view weakly, because the view owns the left column and a strong capture could keep both
    // alive.
    createSessionLeft = CreateSessionLeft::create(_fileSystem, planner, half - 18, height, _allowChangeName, [weak] {
        if (const auto self = weak.lock()) self->inited = true;
    });
    addColumn(createSessionLeft);
    createSessionRight = CreateSessionRight::create(half + 18, height);
    addColumn(createSessionRight);
    if (planner) planner->viewFooterVisible(this, true);
    // Both columns are filled before the listeners below are attached, so change events raised
    // during this filling are not taken for edits and written back.
    createSessionLeft->updateFromModel(_sessionModel);
    createSessionRight->updateFromModel(_sessionModel);
    auto& left = *createSessionLeft;
    left.addEventListener(SessionPlannerEvent::LEFT_UI_CHANGE,
                          platform::listener(this, &CreateSession::onCreateSessionLeftUIChange));
    left.addEventListener(SessionPlannerEvent::DRILLS_CHANGE,
                          platform::listener(this, &CreateSession::onCreateSessionLeftDrillChange));
    left.addEventListener(fl::FileListEvent::CHECKED,
                          platform::listener(this, &CreateSession::onCreateSessionLeftDrillChecked));
    left.addEventListener(fl::FileListEvent::UNCHECKED,
                          platform::listener(this, &CreateSession::onCreateSessionLeftDrillUnchecked));
    createSessionRight->addEventListener(platform::Event::CHANGE,
                                         platform::listener(this, &CreateSession::onCreateSessionRightChange));
    left.addEventListener(fl::FileListEvent::RELOAD, platform::listener(this, &CreateSession::onReload));
}

// Both PDF modes end here. The preview is narrower than in the editor: a panel of 800 gives 382
// and 408, which leaves 10 over.
void CreateSession::buildPDF() {
    const int half = static_cast<int>(panelWidth * 0.5);
    const int height = static_cast<int>(panelHeight);
    const auto planner = _sessionPlanner.lock();
    createSessionSaveToPDF = CreateSessionSaveToPDF::create(planner, half - 18, height,
                                                            CreateSessionSaveToPDF::DEFAULT_BACKGROUND, _sessionModel);
    addColumn(createSessionSaveToPDF);
    createSessionRight = CreateSessionRight::create(half + 8, height);
    addColumn(createSessionRight);
    if (planner) planner->viewFooterVisible(this, false);
    createSessionSaveToPDF->addEventListener(PopupEvent::ACTION,
                                             platform::listener(this, &CreateSession::onPopupButtonAction));
    const std::weak_ptr<CreateSession> weak = sharedAs<CreateSession>();
    // A fill still pending from an earlier build is dropped first. The preview is filled only
    // after PDF_FILL_MS, and the callback reads createSessionRight at that moment, so it fills the
    // current column and not one replaced in between.
    pdfFill_.cancel();
    pdfFill_ = platform::callLater(PDF_FILL_MS, [weak] {
        const auto self = weak.lock();
        if (self && !self->disposed_) self->createSessionRight->updateFromModel(self->_sessionModel);
    });
    createSessionRight->addEventListener(platform::Event::CHANGE,
                                         platform::listener(this, &CreateSession::onCreateSessionRightChange));
}

void CreateSession::initializeSessionPDFBuilder() {
    debugDrillVOModels("initializeSessionPDFBuilder");
    buildPDF();
}

// Differs from the plain PDF mode only in its trace label.
void CreateSession::initializeSessionPDFBuilderX() {
    debugDrillVOModels("initializeSessionPDFBuilderX");
    buildPDF();
}

// Unlike buildPDF, this fills the preview at once and leaves the planner's footer as it is.
void CreateSession::initializeSessionPrintOptions() {
    const int half = static_cast<int>(panelWidth * 0.5);
    const int height = static_cast<int>(panelHeight);
    createSessionPrintOptions = CreateSessionPrintOptions::create(
        half - 18, height, CreateSessionPrintOptions::DEFAULT_BACKGROUND, _sessionModel);
    addColumn(createSessionPrintOptions);
    createSessionRight = CreateSessionRight::create(half + 8, height);
    addColumn(createSessionRight);
    createSessionPrintOptions->addEventListener(PopupEvent::ACTION,
                                                platform::listener(this, &CreateSession::onPopupButtonAction));
    // Filled before the CHANGE listener is attached, for the same reason as in the editor.
    createSessionRight->updateFromModel(_sessionModel);
    createSessionRight->addEventListener(platform::Event::CHANGE,
                                         platform::listener(this, &CreateSession::onCreateSessionRightChange));
}

void CreateSession::empty() {
    // Clears only the layout. The column fields keep their objects until an initialize method
    // assigns new ones.
    removeAllItems();
    actualHeight = 0;
}

void CreateSession::activate() {
    const auto planner = _sessionPlanner.lock();
    // Needs the planner from setup; before that, or after dispose, the call does nothing.
    if (!planner || disposed_) return;
    active_ = true;
    planner->addEventListener(PopupEvent::ACTION, platform::listener(this, &CreateSession::onPopupButtonAction));
    // The planner may have no saved-sessions list at this point; then only its own actions are
    // heard.
    if (planner->savedSessions)
        planner->savedSessions->addEventListener(PopupEvent::ACTION,
                                                 platform::listener(this, &CreateSession::onPopupButtonAction));
}

void CreateSession::deactivate() {
    // Cleared before the planner is looked up, so the view counts as inactive even if the planner
    // is already gone.
    active_ = false;
    const auto planner = _sessionPlanner.lock();
    if (!planner) return;
    planner->removeEventListener(PopupEvent::ACTION, platform::listener(this, &CreateSession::onPopupButtonAction));
    if (planner->savedSessions)
        planner->savedSessions->removeEventListener(PopupEvent::ACTION,
                                                    platform::listener(this, &CreateSession::onPopupButtonAction));
}

void CreateSession::stopTimers() {
    // Walks over pointers to the members, so that reset empties the fields themselves and not
    // copies.
    for (auto* field : {&m_uncheckedTimer, &m_changeTimer, &m_reloadTimer}) {
        if (*field) (*field)->stop();
        field->reset();
    }
    pdfFill_.cancel();
    editFill_.cancel();
}

void CreateSession::dispose() {
    if (disposed_) return;
    // Set before the clean-up, which makes a second call harmless and lets callbacks that still
    // arrive see that the view is finished.
    disposed_ = true;
    deactivate();
    stopTimers();
}

void CreateSession::onRemovedFromStage(platform::Event& event) {
    // Swapping columns takes children off the stage while the view lives on. Only the removal of
    // the view itself may dispose it, so events with another target are ignored.
    if (event.target() != this) return;
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        platform::listener(this, &CreateSession::onRemovedFromStage).id());
    // Which columns exist depends on the modes used so far, hence a check for each. The removals
    // mirror the registrations in the initialize methods and must be kept in step with them.
    if (createSessionLeft) {
        auto& left = *createSessionLeft;
        left.removeEventListener(SessionPlannerEvent::LEFT_UI_CHANGE,
                                 platform::listener(this, &CreateSession::onCreateSessionLeftUIChange));
        left.removeEventListener(SessionPlannerEvent::DRILLS_CHANGE,
                                 platform::listener(this, &CreateSession::onCreateSessionLeftDrillChange));
        left.removeEventListener(fl::FileListEvent::CHECKED,
                                 platform::listener(this, &CreateSession::onCreateSessionLeftDrillChecked));
        left.removeEventListener(fl::FileListEvent::UNCHECKED,
                                 platform::listener(this, &CreateSession::onCreateSessionLeftDrillUnchecked));
        left.removeEventListener(fl::FileListEvent::RELOAD, platform::listener(this, &CreateSession::onReload));
    }
    if (createSessionRight)
        createSessionRight->removeEventListener(platform::Event::CHANGE,
                                                platform::listener(this, &CreateSession::onCreateSessionRightChange));
    if (createSessionSaveToPDF)
        createSessionSaveToPDF->removeEventListener(PopupEvent::ACTION,
                                                    platform::listener(this, &CreateSession::onPopupButtonAction));
    if (createSessionPrintOptions)
        createSessionPrintOptions->removeEventListener(PopupEvent::ACTION,
                                                       platform::listener(this, &CreateSession::onPopupButtonAction));
    dispose();
}

// ---- quiet periods

void CreateSession::restart(std::shared_ptr<platform::Timer>& field, double delayMs, Tick tick) {
    // Starts the quiet period afresh: the previous timer is stopped and replaced, so a burst of
    // edits leads to one update, a full delay after the last of them.
    if (field) field->stop();
    field = std::make_shared<platform::Timer>(delayMs, REFRESH_TICKS);
    // The view owns the timer and the timer owns this listener, so a strong pointer to the view
    // would close a cycle. The timer is captured raw for the same reason, and serves onTick to
    // tell which field it belongs to.
    const std::weak_ptr<CreateSession> weak = sharedAs<CreateSession>();
    auto* timer = field.get();
    field->addEventListener(platform::TimerEvent::TIMER, [weak, timer, tick](platform::Event&) {
        if (const auto self = weak.lock()) self->onTick(timer, tick);
    });
    field->start();
}

void CreateSession::onTick(platform::Timer* timer, Tick tick) {
    if (disposed_) return;
    // Ends the timer that ticked and empties the field holding it. It is stopped first, because
    // the reset may release it. A field that already holds a newer timer does not match and is
    // left alone.
    auto clear = [this, timer] {
        timer->stop();
        for (auto* field : {&m_uncheckedTimer, &m_changeTimer, &m_reloadTimer})
            if (field->get() == timer) field->reset();
    };
    if (tick == Tick::Refresh) {
        // Returning without clear leaves the timer running, so the next tick asks again until the
        // drills are loaded or the ticks run out.
        if (!_sessionModel->allDrillVOLoaded()) return;
        clear();
        createSessionRight->updateFromModel(_sessionModel);
        return;
    }
    // A reload does not wait for the drills. Change events are off while the left column is
    // rebuilt, so that the rebuild is not handled as an edit.
    clear();
    createSessionLeft->disableChangeEvents();
    createSessionLeft->reload(_sessionModel);
    createSessionLeft->enableChangeEvents();
}

void CreateSession::onCreateSessionLeftUIChange(platform::Event&) {
    utils::trace(here("onCreateSessionLeftUIChange"), "left-ui-change");
    // The pending refresh is stopped before the model is written; restart then begins a new full
    // delay.
    if (m_changeTimer) m_changeTimer->stop();
    createSessionLeft->saveToModelFromUI(_sessionModel);
    restart(m_changeTimer, REFRESH_MS, Tick::Refresh);
}

void CreateSession::onCreateSessionLeftDrillChange(platform::Event&) {
    utils::trace(here("onCreateSessionLeftDrillChange"), "drills-change");
    if (m_changeTimer) m_changeTimer->stop();
    // Takes over the drills only, where the handler above takes the other fields. Both share
    // m_changeTimer, so mixed edits still end in a single refresh.
    createSessionLeft->saveToModelFromDrills(_sessionModel);
    restart(m_changeTimer, REFRESH_MS, Tick::Refresh);
}

void CreateSession::onCreateSessionLeftDrillUnchecked(platform::Event& event) {
    utils::trace(here("onCreateSessionLeftDrillUnchecked"), "UNCHECKED");
    if (m_uncheckedTimer) m_uncheckedTimer->stop();
    const auto* e = dynamic_cast<fl::FileListEvent*>(&event);
    // Stays unset when the event carries no item. Otherwise it tells the left column which file
    // was unchecked.
    std::optional<std::string> path;
    if (e && e->itemData) path = e->itemData->filePath;
    createSessionLeft->saveToModelFromDrills(_sessionModel, path);
    // Has its own timer, so a drill or field change does not cancel this refresh, nor the other
    // way round.
    restart(m_uncheckedTimer, REFRESH_MS, Tick::Refresh);
}

void CreateSession::onCreateSessionLeftDrillChecked(platform::Event&) {
    // Checking a drill is only traced; unlike unchecking, it writes nothing to the model here.
    utils::trace(here("onCreateSessionLeftDrillChecked"), "CHECKED");
}

void CreateSession::onReload(platform::Event&) {
    utils::trace(here("onReload"), "RELOAD");
    // Repeated requests within RELOAD_MS collapse into one reload of the left column.
    restart(m_reloadTimer, RELOAD_MS, Tick::Retick);
}

void CreateSession::onCreateSessionRightChange(platform::Event&) {
    utils::trace(here("onCreateSessionRightChange"), ": layout from the preview: ", createSessionRight->rightPopup->get_activeTab());
    // The choice made in the preview is stored, then the preview is redrawn from the model. With
    // change events left on, the redraw could raise CHANGE and enter this handler again.
    createSessionRight->saveToModel(_sessionModel);
    createSessionRight->disableChangeEvents();
    createSessionRight->updateFromModel(_sessionModel);
    createSessionRight->enableChangeEvents();
}

void CreateSession::debugDrillVOModels(const std::string& label) const {
    if (!_sessionModel) return;
    std::string paths;
    // A null drill is listed as "null", so gaps in the model show up in the trace.
    for (const auto& drill : _sessionModel->drillVOModels) paths += (drill ? drill->path : "null") + ", ";
    utils::trace(here("debugDrillVOModels"), label, ": ", paths);
}

// ---- actions

void CreateSession::onPopupButtonAction(PopupEvent& event) {
    utils::trace(here("onPopupButtonAction"), ": ", event.action);
    // deactivate does not detach the listener that saveSessionFile puts on its popup, so an action
    // can still arrive after dispose.
    if (disposed_) return;
    const auto planner = _sessionPlanner.lock();
    if (!planner) return;
    const auto& action = event.action;
    // The event's target is the popup that raised it, kept so it can be closed later. Without a
    // file saved by this view there is nothing to open.
    if (action == SessionSavedPopup::openSession()) {
        std::shared_ptr<Popup> saved;
        if (auto* target = event.target()) saved = target->sharedAs<Popup>();
        if (!savedSessionFile) return;
        const std::weak_ptr<Popup> weakSaved = saved;
        const std::weak_ptr<SessionPlanner> weakPlanner = planner;
        // The popups are closed only once loading calls back, with the new session shown in
        // between. They are held weakly because either may be gone by then.
        SavedSessions::loadSessionAndGotoX("", SessionModel::get_instance(), [weakSaved, weakPlanner] {
            auto* manager = managers::PopupManager::get_instance();
            if (const auto p = weakSaved.lock()) manager->closePopup(p);
            SavedSessions::showSession(SessionModel::get_instance());
            if (const auto p = weakPlanner.lock()) manager->closePopup(p);
        }, *savedSessionFile);
    } else if (action == "save") {
        if (saveSession()) return;
    } else if (action == SavedSessions::sessionLoaded()) {
        // The columns are rebuilt around the loaded session, and the preview is filled once more
        // after PDF_FILL_MS. Cancelling first means two quick loads leave one late fill.
        planner->set_activeTab("edit");
        empty();
        initializeSessionBuilder();
        createSessionLeft->updateFromModel(_sessionModel);
        const std::weak_ptr<CreateSession> weak = sharedAs<CreateSession>();
        editFill_.cancel();
        editFill_ = platform::callLater(PDF_FILL_MS, [weak] {
            const auto self = weak.lock();
            if (self && !self->disposed_) self->createSessionRight->updateFromModel(self->_sessionModel);
        });
    } else if (action == SessionSavedPopup::gotoSavedSessions()) {
        planner->set_activeTab("sessions");
        // The list is fetched after the tab switch and may be null; when present it is reloaded so
        // that it includes the file just saved.
        if (const auto saved = planner->getSavedSessions()) saved->reload();
    } else if (action == SessionSavedPopup::saveToPDF()) {
        // The tab of this view: the edit view builds its panel in tab "edit".
        planner->set_activeTab(planner->editSession.get() == this ? "edit" : "create");
        empty();
        initializeSessionPDFBuilder();
    } else if (action == SavedSessions::saveToPDF()) {
        // Chosen from the saved sessions, the PDF gets a planner of its own: this one closes and
        // the same model is passed on. The branch above instead swaps the columns in place.
        planner->set_activeTab("edit");
        empty();
        managers::PopupManager::get_instance()->closePopup(planner);
        SessionPlannerX::open(_sessionModel, nullptr);
    } else if (action == SavedSessions::printPDF()) {
        planner->set_activeTab("edit");
        empty();
        initializeSessionPrintOptions();
    } else if (action == CreateSessionPrintOptions::cancelAction()) {
        // Cancelling the print options returns to the editor, whereas cancelling the PDF panel
        // closes the whole planner.
        empty();
        initializeSessionBuilder();
    } else if (action == CreateSessionSaveToPDF::cancelAction()) {
        managers::PopupManager::get_instance()->closePopup(planner);
    } else if (action == CreateSessionSaveToPDF::saveAction()) {
        startPDF();
    }
}

void CreateSession::startPDF() {
    // The export needs both a login and a connection. Otherwise the alert is shown and no request
    // starts.
    if (!api::API::get_loggedIn() || api::API::get_offline()) {
        show(std::dynamic_pointer_cast<Popup>(
            managers::ScreenFactory::make(managers::ScreenFactory::EXPORT_PDF_NOT_ONLINE_ALERT)));
        return;
    }
    // The preview's settings must be in the model first, because creating the popup below starts
    // the request with it.
    if (createSessionRight) createSessionRight->saveToModel(_sessionModel);
    const auto popup = CreatePDFPopup::create(LanguageManager::t("Creating PDF"), LanguageManager::t("Please wait..."),
                                              _sessionModel);
    show(popup);
    // Cancelling the wait dialog brings the editor back in place of the PDF columns. The view is
    // held weakly, as the dialog may outlive it.
    const std::weak_ptr<CreateSession> weak = sharedAs<CreateSession>();
    utils::EventUtils::addManagedDisplayObjectEventListener(*popup, PopupEvent::ACTION, [weak](platform::Event& e) {
        const auto* event = dynamic_cast<PopupEvent*>(&e);
        const auto self = weak.lock();
        if (event && self && !self->disposed_ && event->action == CreatePDFPopup::cancelAction())
            self->createToPDFCancel();
    });
}

void CreateSession::createToPDFCancel() {
    empty();
    initializeSessionBuilder();
}

bool CreateSession::acceptableFileName(const std::string& name) {
    // A name has to pass all three checks. The last one tests the final file: "Monday" is joined
    // to "/Sessions" as "Monday.ses", and a name without a valid result is refused.
    if (!fl::FileListSelect::isAcceptableName(name)) return false;
    if (name.find_first_of(utils::Validation::denyFileSymbols) != std::string::npos) return false;
    return utils::SafePath::join("/Sessions", name + ".ses").has_value();
}

bool CreateSession::saveSession() {
    const auto planner = _sessionPlanner.lock();
    if (!planner) return false;
    // Both columns are read into the model before the checks, so these judge what is on the
    // screen.
    if (createSessionLeft) createSessionLeft->saveToModelFromUI(_sessionModel);
    if (createSessionRight) createSessionRight->saveToModel(_sessionModel);
    if (_sessionModel->name.empty()) {
        show(alerts::SessionNameAlert::create());
        return false;
    }
    // A session without drills is not saved, even if it has a name.
    if (_sessionModel->drillVOModels.empty()) {
        show(alerts::DrillFileAlert::create());
        return false;
    }
    std::string fileName;
    // On the edit tab the opened file is the destination, whatever the name now says: a session
    // opened from "A.ses" and renamed "B" is still written to "A.ses".
    if (planner->get_activeTab() == "edit") {
        const auto editPath = planner->savedSessions ? planner->savedSessions->get_editPath() : std::nullopt;
        if (!editPath) {
            utils::trace(here("saveSession"), ": no session opened for editing");
            show(alerts::SessionBuilderAlert::create(alerts::SessionBuilderAlert::NOT_OPENED));
            return false;
        }
        fileName = *editPath;
    } else {
        // Only here does the typed name become a file name, so only here is it checked as one.
        if (!acceptableFileName(_sessionModel->name)) {
            utils::trace(here("saveSession"), ": refused name: ", _sessionModel->name);
            show(alerts::SessionNameAlert::create());
            return false;
        }
        fileName = _sessionModel->name + ".ses";
    }
    // This also applies to editing, so saving back to an existing opened file asks first.
    if (_sessionFileSystem && _sessionFileSystem->doesFileExist(fileName)) {
        const auto alert = popups::alerts::OverwriteFileAlert::create(LanguageManager::t("Save Session File", "9979"),
                                                                      fileName);
        show(alert);
        const std::weak_ptr<CreateSession> weak = sharedAs<CreateSession>();
        // The file name is captured by value, so a yes applies to the file that was asked about.
        // The session's content is taken from the model only when the answer comes.
        utils::EventUtils::addManagedDisplayObjectEventListener(
            *alert, PopupEvent::ACTION, [weak, fileName](platform::Event& e) {
                const auto* event = dynamic_cast<PopupEvent*>(&e);
                const auto self = weak.lock();
                if (event && self && !self->disposed_ && event->action == popups::alerts::OverwriteFileAlert::yesAction())
                    self->saveSessionFile(fileName);
            });
    } else {
        saveSessionFile(fileName);
    }
    // True means the checks passed, not that a file exists: the overwrite question may still be
    // open, or the write may have failed with its own alert.
    return true;
}

void CreateSession::saveSessionFile(const std::string& fileName) {
    utils::trace(here("saveSessionFile"), ": ", fileName);
    // Prints the first node below the serialized document, not the document itself.
    const std::string text = drill::Printer::print(_sessionModel->serialize().first_child());
    // A missing file system counts as a failed write and leads to the same alert.
    const bool written = _sessionFileSystem && _sessionFileSystem->saveXML(fileName, text);
    if (!written) {
        // The planner stays with the composed session, so the coach can try again.
        utils::trace(here("saveSessionFile"), ": not written: ", fileName);
        show(alerts::SessionBuilderAlert::create(alerts::SessionBuilderAlert::NOT_SAVED));
        return;
    }
    // Set only after a successful write, since the open action loads this file. A failed save
    // leaves the earlier value in place.
    savedSessionFile = fileName;
    const auto popup = SessionSavedPopup::create(LanguageManager::t("Session Builder", "9977"),
                                                 LanguageManager::t("Session Saved", "9984"));
    show(popup);
    // activate covers the planner and its list but not this popup, so its open, list and PDF
    // actions need a listener of their own.
    popup->addEventListener(PopupEvent::ACTION, platform::listener(this, &CreateSession::onPopupButtonAction));
}

} // namespace popups::sessionPlanner
