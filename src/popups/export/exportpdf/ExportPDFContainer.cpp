/*
 * Runs the dialog as a state machine stepped by ENTER_FRAME: initLoop goes from mask to loading,
 * layout and completion, and the load callback picks the step after LOAD. A failed load or first
 * preview goes to abandon, which stops the loop, closes the dialog and may show an alert. Once
 * built, onPopupButtonAction sends the options' actions to closing, saving or swapping the
 * preview. Leaving the stage leads to dispose, which may come at any step and so has to cope with
 * a half-built dialog.
 */
#include "popups/export/exportpdf/ExportPDFContainer.h"

#include "api/API.h"
#include "common/ui/Shell.h"
#include "drill/DrillData.h"
#include "editor/pitch/PitchArea.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/Listener.h"
#include "popups/Popup.h"
#include "popups/PopupEvent.h"
#include "popups/alerts/StopAlert.h"
#include "popups/export/DrillDataSource.h"
#include "popups/export/exportpdf/CreatePDFPopup.h"
#include "popups/export/exportpdf/ExportPDFNotOnlineAlert.h"
#include "popups/export/exportpdf/ExportPDFOptions.h"
#include "popups/export/exportpdf/ExportPDFPageMatchPreview.h"
#include "popups/export/exportpdf/ExportPDFPageTrainingPreview.h"
#include "utils/StringUtil.h"
#include "utils/Trace.h"

#include <cmath>
#include <stdexcept>

namespace popups::export_::exportpdf {

using language::LanguageManager;
using platform::listener;

namespace {

constexpr int kEscape = 27;
constexpr int kEnter = 13;
constexpr double kOptionsShare = 0.46;
constexpr double kGapShare = 0.03;
constexpr double kPageShare = 0.66;

utils::PositionRecord at(const char* method) { return utils::here("ExportPDFContainer", method); }

void showStop(const std::string& message) {
    managers::PopupManager::get_instance()->showPopup(
        alerts::StopAlert::create(LanguageManager::t("Save to PDF", "28"), message));
}

// The path is escaped because these messages carry markup, as the line break in createPDFPopup
// shows; an ampersand in a file name would otherwise be read as part of it.
std::string unreadable(const std::string& path) {
    return LanguageManager::t("The drill could not be read:") + " " + utils::StringUtil::escapeHtml(path);
}

} // namespace

std::shared_ptr<ExportPDFContainer> ExportPDFContainer::create(const std::string& path, int width, int height,
                                                               std::uint32_t backgroundColor) {
    auto container = std::shared_ptr<ExportPDFContainer>(new ExportPDFContainer());
    container->init(path, width, height, backgroundColor);
    return container;
}

void ExportPDFContainer::init(const std::string& path, int width, int height, std::uint32_t backgroundColor) {
    initStep_ = InitStep::START;
    _focusManager = std::make_unique<common::keyboard::XFocusManager>(common::keyboard::XFocusManager::CLICK_FOCUS);
    // A width of 1080 leaves a panel of 1000 and a page 660 wide; a height of 600 gives a page 580
    // high. These sizes serve both the previews and the PDF picture.
    _panelWidth = width - 2 * PADDING;
    _panelHeight = height;
    _drillWidth = std::trunc(_panelWidth * kPageShare);
    _drillHeight = std::trunc(_panelHeight - 20);
    _exportPDFOptions = ExportPDFOptions::create(static_cast<int>(std::trunc(_panelWidth * kOptionsShare)),
                                                 static_cast<int>(std::trunc(_panelHeight)));
    Ordered::init(nullptr, width, height, backgroundColor, 1, 0, {}, {}, 0);
    // The source is made here, but loading is asked for in the LOAD step, after the mask has been
    // put up.
    _mDrillDataSource = DrillDataSource::create(path);
}

void ExportPDFContainer::setup() {
    addEventListener(platform::Event::REMOVED_FROM_STAGE, listener(this, &ExportPDFContainer::onRemovedFromStage));
    // Starts the build. The frame listener is taken off by complete, abandon or dispose, whichever
    // comes first.
    addEventListener(platform::Event::ENTER_FRAME, listener(this, &ExportPDFContainer::initLoop));
}

// Handles one step per frame, so the mask from START has a chance to be drawn before loading
// begins.
void ExportPDFContainer::initLoop() {
    // Kept alive for the step: a failed build closes the dialog that owns this container.
    const auto self = std::static_pointer_cast<ExportPDFContainer>(shared_from_this());
    switch (initStep_) {
    case InitStep::START:
        common::ui::Shell::asyncMask(false, LanguageManager::t("Please Wait") + "...\n\n" +
                                                LanguageManager::t("Loading Drill"));
        // Remembers that this container put the mask up, so that hideMask takes it down once.
        _maskUp = true;
        initStep_ = InitStep::LOAD;
        break;
    case InitStep::LOAD:
        // The step stays at LOAD for as many frames as the load takes; this flag keeps each later
        // frame from starting another one.
        if (_loadStarted) break;
        _loadStarted = true;
        // The callback holds a weak pointer, so a pending load does not keep a closed dialog
        // alive.
        _mDrillDataSource->loadDrillData([weak = std::weak_ptr(self)](const std::shared_ptr<drill::DrillData>& drill) {
            const auto container = weak.lock();
            // An answer that comes after the container has gone, been disposed or moved on to
            // another step is dropped.
            if (!container || container->_disposed || container->initStep_ != InitStep::LOAD) return;
            // A drill read from its file waits for the stage; the open drill's canvas is already there.
            container->initStep_ = drill ? InitStep::WAIT : InitStep::CONT;
            container->onLoaded();
        });
        break;
    case InitStep::WAIT:
        if (stage()) initStep_ = InitStep::CONT;
        break;
    case InitStep::CONT:
        layout();
        break;
    case InitStep::COMPLETE:
        complete();
        // complete has already removed the frame listener, so the loop normally stops with this
        // step.
        initStep_ = InitStep::ENDED;
        break;
    case InitStep::ENDED:
        utils::trace(at("initLoop"), "ExportPDF init error");
        break;
    }
}

void ExportPDFContainer::onLoaded() {
    // Success is judged by the source holding a drill, not by the callback's argument.
    if (_mDrillDataSource->get_drillData()) return;
    switch (_mDrillDataSource->failure()) {
    // Passes no message, so the dialog closes without an alert; the other failures give one.
    case DrillDataSource::Failure::STORE_REPORTED: return abandon(std::nullopt);
    case DrillDataSource::Failure::NO_OPEN_DRILL:
        return abandon(LanguageManager::t("There is no open drill to export."));
    default: return abandon(unreadable(_mDrillDataSource->path()));
    }
}

void ExportPDFContainer::layout() {
    if (!_gap) _gap = common::ui::Spacer::create(std::trunc(_panelWidth * kGapShare), std::trunc(_panelHeight));
    addItem(_exportPDFOptions, false);
    addItem(_gap);
    try {
        // The first page follows the choice the options column starts with.
        addExportPDFPagePreview(_exportPDFOptions->getNoteSelection() == ExportPDFOptions::TRAINING);
    } catch (const std::exception& e) {
        utils::trace(at("layout"), ": preview: error: ", e.what());
        // Returning here matters: going on would overwrite the ENDED step set by abandon with
        // COMPLETE.
        return abandon(unreadable(_mDrillDataSource->path()));
    }
    // Connected after the first preview stands, so an action cannot ask for a swap before there is
    // a page to replace.
    _exportPDFOptions->addEventListener(PopupEvent::ACTION, listener(this, &ExportPDFContainer::onPopupButtonAction));
    initStep_ = InitStep::COMPLETE;
}

// Assigns the field once the page has been made. If making it throws, the field keeps its earlier
// value and nothing is added to the row.
void ExportPDFContainer::addExportPDFPagePreview(bool training) {
    utils::trace(at("addExportPDFPagePreview"), ": drillWidth, drillHeight: ", _drillWidth, _drillHeight);
    if (training)
        _exportPDFPagePreview = ExportPDFPageTrainingPreview::create(_mDrillDataSource, _drillWidth, _drillHeight,
                                                                     NOTE_INPUT_MODE);
    else
        _exportPDFPagePreview =
            ExportPDFPageMatchPreview::create(_mDrillDataSource, _drillWidth, _drillHeight, NOTE_INPUT_MODE);
    addItem(_exportPDFPagePreview);
}

void ExportPDFContainer::complete() {
    const auto self = std::static_pointer_cast<ExportPDFContainer>(shared_from_this());
    // The earlier focus is pushed before this container takes it; the other way round, the
    // container itself would be remembered.
    _focusManager->pushCurrentInputFocus();
    common::keyboard::XFocusManager::setCurrentInputFocus(self);
    _focusManager->addFocusReceiver(self);
    // Either button may be null, and then its key is not bound.
    if (const auto& cancel = _exportPDFOptions->cancelButton) {
        cancel->addFocusReceiver(self);
        cancel->setActionKey(kEscape);
    }
    if (const auto& save = _exportPDFOptions->saveButton) {
        save->addFocusReceiver(self);
        save->setActionKey(kEnter);
    }
    // Comes after the focus and keys are wired, so the dialog is uncovered when it is ready to
    // use.
    hideMask();
    removeEventListener(platform::Event::ENTER_FRAME, listener(this, &ExportPDFContainer::initLoop));
}

// The loop is stopped first, so no further step can run while the dialog closes. Closing can
// release the last outside owner, so callers hold a shared pointer during the call: initLoop its
// self, the load callback its container. The alert follows the closing.
void ExportPDFContainer::abandon(const std::optional<std::string>& message) {
    initStep_ = InitStep::ENDED;
    removeEventListener(platform::Event::ENTER_FRAME, listener(this, &ExportPDFContainer::initLoop));
    hideMask();
    if (const auto popup = ownPopup()) managers::PopupManager::get_instance()->closePopup(popup);
    if (message) showStop(*message);
}

void ExportPDFContainer::hideMask() {
    // complete, abandon and dispose all come here, often one after another; the flag lets just the
    // first of them touch the program-wide mask.
    if (!_maskUp) return;
    _maskUp = false;
    common::ui::Shell::noAsyncMask();
}

void ExportPDFContainer::onPopupButtonAction(PopupEvent& event) {
    utils::trace(at("onPopupButtonAction"), ": ExportPDFContainer: onPopupButtonAction: ", event.action);
    if (event.action == ExportPDFOptions::cancelAction) {
        // Outside a popup there is nothing to close, and cancel does nothing.
        if (const auto popup = ownPopup()) managers::PopupManager::get_instance()->closePopup(popup);
    } else if (event.action == ExportPDFOptions::saveAction) {
        save();
    } else if (event.action == ExportPDFOptions::trainingAction) {
        utils::trace(at("onPopupButtonAction"), ": training: ");
        swapPreview(true);
    } else if (event.action == ExportPDFOptions::matchAction) {
        utils::trace(at("onPopupButtonAction"), ": match: ");
        swapPreview(false);
    }
}

void ExportPDFContainer::swapPreview(bool training) {
    // Taken off the stage, the old page disposes itself and frees its picture.
    if (_exportPDFPagePreview) removeItem(_exportPDFPagePreview);
    // Cleared before the new page is made, so after a failure the field is empty and the next swap
    // does not remove the old page a second time.
    _exportPDFPagePreview.reset();
    try {
        addExportPDFPagePreview(training);
    } catch (const std::exception& e) {
        utils::trace(at("swapPreview"), ": preview: error: ", e.what());
        // Unlike a failure in layout, this leaves the dialog open, so the coach can choose the
        // other page or cancel.
        showStop(unreadable(_mDrillDataSource->path()));
    }
}

void ExportPDFContainer::save() {
    // Both conditions must hold: a coach who is signed in but offline gets the alert too.
    if (api::API::get_loggedIn() && !api::API::get_offline()) return createPDFPopup();
    managers::PopupManager::get_instance()->showPopup(ExportPDFNotOnlineAlert::create());
}

void ExportPDFContainer::createPDFPopup() {
    const auto drill = _mDrillDataSource->get_drillData();
    if (!drill) {
        utils::trace(at("createPDFPopup"), "Drill data not loaded");
        return showStop(LanguageManager::t("There is no drill to save."));
    }
    utils::trace(at("createPDFPopup"), ": createPDFPopup: ", drill->name);
    // Read at the moment of saving, so the PDF follows the current choice.
    const bool training = _exportPDFOptions->getNoteSelection() == ExportPDFOptions::TRAINING;
    std::shared_ptr<CreatePDFPopup> popup;
    try {
        // Renders the picture and starts the request at once, so it can throw. No wait dialog has
        // been shown by then, and this one stays usable after the alert.
        popup = CreatePDFPopup::create(_mDrillDataSource, drill, LanguageManager::t("Creating PDF"),
                                       LanguageManager::t("Please wait..."), false, _drillWidth, _drillHeight,
                                       training);
    } catch (const std::exception& e) {
        utils::trace(at("createPDFPopup"), ": createPDFPopup: error: ", e.what());
        return showStop(LanguageManager::t("The PDF could not be created.") + "<br>" +
                        utils::StringUtil::escapeHtml(e.what()));
    }
    managers::PopupManager::get_instance()->showPopup(popup);
}

// Climbs the parents to the nearest popup. Gives null while the container is not inside one, which
// callers test for.
std::shared_ptr<Popup> ExportPDFContainer::ownPopup() const {
    for (auto* p = parent(); p; p = p->parent())
        if (auto* popup = dynamic_cast<Popup*>(p)) return popup->sharedAs<Popup>();
    return nullptr;
}

void ExportPDFContainer::onRemovedFromStage() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, listener(this, &ExportPDFContainer::onRemovedFromStage));
    dispose();
}

void ExportPDFContainer::dispose() {
    // Callers may dispose directly and the removal from the stage calls this as well; the second
    // call does nothing.
    if (_disposed) return;
    _disposed = true;
    removeEventListener(platform::Event::ENTER_FRAME, listener(this, &ExportPDFContainer::initLoop));
    // Closed from outside while the drill was still loading: the mask must not stay over the program.
    hideMask();
    _exportPDFOptions->removeEventListener(PopupEvent::ACTION, listener(this, &ExportPDFContainer::onPopupButtonAction));
    // There may be no canvas, for instance when the dialog is closed before a drill was loaded.
    if (const auto& canvas = _mDrillDataSource->mPitchArea()) canvas->cleanup();
    _focusManager->cleanup();
}

} // namespace popups::export_::exportpdf
