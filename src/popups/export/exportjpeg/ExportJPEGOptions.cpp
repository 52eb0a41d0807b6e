/*
 * Builds the column of choices for the JPEG export and reports clicks as popup actions. It carries
 * nothing out itself: a click on a cropping choice, Cancel or Save becomes one PopupEvent, told
 * apart by its action string, and the container acts on it. The resolution buttons raise no
 * action; their state is read through getOutputSize when the size is needed. Leaving the stage
 * takes the listeners off and disposes of the button groups, so a panel serves for one showing.
 */
#include "popups/export/exportjpeg/ExportJPEGOptions.h"

#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"
#include "popups/PopupEvent.h"
#include "utils/UUID.h"

namespace popups::export_::exportjpeg {

using common::ui::components::RadioButton;
using common::ui::components::RadioButtonGroup;
using common::ui::components::RoundedButton;
using language::LanguageManager;
using platform::listener;

// The random part is made once per run, so it is the same for all panels but differs from run to
// run: compare with these constants and never store the text. The readable ending tells the
// actions apart in the container's trace.
const std::string ExportJPEGOptions::cancelAction = utils::UUID::uuid() + ": cancel";
const std::string ExportJPEGOptions::saveAction = utils::UUID::uuid() + ": save";
const std::string ExportJPEGOptions::hideCroppingAction = utils::UUID::uuid() + ": hide cropping";
const std::string ExportJPEGOptions::showCroppingAction = utils::UUID::uuid() + ": show cropping";

namespace {

// Taken off the given width for both sides together, so 480 leaves 428. The left padding below is
// half of it.
constexpr int kSideMargins = 52;
constexpr double kPaddingLeft = 26;
// The heading and "Cropping" stand a little left of the choices.
constexpr double kLabelShift = 4;
constexpr double kRowHeight = 40;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Two blanks and a size of 800 by 600 give "  (800 x 600)"; the blanks set the note off from the
// label's text.
std::string sizeNote(const char* blanks, ExportJPEGOptions::OutputSize size) {
    return std::string(blanks) + "(" + std::to_string(size.width) + " x " + std::to_string(size.height) + ")";
}

} // namespace

std::shared_ptr<ExportJPEGOptions> ExportJPEGOptions::create(int width, int height, std::uint32_t backgroundColor) {
    auto options = std::shared_ptr<ExportJPEGOptions>(new ExportJPEGOptions());
    options->init(width, height, backgroundColor);
    return options;
}

// Low is the answer whenever neither other button is selected, also when nothing is selected. The
// null checks let it be asked before init has made the buttons.
ExportJPEGOptions::OutputSize ExportJPEGOptions::getOutputSize() const {
    if (mediumRes && mediumRes->get_selected()) return MEDIUM;
    if (highRes && highRes->get_selected()) return HIGH;
    return LOW;
}

void ExportJPEGOptions::init(int width, int height, std::uint32_t backgroundColor) {
    const auto radio = [](double w, double h) { return RadioButton::create(w, h, std::nullopt, kWhite, false, true); };
    resGroup = std::make_unique<RadioButtonGroup>();
    croppingButton = radio(60, kRowHeight);
    noCroppingButton = radio(60, kRowHeight);
    croppingGroup = std::make_unique<RadioButtonGroup>();

    saveButton = RoundedButton::create(LanguageManager::t("Save To JPEG", "276"), 120, 30);
    cancelButton = RoundedButton::create(LanguageManager::t("Cancel", "73"), 120, 30, RoundedButton::WHITE_ON_GREY);

    Ordered::init(nullptr, width - kSideMargins, height, backgroundColor, 1, 0, {}, {}, 0);
    panelWidth = width - kSideMargins;
    panelHeight = height;

    highRes = radio(panelWidth, kRowHeight);
    mediumRes = radio(panelWidth, kRowHeight);
    lowRes = radio(panelWidth, kRowHeight);
    set_paddingLeft(kPaddingLeft);

    auto heading = common::ui::Label::create(LanguageManager::t("Save to JPEG", "276"),
                                             constants::Typography::getHeading(kWhite), panelWidth, kRowHeight);
    addItem(common::ui::Spacer::create(panelWidth, 12), false);
    addShifted(heading);
    addItem(common::ui::Spacer::create(panelWidth, 26), false);

    // The notes use the same constants that getOutputSize returns, so the size shown is the size
    // chosen.
    highRes->set_label(LanguageManager::t("High resolution", "9998") + sizeNote("   ", HIGH));
    mediumRes->set_label(LanguageManager::t("Medium resolution", "9999") + sizeNote("  ", MEDIUM));
    lowRes->set_label(LanguageManager::t("Low resolution", "10000") + sizeNote("   ", LOW));
    // The resolutions and the cropping answers are in separate groups, so that a choice in one
    // leaves the other as it is.
    resGroup->addButtons({highRes, mediumRes, lowRes});

    auto cropping = common::ui::Label::create(LanguageManager::t("Cropping", "10042"),
                                              constants::Typography::whiteLabel(), panelWidth, kRowHeight);
    for (const auto& item : {highRes, mediumRes, lowRes}) addItem(item, false);
    addItem(common::ui::Spacer::create(panelWidth, 25), false);
    addShifted(cropping);

    noCroppingButton->set_label(LanguageManager::t("No", "80"));
    croppingButton->set_label(LanguageManager::t("Yes", "79"));
    const Items croppingItems{noCroppingButton, croppingButton};
    addItem(common::ui::Row::create(&croppingItems, panelWidth, 50), false);
    croppingGroup->addButtons({noCroppingButton, croppingButton});

    const Items buttons{cancelButton, common::ui::Spacer::create(30, kRowHeight), saveButton};
    addItem(common::ui::Row::create(&buttons));

    // Uses the four buttons without null checks, so it must stay after their creation.
    addEventListeners();
    addEventListener(platform::Event::REMOVED_FROM_STAGE, listener(this, &ExportJPEGOptions::onRemovedFromStage));
}

// The label is added first and then moved from the x it has as an item of the column: an x of 26
// becomes 22.
void ExportJPEGOptions::addShifted(const std::shared_ptr<platform::DisplayObject>& label) {
    addItem(label, false);
    label->setX(label->x() - kLabelShift);
}

void ExportJPEGOptions::addEventListeners() {
    noCroppingButton->addEventListener(platform::MouseEvent::CLICK, listener(this, &ExportJPEGOptions::noCroppingButtonHandler));
    croppingButton->addEventListener(platform::MouseEvent::CLICK, listener(this, &ExportJPEGOptions::croppingButtonHandler));
    cancelButton->addEventListener(platform::MouseEvent::CLICK, listener(this, &ExportJPEGOptions::cancelButtonHandler));
    saveButton->addEventListener(platform::MouseEvent::CLICK, listener(this, &ExportJPEGOptions::saveButtonHandler));
}

// Mirrors addEventListeners line by line. A listener added there needs its counterpart here, with
// the same event and method, or it stays attached after the panel has left the stage.
void ExportJPEGOptions::removeEventListeners() {
    noCroppingButton->removeEventListener(platform::MouseEvent::CLICK, listener(this, &ExportJPEGOptions::noCroppingButtonHandler));
    croppingButton->removeEventListener(platform::MouseEvent::CLICK, listener(this, &ExportJPEGOptions::croppingButtonHandler));
    cancelButton->removeEventListener(platform::MouseEvent::CLICK, listener(this, &ExportJPEGOptions::cancelButtonHandler));
    saveButton->removeEventListener(platform::MouseEvent::CLICK, listener(this, &ExportJPEGOptions::saveButtonHandler));
}

// The event lives only as long as the dispatch, so a listener that needs the action later has to
// copy it. Cancel and Save can close the dialog during the dispatch, which is why the handlers do
// nothing after it.
void ExportJPEGOptions::raise(const std::string& action) {
    PopupEvent event(PopupEvent::ACTION, action);
    dispatchEvent(event);
}

void ExportJPEGOptions::noCroppingButtonHandler() { raise(hideCroppingAction); }
void ExportJPEGOptions::croppingButtonHandler() { raise(showCroppingAction); }
void ExportJPEGOptions::cancelButtonHandler() { raise(cancelAction); }
void ExportJPEGOptions::saveButtonHandler() { raise(saveAction); }

// Removes itself first, so the clean-up runs once. Clicks are cut off before the groups are
// disposed of, and no click handler can run in between.
void ExportJPEGOptions::onRemovedFromStage() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, listener(this, &ExportJPEGOptions::onRemovedFromStage));
    removeEventListeners();
    resGroup->dispose();
    croppingGroup->dispose();
}

} // namespace popups::export_::exportjpeg
