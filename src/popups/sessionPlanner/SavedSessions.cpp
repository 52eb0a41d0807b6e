/*
 * Turns button actions from the planner and from the tab itself into work on the selected session
 * file. Actions enter through onPopupButtonAction; open, edit and PDF pass through
 * loadSessionAndGoto, which checks the selection and starts SessionLoader with a continuation that
 * runs once the session is read. Opening loads into the shared SessionModel instance, while edit
 * and PDF load into the model given to setup. setup must follow create, since it binds the
 * planner, the model and the listeners. Continuations and tab-change callbacks hold their targets
 * weakly, because either may be gone when they run.
 */
#include "popups/sessionPlanner/SavedSessions.h"

#include "common/ui/components/RoundedButton.h"
#include "common/ui/components/fileList/FileListOperations.h"
#include "common/ui/components/fileList/FileListSelect.h"
#include "constants/KeyboardCodes.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/Listener.h"
#include "popups/fileDialog/FileDialogOperations.h"
#include "popups/sessionPlanner/SessionLoader.h"
#include "popups/sessionPlanner/alerts/PleaseSelectSessionFile.h"
#include "store/Store.h"
#include "utils/Trace.h"
#include "utils/UUID.h"

namespace popups::sessionPlanner {

namespace fl = common::ui::components::fileList;
using language::LanguageManager;

namespace {

constexpr const char* kSessionExtension = ".ses";

// Held in a function-local static, so it is made on first use; it stays empty until
// setSessionShower installs a function.
SavedSessions::SessionShower& shower() {
    static SavedSessions::SessionShower value;
    return value;
}

// The uuid in front keeps these ids apart from plain action names such as "edit". Each caller
// keeps the result in a static, so repeated calls return the same id for comparison.
std::string fresh(const char* suffix) { return utils::UUID::uuid() + suffix; }

auto here(const char* operation) { return utils::here("SavedSessions", operation); }

} // namespace

const std::string& SavedSessions::sessionLoaded() {
    static const std::string id = fresh(": sessionLoaded: ");
    return id;
}

const std::string& SavedSessions::saveToPDF() {
    static const std::string id = fresh(": saveToPDF: ");
    return id;
}

const std::string& SavedSessions::printPDF() {
    static const std::string id = fresh(": printPDF: ");
    return id;
}

const std::string& SavedSessions::openSession() {
    static const std::string id = fresh(": openSession: ");
    return id;
}

void SavedSessions::setSessionShower(SessionShower value) { shower() = std::move(value); }

bool SavedSessions::showSession(const std::shared_ptr<SessionModel>& session) {
    if (!shower()) {
        utils::trace(here("openSelected"), ": no editor to show the session");
        return false;
    }
    shower()(session);
    return true;
}

std::shared_ptr<SavedSessions> SavedSessions::create(const std::string& title,
                                                     std::shared_ptr<utils::FileSystemInterface> store,
                                                     ReadyCallback readyCallback, unsigned width, unsigned height) {
    std::shared_ptr<SavedSessions> tab(new SavedSessions());
    tab->init(title, std::move(store), std::move(readyCallback), width, height);
    return tab;
}

void SavedSessions::init(const std::string& title, std::shared_ptr<utils::FileSystemInterface> store,
                         ReadyCallback readyCallback, unsigned width, unsigned height) {
    // Starts in the folder that openSelected stored last; a missing or non-string entry gives an
    // empty folder path.
    const auto stored = store::Store::get_instance()->get(LAST_FILE_PATH_KEY);
    const std::string folder = stored.is_string() ? stored.get<std::string>() : std::string();
    auto source = fl::FileListDataSource::create(std::move(store), folder);
    FileDialog::init(std::move(source), title, width, height, createButtons(), 0, true);
    FileDialog::init(std::move(readyCallback));
}

// The planner must not be null. The tab must already be owned by a shared pointer, as it is after
// create, because the callbacks take a weak reference to it.
void SavedSessions::setup(std::shared_ptr<Popup> planner, std::shared_ptr<SessionModel> sessionModel) {
    _sessionPlanner = planner;
    _sessionModel = std::move(sessionModel);
    // One handler serves both sources: the planner's footer buttons and the events dispatched on
    // the tab. What raise sends therefore comes back to the handler as well, where its uuid-based
    // id matches no branch and is only traced.
    addEventListener(PopupEvent::ACTION, platform::listener(this, &SavedSessions::onPopupButtonAction));
    planner->addEventListener(PopupEvent::ACTION, platform::listener(this, &SavedSessions::onPopupButtonAction));
    // The planner outlives its tab only while it is being torn down: the weak reference skips that.
    std::weak_ptr<SavedSessions> weak = sharedAs<SavedSessions>();
    planner->addActiveTabChangeListener([weak](const std::string& tabId) {
        if (weak.lock()) utils::trace(here("setup"), ": SavedSessions: activeTab: ", tabId);
    });
    // Binds the keys at once; later tab changes go through onTabChange.
    setFocus();
    planner->addActiveTabChangeListener([weak](const std::string& tabId) {
        if (const auto tab = weak.lock()) tab->onTabChange(tabId);
    });
}

// Drops the focus receivers of Open and Cancel on each tab change and adds the file list again
// only when this tab becomes active. Without the removal, the file list would stay bound while
// another tab is shown, and each return would add it once more.
void SavedSessions::onTabChange(const std::string& tabId) {
    const auto planner = _sessionPlanner.lock();
    if (_disposed || !planner) return;
    for (const char* action : {OPEN, CANCEL})
        if (const auto button = planner->getFooterButtonFromAction(action)) button->removeAllFocusReceivers();
    if (tabId == TAB_ID) setFocus();
}

// Does nothing once the planner is gone, and skips a button the planner does not have, so one
// missing button does not stop the other from being bound.
void SavedSessions::setFocus() {
    const auto planner = _sessionPlanner.lock();
    if (!planner) return;
    const std::pair<const char*, int> keys[] = {{OPEN, constants::KeyboardCodes::KEYBOARD_RETURN},
                                                {CANCEL, constants::KeyboardCodes::KEYBOARD_ESCAPE}};
    for (const auto& [action, keyCode] : keys) {
        const auto button = planner->getFooterButtonFromAction(action);
        if (!button) continue;
        button->addFocusReceiver(_fileList);
        button->setActionKey(keyCode);
    }
}

void SavedSessions::reload() { _fileListSource->reloadFolderStructure(_fileListSource->rootFolderItemData); }

// No selection counts as invalid. Only the end of the path matters: "week1.ses" passes,
// "week1.ses.bak" does not.
bool SavedSessions::isValidSessionFile() const {
    const auto path = _fileList->get_selectedItemPath();
    return path && path->ends_with(kSessionExtension);
}

// An invalid selection shows the alert under the given title, and neither the model nor the
// continuation is used; this is why openSelected may pass null for both when nothing is selected.
void SavedSessions::loadSessionAndGoto(const std::string& title, std::shared_ptr<SessionModel> model,
                                       std::function<void()> continuation) {
    if (!isValidSessionFile()) {
        managers::PopupManager::get_instance()->showPopup(alerts::PleaseSelectSessionFile::create(title));
        return;
    }
    // The path has a value here, since isValidSessionFile refuses an empty selection.
    loadSessionAndGotoX(title, std::move(model), std::move(continuation), *_fileList->get_selectedItemPath());
}

// The caller vouches for filePath: its extension is not checked here. The title is not used, and a
// load already running makes the loader ignore this one.
void SavedSessions::loadSessionAndGotoX(const std::string&, std::shared_ptr<SessionModel> model,
                                        std::function<void()> continuation, const std::string& filePath) {
    SessionLoader::start(std::move(model), std::move(continuation), filePath);
}

void SavedSessions::onPopupButtonAction(PopupEvent& event) {
    utils::trace(here("onPopupButtonAction"), ": SavedSessions: onPopupButtonAction: ", event.action);
    // An action can still arrive after disposal; it is traced and goes no further.
    if (_disposed) return;
    if (event.action == OPEN || event.action == DOUBLE_CLICK) openSelected();
    else if (event.action == EDIT) editSelected();
    else if (event.action == SAVE_TO_PDF) {
        utils::trace(here("onPopupButtonAction"), ": save_to_pdf: ", _fileList->get_selectedItemPath().value_or(""));
        pdfOfSelected(LanguageManager::t("Save Session File to PDF"));
    } else if (event.action == NEW_FOLDER) {
        utils::trace(here("onPopupButtonAction"), ": new_folder: ");
        _dialogOperations->createFolder();
    } else if (event.action == OPEN_FILE_LOCATION) _fileList->openFileManager();
}

// Three cases in order: no selection leads to the alert, a folder is entered in the list, and
// anything else is loaded as a file.
void SavedSessions::openSelected() {
    const auto path = _fileList->get_selectedItemPath();
    utils::trace(here("onPopupButtonAction"), ": open: ", path.value_or(""));
    if (!path) return loadSessionAndGoto(LanguageManager::t("Open Session File"), nullptr, nullptr);
    if (const auto item = _fileListSource->getItemDataByItemPath(*path, false); item && item->folder)
        return _fileList->select().openFolder(item);
    const std::string folder = fl::FileListOperations::getItemParent(*path);
    utils::trace(here("onPopupButtonAction"), "store path", folder);
    // The folder is stored before the extension is checked, so choosing a file of another kind
    // also moves the place where the dialog starts next time.
    store::Store::get_instance()->put(LAST_FILE_PATH_KEY, folder);
    // The planner is closed by identity: by the time the session is read another dialog may be on top.
    std::weak_ptr<Popup> planner = _sessionPlanner;
    loadSessionAndGoto(LanguageManager::t("Open Session File"), SessionModel::get_instance(), [planner] {
        if (const auto p = planner.lock()) managers::PopupManager::get_instance()->closePopup(p);
        showSession(SessionModel::get_instance());
    });
}

// The path is taken now and captured, because the load runs over several timer ticks and the
// selection may change meanwhile.
void SavedSessions::editSelected() {
    const auto path = _fileList->get_selectedItemPath();
    utils::trace(here("onPopupButtonAction"), ": edit: ", path.value_or(""));
    std::weak_ptr<SavedSessions> weak = sharedAs<SavedSessions>();
    loadSessionAndGoto(LanguageManager::t("Edit Session File"), _sessionModel, [weak, path] {
        const auto tab = weak.lock();
        if (!tab) return;
        // Set before the event is raised, so that a listener can already read it through
        // get_editPath.
        tab->editPath = path;
        tab->raise(sessionLoaded());
    });
}

// The PDF itself is not made here: once the session is in the model, the saveToPDF action is
// raised on the tab.
void SavedSessions::pdfOfSelected(const std::string& title) {
    std::weak_ptr<SavedSessions> weak = sharedAs<SavedSessions>();
    loadSessionAndGoto(title, _sessionModel, [weak] {
        if (const auto tab = weak.lock()) tab->raise(saveToPDF());
    });
}

void SavedSessions::saveToPDFHandler(platform::Event&) {
    pdfOfSelected(LanguageManager::t("Save Session File to PDF", "9966"));
}

void SavedSessions::raise(const std::string& action) {
    PopupEvent event(PopupEvent::ACTION, action);
    dispatchEvent(event);
}

// Runs its work once; later calls return at the flag. The tab-change callbacks stay registered on
// the planner, and the weak reference and the flag make onTabChange do nothing from then on.
void SavedSessions::dispose() {
    if (_disposed) return;
    _disposed = true;
    removeEventListener(PopupEvent::ACTION, platform::listener(this, &SavedSessions::onPopupButtonAction));
    if (const auto planner = _sessionPlanner.lock())
        planner->removeEventListener(PopupEvent::ACTION, platform::listener(this, &SavedSessions::onPopupButtonAction));
    FileDialog::dispose();
}

} // namespace popups::sessionPlanner
