/*
 * Builds the column in which the user picks which notes to export, and turns each press into a
 * PopupEvent whose id tells the owner what was pressed. create makes the object and runs init,
 * which fills the column from top to bottom and then attaches the click listeners. Each click
 * handler hands its own id to raise, and the event carries nothing else, so the owner reads the
 * chosen notes from the radio buttons. Leaving the stage detaches the listeners and disposes the
 * radio group.
 */
#include "popups/export/exportpdf/ExportPDFOptions.h"

#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"
#include "popups/PopupEvent.h"
#include "utils/StringUtil.h"
#include "utils/UUID.h"

namespace popups::export_::exportpdf {

using common::ui::components::RadioButton;
using common::ui::components::RadioButtonGroup;
using common::ui::components::RoundedButton;
using language::LanguageManager;
using platform::listener;

// The ids are put together at program start with a separate uuid() call for each, so code
// elsewhere has to compare against these constants and not against a stored or spelled-out text.
const std::string ExportPDFOptions::cancelAction = ":" + utils::UUID::uuid() + " cancel";
const std::string ExportPDFOptions::saveAction = ":" + utils::UUID::uuid() + " save";
const std::string ExportPDFOptions::trainingAction = ":" + utils::UUID::uuid() + "} training";
const std::string ExportPDFOptions::matchAction = ":" + utils::UUID::uuid() + " match";

namespace {
constexpr double kRowHeight = 40;
constexpr std::uint32_t kWhite = 0xFFFFFF;
} // namespace

std::shared_ptr<ExportPDFOptions> ExportPDFOptions::create(int width, int height, std::uint32_t backgroundColor) {
    auto options = std::shared_ptr<ExportPDFOptions>(new ExportPDFOptions());
    options->init(width, height, backgroundColor);
    return options;
}

void ExportPDFOptions::init(int width, int height, std::uint32_t backgroundColor) {
    notesGroup = std::make_unique<RadioButtonGroup>();
    saveButton = RoundedButton::create(utils::StringUtil::upperCase(LanguageManager::t("Save to PDF", "28")), 120, 30);
    cancelButton = RoundedButton::create(utils::StringUtil::upperCase(LanguageManager::t("Cancel", "73")), 120, 30,
                                         RoundedButton::WHITE_ON_GREY);
    // The column is 40 narrower than the width asked for: 300 gives 260. The heading, the radio
    // buttons and the vertical spacers take this narrowed width.
    Ordered::init(nullptr, width - 40, height, backgroundColor, 1, 0, {}, {}, 0);
    _panelWidth = width - 40;
    _panelHeight = height;
    // The lambda reads _panelWidth when it is called, so both calls must come after the assignment
    // above; earlier they would get a width of 0.
    const auto radio = [this] { return RadioButton::create(_panelWidth, kRowHeight, std::nullopt, kWhite, false, true); };
    trainingNotes = radio();
    matchNotes = radio();
    set_paddingLeft(PADDING);

    addItem(common::ui::Spacer::create(_panelWidth, 20), false);
    addItem(common::ui::Label::create(LanguageManager::t("Save to PDF", "28"), constants::Typography::getHeading(kWhite),
                                      _panelWidth, kRowHeight),
            false);
    addItem(common::ui::Spacer::create(_panelWidth, 20), false);

    trainingNotes->set_label(LanguageManager::t("Training notes", "142"));
    matchNotes->set_label(LanguageManager::t("Match notes", "143"));
    // Training is selected here so that getNoteSelection has an answer before the first press.
    trainingNotes->set_selected(true);
    matchNotes->set_selected(false);
    notesGroup->addButtons({trainingNotes, matchNotes});

    addItem(trainingNotes, false);
    addItem(common::ui::Spacer::create(_panelWidth, 10), false);
    addItem(matchNotes, false);
    addItem(common::ui::Spacer::create(_panelWidth, 30), false);
    const Items buttons{cancelButton, common::ui::Spacer::create(30, kRowHeight), saveButton};
    addItem(common::ui::Row::create(&buttons));

    addEventListeners();
    // Attached apart from the click listeners, so an owner that calls removeEventListeners itself
    // still leaves the teardown in place.
    addEventListener(platform::Event::REMOVED_FROM_STAGE, listener(this, &ExportPDFOptions::onRemovedFromStage));
}

void ExportPDFOptions::addEventListeners() {
    using platform::MouseEvent;
    cancelButton->addEventListener(MouseEvent::CLICK, listener(this, &ExportPDFOptions::cancelButtonHandler));
    saveButton->addEventListener(MouseEvent::CLICK, listener(this, &ExportPDFOptions::saveButtonHandler));
    trainingNotes->addEventListener(MouseEvent::CLICK, listener(this, &ExportPDFOptions::trainingNotesHandler));
    matchNotes->addEventListener(MouseEvent::CLICK, listener(this, &ExportPDFOptions::matchNotesHandler));
}

// listener(this, method) is built anew here and no handle is kept, so removal relies on the same
// event, object and method as in addEventListeners. A pair changed there has to be changed here
// too.
void ExportPDFOptions::removeEventListeners() {
    using platform::MouseEvent;
    cancelButton->removeEventListener(MouseEvent::CLICK, listener(this, &ExportPDFOptions::cancelButtonHandler));
    saveButton->removeEventListener(MouseEvent::CLICK, listener(this, &ExportPDFOptions::saveButtonHandler));
    trainingNotes->removeEventListener(MouseEvent::CLICK, listener(this, &ExportPDFOptions::trainingNotesHandler));
    matchNotes->removeEventListener(MouseEvent::CLICK, listener(this, &ExportPDFOptions::matchNotesHandler));
}

// The event is a local object passed by reference: a listener has it for the length of
// dispatchEvent and must not keep its address.
void ExportPDFOptions::raise(const std::string& action) {
    PopupEvent event(PopupEvent::ACTION, action);
    dispatchEvent(event);
}

void ExportPDFOptions::cancelButtonHandler() { raise(cancelAction); }
void ExportPDFOptions::saveButtonHandler() { raise(saveAction); }
void ExportPDFOptions::trainingNotesHandler() { raise(trainingAction); }
void ExportPDFOptions::matchNotesHandler() { raise(matchAction); }

// The teardown goes one way. Nothing attaches the listeners again, so a column that has left the
// stage is finished and a new one has to be created.
void ExportPDFOptions::onRemovedFromStage() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, listener(this, &ExportPDFOptions::onRemovedFromStage));
    removeEventListeners();
    notesGroup->dispose();
}

} // namespace popups::export_::exportpdf
