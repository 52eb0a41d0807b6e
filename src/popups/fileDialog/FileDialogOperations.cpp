/*
 * Turns clicks on a row of file buttons into operations on a shared file list, after checks that
 * may refuse with an information popup. Delete and Move take two steps: the click opens a popup
 * that the row holds only weakly, and a later popup event carries the operation out. Rename and
 * folder creation go straight to the list's operations object. The Select caption follows the
 * check part's activate and deactivate events, not the click itself. Listeners are bound to this
 * row, so dispose() has to remove them and close whatever popup is still open.
 */
#include "popups/fileDialog/FileDialogOperations.h"

#include "common/ui/VerticalRule.h"
#include "common/ui/events/MenuButtonEvent.h"
#include "constants/Typography.h"
#include "editor/header/ExportDrop.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"
#include "platform/TextField.h"
#include "popups/PopupEvent.h"
#include "popups/alerts/Alert.h"
#include "popups/fileDialog/FileDialog.h"
#include "popups/fileDialog/FileDialogDeleteAlert.h"
#include "popups/fileDialog/FileDialogExportDrop.h"
#include "popups/fileDialog/FileDialogViewOptions.h"
#include "popups/fileDialog/PleaseSelectFileAlert.h"
#include "popups/misc/ReadyMadeEditPopup.h"
#include "utils/TextUtil.h"
#include "utils/Trace.h"

#include <cmath>

namespace popups::fileDialog {

namespace fl = common::ui::components::fileList;
using language::LanguageManager;

namespace {

constexpr double kRenameGap = 2;
// Below the default priority of 0, so listeners for the chooser's removal that use the default run
// before this row ends the move.
constexpr int kMoveRemovedPriority = -1;
// Smallest font a long translated caption shrinks to rather than breaking inside a word.
constexpr double kMinCaptionSize = 7;

// The size at which the caption fits its label (wrapping only between words), no smaller than kMinCaptionSize.
double fittedSize(common::ui::Label& label, const std::string& caption) {
    // The full-size format is set before measuring, so a second fit starts from the nominal size
    // and not from what an earlier one shrank to.
    const auto format = constants::Typography::getFileDialogTopBarActions();
    label.textField->setDefaultTextFormat(format);
    label.textField->setText(caption);
    utils::TextUtil::shrinkToFit(*label.textField, kMinCaptionSize, FileDialogOperations::HEIGHT);
    // The result is read back from the field's default format; without a size there, the nominal
    // size is taken, and 12 if that is missing too.
    return label.textField->defaultTextFormat().size.value_or(format.size.value_or(12));
}

void setCaptionAt(common::ui::Label& label, const std::string& caption, double size) {
    auto format = constants::Typography::getFileDialogTopBarActions();
    format.size = size;
    label.textField->setDefaultTextFormat(format);
    // Set through the label, to centre the field at its size.
    label.set_caption(caption);
}

std::shared_ptr<common::ui::ImageLabelButton> operationButton(const char* icon, const std::string& caption,
                                                              double gap = 0) {
    auto button = common::ui::ImageLabelButton::create(icon, caption, false,
                                                       constants::Typography::getFileDialogTopBarActions(),
                                                       FileDialogOperations::BUTTON_WIDTH, FileDialogOperations::HEIGHT,
                                                       FileDialogOperations::HOVER_COLOR, 0, false, gap);
    return button;
}

// Gives the part after the last slash: "docs/a.txt" yields "a.txt", a path without a slash comes
// back whole, and "docs/" yields an empty string.
std::string lastSegment(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Uses new because std::make_shared can't reach the protected constructor. init() runs once a
// shared_ptr already owns the row.
std::shared_ptr<FileDialogOperations> FileDialogOperations::create(const std::shared_ptr<FileDialogViewOptions>& viewOptions,
                                                                   const std::shared_ptr<fl::FileList>& fileList,
                                                                   const std::shared_ptr<fl::FileListCheck>& check) {
    std::shared_ptr<FileDialogOperations> row(new FileDialogOperations());
    row->init(viewOptions, fileList, check);
    return row;
}

void FileDialogOperations::init(const std::shared_ptr<FileDialogViewOptions>& viewOptions,
                                const std::shared_ptr<fl::FileList>& fileList,
                                const std::shared_ptr<fl::FileListCheck>& check) {
    _selectButton = common::ui::LabelButton::create(LanguageManager::t("Select", "9940"),
                                                    constants::Typography::getFileDialogTopBarActions(), SELECT_WIDTH,
                                                    HEIGHT);
    _deleteButton = operationButton(DELETE_ICON, LanguageManager::t("Delete", "31"));
    _renameButton = operationButton(RENAME_ICON, LanguageManager::t("Rename", "9939"), kRenameGap);
    _moveButton = operationButton(MOVE_ICON, LanguageManager::t("Move", "10082"));
    // Left to right as shown. The buttons must exist by now because Row::init takes them as its
    // items; Export is put in front later by addExport().
    const Items items{_moveButton, _renameButton, _deleteButton, common::ui::VerticalRule::create(RULE_WIDTH, HEIGHT),
                      _selectButton};
    Row::init(&items, {}, {}, 0, 1, 0, {}, {}, 0);
    _dialogViewOptions = viewOptions;
    _fileList = fileList;
    _check = check;
    _operation = _fileList->createOperations();
    // Needs the buttons and the finished row, since it ends in a reorder(). _exportButton is still
    // null here and is skipped.
    fitCaptions();

    using platform::listener;
    _moveButton->addEventListener(platform::MouseEvent::CLICK, listener(this, &FileDialogOperations::moveHandler));
    _renameButton->addEventListener(platform::MouseEvent::CLICK, listener(this, &FileDialogOperations::renameHandler));
    _deleteButton->addEventListener(platform::MouseEvent::CLICK, listener(this, &FileDialogOperations::deleteHandler));
    _selectButton->addEventListener(platform::MouseEvent::CLICK, listener(this, &FileDialogOperations::selectHandler));
    _check->addEventListener(platform::Event::ACTIVATE, listener(this, &FileDialogOperations::checkActivateHandler));
    _check->addEventListener(platform::Event::DEACTIVATE, listener(this, &FileDialogOperations::checkDeactivateHandler));
}

// Only 1 takes the singular, so 0 is plural too: 1 gives "1 item" and 3 gives "3 items", with the
// noun translated and the number put in front.
std::string FileDialogOperations::formatItemsString(int count) {
    return std::to_string(count) + " " + (count == 1 ? LanguageManager::t("item") : LanguageManager::t("items"));
}

void FileDialogOperations::showInformation(const std::string& text) {
    managers::PopupManager::get_instance()->showPopup(
        alerts::Alert::create(LanguageManager::t("Information"), text, nullptr, std::nullopt, 100));
}

// Expects one call per row, since _exportButton and _exportDrop each hold a single object and
// dispose() cleans up only the drop held last.
void FileDialogOperations::addExport(const std::shared_ptr<FileDialog>& dialog, bool showSaveImage) {
    _exportButton = operationButton(EXPORT_ICON, LanguageManager::t("Export", "96"));
    addItemAt(_exportButton, 0);
    // The new caption may be the longest of the row, so the common size is worked out again with
    // Export included.
    fitCaptions();
    _exportDrop = FileDialogExportDrop::create(dialog, _exportButton, showSaveImage);
    _exportDrop->addEventListener(common::ui::events::MenuButtonEvent::CLICK,
                                  platform::listener(this, &FileDialogOperations::exportMenuCommandHandler));
}

bool FileDialogOperations::searchActive() const { return _dialogViewOptions->get_searchEnabled(); }

// The checks run in order and the first that fails shows its notice, so a refusal brings one
// popup, not several. The verb is joined into the English sentence before translation: "move"
// looks up "You can not move files while searching.", so a new verb needs its own translated
// sentences.
bool FileDialogOperations::operationsAvailable(const std::string& operation) {
    if (_fileList->hasPendingCloudRequests()) {
        showInformation(LanguageManager::t("There are still pending cloud requests. Please wait a moment."));
        return false;
    }
    if (searchActive()) {
        showInformation(LanguageManager::t("You can not " + operation + " files while searching."));
        return false;
    }
    if (_check->isSelectionCloudOnly()) {
        showInformation(LanguageManager::t("You can not " + operation + " files that have not yet been synchronized."));
        return false;
    }
    return true;
}

// The wording follows the mode: with check mode off the user selects an item, otherwise items are
// checked.
void FileDialogOperations::showNotCheckedInformation() {
    showInformation(_check->get_selectMode() == fl::SelectMode::NONE
                        ? LanguageManager::t("You have not selected any item.")
                        : LanguageManager::t("You have not checked any items."));
}

void FileDialogOperations::moveHandler() {
    if (!operationsAvailable("move")) return;
    // Comes after operationsAvailable(), so a search or pending request is reported before an
    // empty selection.
    if (_check->getCheckedItemCount() == 0) return showNotCheckedInformation();
    startMoving();
}

// Makes no checks of its own; moveHandler() does them first, and another caller has to do the
// same. The list stays in its moving state from here until the chooser's removal handler or
// dispose() calls finishMoving(), so each start is paired with one finish.
void FileDialogOperations::startMoving() {
    _fileList->startMoving();
    _moveFileSystem = _fileList->createMoveFileSystem();
    auto popup = fl::FileMovePopup::create(_moveFileSystem);
    // Listening for the removal, not for a certain action, ends the moving state however the
    // chooser is closed, cancelling included.
    popup->addEventListener(platform::Event::REMOVED_FROM_STAGE,
                            platform::listener(this, &FileDialogOperations::fileMovePopupRemovedFromStageHandler),
                            false, kMoveRemovedPriority);
    popup->addEventListener(PopupEvent::ACTION, platform::listener(this, &FileDialogOperations::fileMovePopupActionHandler));
    _movePopup = popup;
    managers::PopupManager::get_instance()->showPopup(popup);
}

void FileDialogOperations::fileMovePopupActionHandler(platform::Event& event) {
    if (static_cast<PopupEvent&>(event).action != fl::FileMovePopup::MOVE) return;
    // This local strong reference keeps the chooser alive through closePopup(), even if the
    // removal handler clears _movePopup in the meantime.
    const auto popup = _movePopup.lock();
    if (!popup) return;
    // Read before closing: the chooser's list goes with it.
    const std::string destination = popup->get_moveToItemPath();
    managers::PopupManager::get_instance()->closePopup(popup);
    _operation->moveTo(destination);
}

// The listeners must be named by the same event type and method as in startMoving(); a listener
// added there needs its counterpart here.
void FileDialogOperations::unlistenMovePopup(fl::FileMovePopup& popup) {
    popup.removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                              platform::listener(this, &FileDialogOperations::fileMovePopupRemovedFromStageHandler));
    popup.removeEventListener(PopupEvent::ACTION, platform::listener(this, &FileDialogOperations::fileMovePopupActionHandler));
}

// Closes what startMoving() opened. Clearing _movePopup also tells dispose() that no move is left
// to finish, so finishMoving() isn't called a second time.
void FileDialogOperations::fileMovePopupRemovedFromStageHandler() {
    if (const auto popup = _movePopup.lock()) unlistenMovePopup(*popup);
    _movePopup.reset();
    _fileList->finishMoving();
}

// Asks whether the selected item is editable and not how many are checked, so unlike Move and
// Delete there is no notice for a count of 0.
void FileDialogOperations::renameHandler() {
    if (!operationsAvailable("rename")) return;
    if (_fileList->get_selectedIsEditable()) _operation->startRename();
    else showInformation(LanguageManager::t("You can not rename this folder."));
}

void FileDialogOperations::deleteHandler() {
    if (!operationsAvailable("delete")) return;
    const int count = _check->getCheckedItemCount();
    if (count == 0) return showNotCheckedInformation();
    // The confirmation names one item or a number: with check mode off, a selected "docs/a.txt"
    // appears as 'a.txt' in quotes; in check mode three checked items appear as "3 items".
    const std::string name = _check->get_selectMode() == fl::SelectMode::NONE
                                 ? "'" + lastSegment(_fileList->get_selectedItemPath().value_or("")) + "'"
                                 : formatItemsString(count);
    auto alert = FileDialogDeleteAlert::create(name);
    managers::PopupManager::get_instance()->showPopup(alert);
    alert->addEventListener(PopupEvent::ACTION,
                            platform::listener(this, &FileDialogOperations::deleteAlertPopupDialogActionHandler));
    // Held weakly, so the row doesn't keep the alert alive; the action handler and dispose() both
    // have to lock it before use.
    _deleteAlert = alert;
}

// The first action settles the alert, whichever it is: the pointer is cleared and the listener
// removed before the action is looked at, so a second one can't delete again. Only the yes action
// deletes.
void FileDialogOperations::deleteAlertPopupDialogActionHandler(platform::Event& event) {
    const auto alert = _deleteAlert.lock();
    _deleteAlert.reset();
    if (!alert || _disposed) return;
    alert->removeEventListener(PopupEvent::ACTION,
                               platform::listener(this, &FileDialogOperations::deleteAlertPopupDialogActionHandler));
    if (static_cast<PopupEvent&>(event).action == alert->get_yesAction()) _operation->deleteItem();
}

void FileDialogOperations::selectHandler() {
    if (searchActive()) {
        showInformation(LanguageManager::t("You can not switch to select mode while searching."));
        return;
    }
    // Any mode other than NONE goes back to NONE, so the button works as a toggle. The caption
    // isn't touched here: it changes when the check part raises ACTIVATE or DEACTIVATE, which also
    // covers a mode switched from elsewhere.
    _check->set_selectMode(_check->get_selectMode() == fl::SelectMode::NONE ? fl::SelectMode::ALL : fl::SelectMode::NONE);
}

void FileDialogOperations::checkActivateHandler() {
    // Takes the size stored by fitCaptions(), so the new word matches the icon captions. The
    // button needs no resize, being already wide enough for both words.
    setCaptionAt(*_selectButton, LanguageManager::t("Done", "9884"), _captionSize);
}

void FileDialogOperations::checkDeactivateHandler() {
    setCaptionAt(*_selectButton, LanguageManager::t("Select", "9940"), _captionSize);
}

// One size for the captions of the row: the largest at which each caption of the icon buttons fits, so that a long
// translation shrinks them together instead of one by one; Select (and Done) takes that size too, its button as
// wide as the longer of its two captions needs.
void FileDialogOperations::fitCaptions() {
    // The captions are copied out first, because measuring writes to the labels' text fields.
    std::vector<std::pair<common::ui::Label*, std::string>> captions;
    for (const auto& button : {_exportButton, _moveButton, _renameButton, _deleteButton})
        if (button) captions.emplace_back(button->_label.get(), button->_label->get_caption());
    double size = constants::Typography::getFileDialogTopBarActions().size.value_or(12);
    // The smallest fitting size wins: if Move and Delete fit at 12 but a long Export only at 9,
    // size ends at 9. The nominal size is the upper limit.
    for (const auto& [label, caption] : captions) size = std::min(size, fittedSize(*label, caption));
    _captionSize = size;
    // A second pass is needed because measuring left each label at its own size; only now is the
    // common one known.
    for (const auto& [label, caption] : captions) setCaptionAt(*label, caption, size);
    // The caption now showing is kept and put back below, so a refit from addExport() while the
    // button reads Done doesn't turn it into Select.
    const std::string select = _selectButton->get_caption();
    double width = SELECT_WIDTH;
    // A separate field measures both words, so the button itself never shows the one that isn't
    // current.
    auto probe = platform::TextField::create();
    auto format = constants::Typography::getFileDialogTopBarActions();
    format.size = size;
    probe->setDefaultTextFormat(format);
    for (const auto& caption : {LanguageManager::t("Select", "9940"), LanguageManager::t("Done", "9884")}) {
        probe->setText(caption);
        // SELECT_WIDTH is the lower limit: a text 30.2 wide needs 31 + 4 = 35 and leaves 40, while
        // one 51.3 wide needs 52 + 4 = 56 and widens the button.
        width = std::max(width, std::ceil(probe->textWidth()) + 4);
    }
    _selectButton->resize(width, HEIGHT);
    setCaptionAt(*_selectButton, select, size);
    // The Select button may have changed width, so the row has to place its items anew.
    reorder();
}

void FileDialogOperations::exportMenuCommandHandler(platform::Event& event) {
    const auto path = _fileList->get_selectedItemPath();
    utils::trace(utils::here("FileDialogOperations", "exportMenuCommandHandler"),
                 ": exportMenuCommand: " + path.value_or("null"));
    auto* manager = managers::PopupManager::get_instance();
    // The checks come before the button id is read: without a selection, or with a path that
    // begins with a colon, a popup is shown and no export event goes out, whichever entry was
    // chosen.
    if (!path) return manager->showPopup(PleaseSelectFileAlert::create(LanguageManager::t("File Dialog")));
    if (path->starts_with(":")) return manager->showPopup(misc::ReadyMadeEditPopup::create());
    const auto& id = static_cast<common::ui::events::MenuButtonEvent&>(event).buttonID;
    // The row exports nothing itself; it raises an event under its own name for the dialog to act
    // on. An id other than these two is ignored.
    if (id == editor::header::ExportDrop::saveImage) dispatchEvent(platform::Event(SAVE_IMAGE));
    else if (id == editor::header::ExportDrop::saveToPDF) dispatchEvent(platform::Event(SAVE_TO_PDF));
}

// Doesn't go through operationsAvailable(): pending cloud requests don't stop a new folder, while
// a search or a cloud-only selection does, each with its own wording.
void FileDialogOperations::createFolder() {
    if (searchActive()) return showInformation(LanguageManager::t("You can not create folders while searching."));
    if (_check->isSelectionCloudOnly())
        return showInformation(
            LanguageManager::t("You can not create folders in folders that have not yet been synchronized."));
    _operation->startCreateFolder();
}

FileDialogOperations::Path FileDialogOperations::existingItemPath(const std::string& path) {
    const auto& source = _fileList->dataSource();
    // An exact match is looked for first, so that where names differ only in case, the one asked
    // for is returned and not its neighbour.
    if (source->fileSystem->doesItemExistAnywhere(source->rootFolderItemData, path)) return path;
    const std::string folder = fl::FileListOperations::getItemParent(path);
    // Otherwise the parent folder is searched for the name with letter case aside: for
    // "docs/A.txt" with "docs/a.txt" present, the result is "docs/a.txt", spelled as the item is.
    const auto taken = fl::FileListSelect::takenNameIn(*source, folder, lastSegment(path), nullptr);
    if (!taken) return std::nullopt;
    // At the root the folder is empty, and the name stands alone without a leading slash.
    return folder.empty() ? *taken : folder + "/" + *taken;
}

// Has three results, so callers must test for null before reading the bool: null means refused
// with a notice already shown, false that nothing stands at the path, true that an item does.
std::optional<bool> FileDialogOperations::saveAvailable(const Path& path) {
    if (!path) {
        showInformation(LanguageManager::t("No file to save has been entered."));
        return std::nullopt;
    }
    // The destination decides, not the selection: a cloud-only folder, or a cloud-only item at the path.
    const auto existing = existingItemPath(*path);
    const auto folder = _fileList->getItemDataByItemPath(fl::FileListOperations::getItemParent(*path));
    // The item is looked up by the spelling found, not the one entered. A folder or item the list
    // has no data for gives null and doesn't block the save.
    const auto item = existing ? _fileList->getItemDataByItemPath(*existing) : nullptr;
    if ((folder && folder->type == utils::FileSystemItemDataType::CLOUD) ||
        (item && item->type == utils::FileSystemItemDataType::CLOUD)) {
        showInformation(LanguageManager::t("You can not save files to folders that have not yet been synchronized."));
        return std::nullopt;
    }
    return existing.has_value();
}

void FileDialogOperations::dispose() {
    // Set before anything is closed, so a delete answer that still arrives during or after the
    // teardown is dropped by its handler.
    _disposed = true;
    using platform::listener;
    _moveButton->removeEventListener(platform::MouseEvent::CLICK, listener(this, &FileDialogOperations::moveHandler));
    _renameButton->removeEventListener(platform::MouseEvent::CLICK, listener(this, &FileDialogOperations::renameHandler));
    _deleteButton->removeEventListener(platform::MouseEvent::CLICK, listener(this, &FileDialogOperations::deleteHandler));
    _selectButton->removeEventListener(platform::MouseEvent::CLICK, listener(this, &FileDialogOperations::selectHandler));
    _check->removeEventListener(platform::Event::ACTIVATE, listener(this, &FileDialogOperations::checkActivateHandler));
    _check->removeEventListener(platform::Event::DEACTIVATE, listener(this, &FileDialogOperations::checkDeactivateHandler));
    // The drop exists only if addExport() was called.
    if (_exportDrop) {
        _exportDrop->removeEventListener(common::ui::events::MenuButtonEvent::CLICK,
                                         listener(this, &FileDialogOperations::exportMenuCommandHandler));
        _exportDrop->dispose();
    }
    // What this row opened must not answer into a dialog that is gone.
    auto* manager = managers::PopupManager::get_instance();
    if (const auto alert = _deleteAlert.lock()) {
        // The listener goes before the popup is closed, so an action raised by the closing can't
        // reach this row.
        alert->removeEventListener(PopupEvent::ACTION,
                                   listener(this, &FileDialogOperations::deleteAlertPopupDialogActionHandler));
        _deleteAlert.reset();
        manager->closePopup(alert);
    }
    if (const auto popup = _movePopup.lock()) {
        // With the listeners removed first, closing the chooser no longer runs the removal
        // handler, so finishMoving() is called by hand below. If the chooser had already left the
        // stage, _movePopup is empty and this block is skipped.
        unlistenMovePopup(*popup);
        _movePopup.reset();
        manager->closePopup(popup);
        _fileList->finishMoving();
    }
}

} // namespace popups::fileDialog
