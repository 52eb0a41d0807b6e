/*
 * Builds the export choices and turns a click on either into one kind of event from the drop
 * itself. The owner listens in one place and compares the event's id with saveToPDF or saveImage.
 * Set-up makes the buttons, then the column, then the listeners; dispose undoes the listeners
 * before the buttons.
 */
#include "editor/header/ExportDrop.h"

#include "common/ui/Col.h"
#include "common/ui/events/MenuButtonEvent.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"
#include "platform/Trace.h"
#include "utils/UUID.h"

namespace editor::header {

// The random prefix changes with each run, so compare with these constants and never store or
// spell out an id.
const std::string ExportDrop::saveToPDF = utils::UUID::uuid() + ": saveToPDF";
const std::string ExportDrop::saveImage = utils::UUID::uuid() + ": saveImage";

namespace {

std::shared_ptr<common::ui::ImageLabelButton> entry(const std::string& icon, const std::string& text) {
    // The drop leaves and rejoins the stage on every opening: its hover stays.
    return common::ui::ImageLabelButton::create(icon, text, false, constants::Typography::getExportDropDownFont(),
                                                ExportDrop::ENTRY_WIDTH, ExportDrop::ENTRY_HEIGHT,
                                                ExportDrop::HOVER_COLOR, 0, false, ExportDrop::ICON_GAP, false);
}

} // namespace

std::shared_ptr<ExportDrop> ExportDrop::create(bool includeImage) {
    auto drop = std::shared_ptr<ExportDrop>(new ExportDrop());
    drop->init(includeImage);
    return drop;
}

void ExportDrop::init(bool includeImage) {
    using language::LanguageManager;
    // Both buttons are made even when the image choice is left out, because the listener methods
    // and dispose use both without a check.
    _saveImageLabel = entry("assets:btnExportImg.svg", LanguageManager::t("Save Image", "610"));
    _saveToPDFLabel = entry("assets:btnExportPdf.svg", LanguageManager::t("Save to PDF", "28"));
    // The PDF entry comes first; the image entry joins below it only when asked for, so without it
    // the button exists but is in no column.
    common::ui::Ordered::Items items{_saveToPDFLabel};
    if (includeImage) items.push_back(_saveImageLabel);
    auto column = common::ui::Col::create(&items, ENTRY_WIDTH);
    addEventListeners();
    set_content(column);
}

void ExportDrop::addEventListeners() {
    _saveToPDFLabel->addEventListener(platform::MouseEvent::CLICK,
                                      platform::listener(this, &ExportDrop::saveToPDFEventHandler));
    _saveImageLabel->addEventListener(platform::MouseEvent::CLICK,
                                      platform::listener(this, &ExportDrop::saveToLabelEventHandler));
}

// Mirrors addEventListeners pair by pair; a listener added there needs its removal here.
void ExportDrop::removeEventListeners() {
    _saveToPDFLabel->removeEventListener(platform::MouseEvent::CLICK,
                                         platform::listener(this, &ExportDrop::saveToPDFEventHandler));
    _saveImageLabel->removeEventListener(platform::MouseEvent::CLICK,
                                         platform::listener(this, &ExportDrop::saveToLabelEventHandler));
}

void ExportDrop::dispose() {
    // Runs first, while both buttons are still whole.
    removeEventListeners();
    _saveToPDFLabel->dispose();
    _saveImageLabel->dispose();
}

// The button's mouse click is not passed on; a new event carrying the id is sent from the drop.
void ExportDrop::saveToPDFEventHandler() {
    platform::trace(": saveToPDF: ");
    dispatchEvent(common::ui::events::MenuButtonEvent(common::ui::events::MenuButtonEvent::CLICK, saveToPDF));
}

void ExportDrop::saveToLabelEventHandler() {
    platform::trace(": saveImageLabel: ");
    dispatchEvent(common::ui::events::MenuButtonEvent(common::ui::events::MenuButtonEvent::CLICK, saveImage));
}

} // namespace editor::header
