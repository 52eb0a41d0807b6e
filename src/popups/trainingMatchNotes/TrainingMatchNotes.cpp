/*
 * Runs the notes window from its delayed set-up to saving or PDF output. init creates the window
 * and an ENTER_FRAME listener; initLoop then raises the wait mask, loads the drill copy, lets
 * buildTabs pair a form with a preview on both tabs, and lowers the mask in a later frame. Forms
 * and previews share one DrillDataSource, which the PDF popup receives too. A set-up that fails
 * ends in abandon, which stops the frame loop, closes the window and shows the reason. The footer
 * buttons act through popupButtonActionHandler.
 */
#include "popups/trainingMatchNotes/TrainingMatchNotes.h"

#include "api/API.h"
#include "common/ui/Row.h"
#include "common/ui/Shell.h"
#include "common/ui/components/FixedSizeContainer.h"
#include "drill/DrillData.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/Listener.h"
#include "popups/EditorAccess.h"
#include "popups/PopupEvent.h"
#include "popups/alerts/StopAlert.h"
#include "popups/export/DrillDataSource.h"
#include "popups/export/exportpdf/CreatePDFPopup.h"
#include "popups/export/exportpdf/ExportPDFNotOnlineAlert.h"
#include "popups/export/exportpdf/ExportPDFPageMatchPreview.h"
#include "popups/export/exportpdf/ExportPDFPageTrainingPreview.h"
#include "popups/trainingMatchNotes/NotesColumns.h"
#include "utils/StringUtil.h"
#include "utils/Trace.h"

#include <stdexcept>

namespace popups::trainingMatchNotes {

using export_::exportpdf::ExportPDFPageMatchPreview;
using export_::exportpdf::ExportPDFPageTrainingPreview;
using language::LanguageManager;
using platform::listener;

namespace {

utils::PositionRecord at(const char* method) { return utils::here("TrainingMatchNotes", method); }

// The second string of an entry is the action that popupButtonActionHandler compares with, so it
// stays untranslated and must change in both places.
std::vector<PopupButtonDescriptor> footerButtons() {
    return {{LanguageManager::t("Save to PDF", "28"), "saveToPDF", "outline"},
            {LanguageManager::t("Cancel", "73"), "cancel", "outline"},
            {LanguageManager::t("Save", "25"), "save", ""}};
}

} // namespace

std::shared_ptr<TrainingMatchNotes> TrainingMatchNotes::create(std::optional<int> noteInputMode) {
    std::shared_ptr<TrainingMatchNotes> popup(new TrainingMatchNotes());
    popup->init(noteInputMode.value_or(1));
    return popup;
}

std::shared_ptr<common::ui::Spacer> TrainingMatchNotes::createSpacer() {
    auto spacer = common::ui::Spacer::create(18, ROW_HEIGHT, 0x717171);
    spacer->setY(-1);
    return spacer;
}

void TrainingMatchNotes::init(int noteInputMode) {
    _initStep = 0;
    _drillDataSource = export_::DrillDataSource::create("");
    _noteInputMode = noteInputMode;
    const auto buttons = footerButtons();
    Options options;
    options.closable = true;
    options.showFooter = true;
    options.tabs = std::vector<PopupTabDescriptor>{
        {"training", LanguageManager::t("Training Notes", "142"), std::nullopt, false, buttons},
        {"match", LanguageManager::t("Match Notes", "143"), std::nullopt, false, buttons}};
    Popup::init(WIDTH, HEIGHT, std::move(options));
    addEventListener(platform::Event::ENTER_FRAME, listener(this, &TrainingMatchNotes::initLoop));
    addEventListener(PopupEvent::ACTION, listener(this, &TrainingMatchNotes::popupButtonActionHandler));
}

void TrainingMatchNotes::initLoop() {
    // Kept alive for the step: a failed set-up closes this window.
    const auto self = shared_from_this();
    // Step 0 leaves the loading to the next frame, so the mask can be drawn before the work of
    // step 1. The move from 1 to 2 is made at the end of buildTabs, and step 2 lowers the mask one
    // frame later.
    switch (_initStep) {
    case 0:
        common::ui::Shell::asyncMask(false, LanguageManager::t("Please Wait") + "...\n\n" + LanguageManager::t("Loading"));
        _maskUp = true;
        _initStep = 1;
        break;
    case 1: {
        // Without a stage the step stays at 1, and the next frame tries again.
        if (!stage()) break;
        createFocusManager();
        // Shared with the callback so that one outcome counts. A callback that runs during
        // loadDrillData sets the flag and the test below is skipped; otherwise the test sets it
        // and a late call returns at once. It lives on the heap because the callback may outlast
        // this frame.
        const auto answered = std::make_shared<bool>(false);
        std::weak_ptr<TrainingMatchNotes> weak = sharedAs<TrainingMatchNotes>();
        _drillDataSource->loadDrillData([weak, answered](const std::shared_ptr<drill::DrillData>&) {
            const auto popup = weak.lock();
            if (!popup || *answered || popup->_disposed) return;
            *answered = true;
            popup->onLoaded();
        });
        // The open drill is copied before the call returns; anything else is a failure.
        if (!*answered) {
            *answered = true;
            abandon("Drill data not loaded");
        }
        break;
    }

    case 2:
        hideMask();
        removeEventListener(platform::Event::ENTER_FRAME, listener(this, &TrainingMatchNotes::initLoop));
        break;
    default:
        // Never in a frame handler: a throw here would leave the mask up.
        abandon("Training match notes init error");
        break;
    }
}

void TrainingMatchNotes::onLoaded() {
    if (!_drillDataSource->get_drillData()) return abandon("Drill data not loaded");
    try {
        buildTabs();
    } catch (const std::exception& e) {
        abandon(e.what());
    }
}

// Needs the loaded drill copy. On both tabs the preview is created before the form, because the
// form is given it. The last line raises the step, so a throw on the way leaves it at 1 until
// abandon ends the set-up.
void TrainingMatchNotes::buildTabs() {
    auto trainingHolder = platform::Sprite::create();
    _trainingPreview = ExportPDFPageTrainingPreview::create(_drillDataSource, PAGE_WIDTH, PAGE_HEIGHT, _noteInputMode);
    // 475 times 435/475 makes the page 435 wide on screen, and its height of 630 becomes about
    // 577.
    _trainingPreview->setScaleX(PREVIEW_SCALE);
    _trainingPreview->setScaleY(PREVIEW_SCALE);
    trainingHolder->addChild(_trainingPreview);

    // Looks up a tab's box by the id set in init. A missing tab or box throws, and onLoaded passes
    // the message on to abandon.
    const auto tabBox = [this](const std::string& id, const char* error) {
        const auto entry = get_tabs().find(id);
        if (entry == get_tabs().end() || !entry->second.box) throw std::runtime_error(error);
        const auto& box = entry->second.box;
        if (box->get_horizontalAlignment() != "left") box->set_horizontalAlignment("left");
        if (box->get_verticalAlignment() != "top") box->set_verticalAlignment("top");
        return box;
    };
    const auto self = sharedAs<Popup>();
    const auto trainingBox = tabBox("training", "Training tab not created");
    _trainingNotes =
        TrainingNotes::create(self, _drillDataSource, _trainingPreview, COLUMN_WIDTH, ROW_HEIGHT, _noteInputMode);
    // The columns fill the window exactly: 400 for the form, 18 for the spacer and 435 for the
    // scaled page make 853, which is WIDTH.
    const common::ui::Row::Items trainingItems{_trainingNotes, createSpacer(), trainingHolder};
    trainingBox->set_content(common::ui::Row::create(&trainingItems, WIDTH, ROW_HEIGHT, 0, 1, 0, "start"));

    // The match page sits in a scroll view of the scaled page size, since its background height
    // can differ from PAGE_HEIGHT; the training page goes into its holder directly.
    _matchPreviewScrollContainer = common::ui::components::ScrollContainer::create(PAGE_WIDTH * PREVIEW_SCALE,
                                                                                   PAGE_HEIGHT * PREVIEW_SCALE);
    auto matchHolder = platform::Sprite::create();
    matchHolder->graphics().beginFill(0xFFFFFF, 1);
    matchHolder->graphics().drawRect(0, 0, _matchPreviewScrollContainer->width(), _matchPreviewScrollContainer->height());
    matchHolder->graphics().endFill();
    _matchPreview = ExportPDFPageMatchPreview::create(_drillDataSource, PAGE_WIDTH, PAGE_HEIGHT, _noteInputMode);
    _matchPreview->setScaleX(PREVIEW_SCALE);
    _matchPreview->setScaleY(PREVIEW_SCALE);
    _matchPreview->addEventListener(ExportPDFPageMatchPreview::UPDATE,
                                    listener(this, &TrainingMatchNotes::matchPreviewUpdateHandler));
    // Scrolled by the page's own height: the page's text boxes reach below what it prints.
    _matchPage = common::ui::components::FixedSizeContainer::create(
        _matchPreview, PAGE_WIDTH * PREVIEW_SCALE, _matchPreview->backgroundHeight() * PREVIEW_SCALE);
    _matchPreviewScrollContainer->set_content(_matchPage);
    matchHolder->addChild(_matchPreviewScrollContainer);

    const auto matchBox = tabBox("match", "Match tab not created");
    _matchNotes = MatchNotes::create(self, _drillDataSource, _matchPreview, COLUMN_WIDTH, ROW_HEIGHT, _noteInputMode);
    const common::ui::Row::Items matchItems{_matchNotes, createSpacer(), matchHolder};
    matchBox->set_content(common::ui::Row::create(&matchItems, WIDTH, ROW_HEIGHT, 0, 1, 0, "start"));
    ++_initStep;
}

// The container gets its new height before the scroll view updates, so the view works with the new
// value: a background height of 950 becomes 870. _matchPage is tested for null because the
// listener is attached before it is created.
void TrainingMatchNotes::matchPreviewUpdateHandler() {
    if (!_matchPreviewScrollContainer) return;
    if (_matchPage) _matchPage->setHeight(_matchPreview->backgroundHeight() * PREVIEW_SCALE);
    _matchPreviewScrollContainer->update();
}

// The loop is stopped first so that no later frame resumes the set-up. The alert comes last and
// through a static method, so it needs nothing of the closed window. The reason is escaped because
// it is joined to a text with markup.
void TrainingMatchNotes::abandon(const std::string& reason) {
    utils::trace(at("initLoop"), ": set-up failed: ", reason);
    _initStep = 2;
    removeEventListener(platform::Event::ENTER_FRAME, listener(this, &TrainingMatchNotes::initLoop));
    hideMask();
    closeSelf();
    showStop(LanguageManager::t("The notes could not be opened.") + "<br>" + utils::StringUtil::escapeHtml(reason));
}

// _maskUp lets step 2, abandon and dispose all call this: the mask is lowered once, and a mask
// this window did not raise is left alone.
void TrainingMatchNotes::hideMask() {
    if (!_maskUp) return;
    _maskUp = false;
    common::ui::Shell::noAsyncMask();
}

void TrainingMatchNotes::showStop(const std::string& message) {
    managers::PopupManager::get_instance()->showPopup(
        alerts::StopAlert::create(LanguageManager::t("Training / Match Notes", "34"), message));
}

void TrainingMatchNotes::closeSelf() {
    managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
}

void TrainingMatchNotes::popupButtonActionHandler(PopupEvent& event) {
    utils::trace(at("popupButtonActionHandler"), ": TrainingMatchNotes: onPopupButtonAction: ", event.action);
    if (event.action.empty()) return;
    if (event.action == "cancel") {
        closeSelf();
    } else if (event.action == "save") {
        save();
    } else if (event.action == "saveToPDF") {
        if (api::API::get_loggedIn() && !api::API::get_offline()) return createPDFPopup();
        managers::PopupManager::get_instance()->showPopup(export_::exportpdf::ExportPDFNotOnlineAlert::create());
    }
}

void TrainingMatchNotes::save() {
    const auto self = shared_from_this();
    const auto current = drill::DrillData::current();
    // Taken before the forms write into the open drill; taken later it would already hold the
    // notes. Equal XML before and after means nothing was altered, and the editor is then not
    // marked as changed.
    const std::string before = current ? drill::DrillData::getDrillXML() : "";
    if (_trainingNotes) _trainingNotes->saveDrillData();
    if (_matchNotes) _matchNotes->saveDrillData();
    const bool changed = current && drill::DrillData::getDrillXML() != before;
    closeSelf();
    const auto editor = EditorAccess::current();
    if (!editor) return;
    // Notes that reached no file must not be dropped without a question by New, Open or Quit.
    if (!editor->saveOnlyIfFileExists() && changed) editor->markChanged();
}

// Works from the data source's copy, so edits not yet saved to the open drill are in the PDF. The
// last argument is true for the training tab and false for the match tab. A std::exception while
// creating becomes an alert, and the notes window stays open.
void TrainingMatchNotes::createPDFPopup() {
    const auto drill = _drillDataSource->get_drillData();
    if (!drill) {
        utils::trace(at("createPDFPopup"), "Drill data not loaded");
        return showStop(LanguageManager::t("There is no drill to save."));
    }
    utils::trace(at("createPDFPopup"), ": createPDFPopup: ", drill->name);
    std::shared_ptr<export_::exportpdf::CreatePDFPopup> popup;
    try {
        popup = export_::exportpdf::CreatePDFPopup::create(_drillDataSource, drill, LanguageManager::t("Creating PDF"),
                                                           LanguageManager::t("Please wait..."), false, PAGE_WIDTH,
                                                           PAGE_HEIGHT, get_activeTab() == "training");
    } catch (const std::exception& e) {
        utils::trace(at("createPDFPopup"), ": error: ", e.what());
        return showStop(LanguageManager::t("The PDF could not be created.") + "<br>" +
                        utils::StringUtil::escapeHtml(e.what()));
    }
    managers::PopupManager::get_instance()->showPopup(popup);
}

// A second call does nothing, and the flag also makes a late load callback return. Lowering the
// mask here covers a window closed in the middle of its set-up.
void TrainingMatchNotes::dispose() {
    if (_disposed) return;
    _disposed = true;
    removeEventListener(PopupEvent::ACTION, listener(this, &TrainingMatchNotes::popupButtonActionHandler));
    removeEventListener(platform::Event::ENTER_FRAME, listener(this, &TrainingMatchNotes::initLoop));
    hideMask();
    if (_matchPreview)
        _matchPreview->removeEventListener(ExportPDFPageMatchPreview::UPDATE,
                                           listener(this, &TrainingMatchNotes::matchPreviewUpdateHandler));
    Popup::dispose();
}

} // namespace popups::trainingMatchNotes
