/*
 * Builds a file browser in two steps: the first init creates the frame, list, view options,
 * operations and path bar and wires their events, the second lays them out and starts the list.
 * Events from the parts come back here: a reload refreshes the count, a double click is sent on as
 * a popup action, and an export request opens another popup for the selected file. Disposal undoes
 * the wiring, then the parts, then the frame, and may start a cloud preload.
 */
#include "popups/fileDialog/FileDialog.h"

#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "common/ui/components/RoundedButton.h"
#include "common/ui/components/fileList/FileListEvent.h"
#include "constants/KeyboardCodes.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "managers/ScreenFactory.h"
#include "platform/Error.h"
#include "platform/Listener.h"
#include "popups/alerts/Alert.h"
#include "popups/fileDialog/FileDialogOperations.h"
#include "popups/fileDialog/FileDialogPathPanel.h"
#include "popups/fileDialog/FileDialogViewOptions.h"
#include "popups/fileDialog/OnlyDrillsCanBeExportedAlert.h"
#include "store/Store.h"
#include "sync/FileSystem.h"
#include "sync/PreloadFileSystem.h"
#include "cloudclient/RemoteFileSystem.h"
#include "documentstore/StoreDisk.h"
#include "utils/Trace.h"

#include <cmath>

namespace popups::fileDialog {

namespace fl = common::ui::components::fileList;
using language::LanguageManager;

namespace {

constexpr int kContentWidthMargin = 20;
constexpr int kContentHeightMargin = 5;
constexpr const char* kDrillExtension = ".drl";

} // namespace

std::vector<PopupButtonDescriptor> FileDialog::createButtonsInternal(const PopupButtonDescriptor& confirm) {
    using common::ui::components::RoundedButton;
    // The key bindings find buttons by action, so Return works only if the confirming button
    // passed in carries OPEN.
    return {{.title = LanguageManager::t("New Folder", "71"), .action = NEW_FOLDER,
             .semantic = RoundedButton::OUTLINE, .width = FOOTER_WIDE_BUTTON, .left = true},
            {.title = LanguageManager::t("Open File Location"), .action = OPEN_FILE_LOCATION,
             .semantic = RoundedButton::OUTLINE, .width = FOOTER_WIDE_BUTTON, .left = true},
            {.title = LanguageManager::t("Cancel", "73"), .action = CANCEL, .semantic = RoundedButton::OUTLINE,
             .width = {}, .left = false},
            confirm};
}

// The space is added outside the translated text, so translations need not carry it.
std::string FileDialog::labelText() { return LanguageManager::t("Drill name:", "83") + " "; }

std::string FileDialog::hintText() { return LanguageManager::t("Type a drill name", "9941"); }

std::string FileDialog::formatItemsString(int count) { return FileDialogOperations::formatItemsString(count); }

// Judges the path by its ending alone; no selection counts as not valid.
bool FileDialog::isValidDrillFile(const std::optional<std::string>& path) {
    return path && utils::StoreDisk::lower(*path).ends_with(kDrillExtension);
}

void FileDialog::showInformation(const std::string& message) { FileDialogOperations::showInformation(message); }

void FileDialog::init(std::shared_ptr<fl::FileListDataSource> source, const std::string& title, unsigned width,
                      unsigned height, std::vector<PopupButtonDescriptor> buttons, int reservedHeight, bool embedded) {
    _embedded = embedded;
    Options options;
    options.title = title;
    options.footers = std::move(buttons);
    // One switch for the whole frame: an embedded dialog loses header, footer, close box,
    // notification and shadow together.
    options.closable = options.showFooter = options.showHeader = options.hasNotification = options.shadow = !embedded;
    Popup::init(width, height, std::move(options));

    // The parameter is empty after this move; code below has to use the member.
    _fileListSource = std::move(source);
    // The content size is asked of the popup, so this has to follow Popup::init.
    _fileDialogContentWidth = int(std::trunc(get_contentWidth())) - kContentWidthMargin;
    _fileDialogContentHeight = int(std::trunc(get_contentHeight())) - kContentHeightMargin;
    _itemsCount = common::ui::Label::create(formatItemsString(0), constants::Typography::getFormatToolTip(),
                                            _fileDialogContentWidth, ITEMS_COUNT_HEIGHT, 0, 1, 0, false, "left",
                                            "middle");
    // The list gets what the fixed rows leave. With a content height of 500 and nothing reserved:
    // 500 - 5 - 110 = 385.
    _fileList = fl::FileList::create(_fileDialogContentWidth,
                                     _fileDialogContentHeight - reservedHeight - LIST_ALLOWANCE, _fileListSource);
    const auto check = _fileList->createCheck();
    // The view options come first because both the operations and the path bar are built on them.
    _dialogViewOptions = FileDialogViewOptions::create(_fileList);
    _dialogOperations = FileDialogOperations::create(_dialogViewOptions, _fileList, check);
    _pathPanel = FileDialogPathPanel::create(_dialogViewOptions, _fileList, _fileDialogContentWidth, PATH_PANEL_HEIGHT);

    using platform::listener;
    // saveToPDFHandler and saveImageHandler are virtual, so a subclass override is reached through
    // these same listeners.
    _dialogOperations->addEventListener(FileDialogOperations::SAVE_TO_PDF, listener(this, &FileDialog::saveToPDFHandler));
    _dialogOperations->addEventListener(FileDialogOperations::SAVE_IMAGE, listener(this, &FileDialog::saveImageHandler));
    _fileList->addEventListener(fl::FileListEvent::ITEM_DOUBLE_CLICK, listener(this, &FileDialog::onItemDoubleClick));
    _fileList->addEventListener(fl::FileListEvent::RELOAD, listener(this, &FileDialog::fileListReloadHandler));
    if (!embedded) addEventListener(platform::Event::ENTER_FRAME, listener(this, &FileDialog::drawHandler));
    createSoftFocusManager();
    bindListKey(OPEN, constants::KeyboardCodes::KEYBOARD_RETURN);
    bindListKey(CANCEL, constants::KeyboardCodes::KEYBOARD_ESCAPE);
}

void FileDialog::bindListKey(const std::string& action, int keyCode) {
    const auto button = getFooterButtonFromAction(action);
    // A dialog without such a button, for instance one given no footer, simply leaves the key
    // unbound.
    if (!button) return;
    button->addFocusReceiver(_fileList);
    button->setActionKey(keyCode);
}

// Needs the first init to have run, since createContent uses the parts built there. The list
// starts last, once it sits in the content box.
void FileDialog::init(ReadyCallback readyCallback) {
    const auto& box = get_contentBox();
    if (!box) throw platform::Error("Context box not created");
    box->set_verticalAlignment("bottom");
    box->set_content(createContent());
    _fileList->init(std::move(readyCallback));
}

std::shared_ptr<platform::DisplayObject> FileDialog::createContent() {
    // The export entry is added here rather than in the first init, so a subclass that replaces
    // createContent without calling this one has to add it itself. The dialog must already be
    // owned by a shared_ptr for sharedAs.
    _dialogOperations->addExport(sharedAs<FileDialog>(), getShowExportSaveImage());
    const auto items = createStandartComponents();
    return common::ui::Col::create(&items);
}

// Rows from top to bottom. Their fixed heights are summed in LIST_ALLOWANCE, so a row added or
// resized here needs the same change there, or the list no longer fits the space left.
std::vector<std::shared_ptr<platform::DisplayObject>> FileDialog::createStandartComponents() {
    const common::ui::Ordered::Items top{_dialogViewOptions, _dialogOperations};
    return {common::ui::Row::create(&top, _fileDialogContentWidth, TOP_BAR_HEIGHT, 0, 1, 0, "spaceBetween"),
            common::ui::Spacer::create(1, TOP_SPACER_HEIGHT), _pathPanel, _fileList, _itemsCount};
}

void FileDialog::updateItemsCount() { _itemsCount->set_caption(formatItemsString(_fileList->get_itemsCount())); }

void FileDialog::fileListReloadHandler(platform::Event&) { updateItemsCount(); }

void FileDialog::onItemDoubleClick(platform::Event&) {
    utils::trace(utils::here("FileDialog", "onItemDoubleClick"), "onItemDoubleClick()");
    // Sent as an ordinary popup action, so the subclass handles it in the same place as its footer
    // buttons.
    PopupEvent event(PopupEvent::ACTION, DOUBLE_CLICK);
    dispatchEvent(event);
}

void FileDialog::drawHandler() {
    const auto& spinner = get_cloudSpinner();
    if (!spinner) return;
    // Read afresh each frame, so no cloud code has to tell the dialog when work starts or ends.
    spinner->setVisible(utils::RemoteFileSystem::activeRequestsCount.load() > 0 || utils::FileSystem::isSyncing());
}

void FileDialog::exportTo(const char* screenId) {
    const auto path = _fileList->get_selectedItemPath();
    std::shared_ptr<Popup> popup;
    // A folder, another file type or no selection leads to the alert instead of the export popup.
    if (isValidDrillFile(path))
        popup = std::dynamic_pointer_cast<Popup>(managers::ScreenFactory::make(screenId, std::string(*path)));
    else
        popup = OnlyDrillsCanBeExportedAlert::create(LanguageManager::t("File Dialog"));
    // Stays null when the factory's result is not a Popup; then nothing is shown.
    if (popup) managers::PopupManager::get_instance()->showPopup(popup);
}

void FileDialog::saveToPDFHandler(platform::Event&) { exportTo(managers::ScreenFactory::EXPORT_PDF_POPUP); }

void FileDialog::saveImageHandler(platform::Event&) { exportTo(managers::ScreenFactory::EXPORT_JPEG_POPUP); }

void FileDialog::closeSelf() { managers::PopupManager::get_instance()->closePopup(sharedAs<Popup>()); }

void FileDialog::dispose() {
    // The flag is set before any work, so a repeated or nested call returns at once. The parts are
    // used without null checks, so the first init must have run.
    if (_disposed) return;
    _disposed = true;
    using platform::listener;
    // Listeners go before the parts are disposed, so nothing a part sends while shutting down
    // reaches this dialog.
    _dialogOperations->removeEventListener(FileDialogOperations::SAVE_TO_PDF, listener(this, &FileDialog::saveToPDFHandler));
    _dialogOperations->removeEventListener(FileDialogOperations::SAVE_IMAGE, listener(this, &FileDialog::saveImageHandler));
    _dialogViewOptions->dispose();
    _dialogOperations->dispose();
    _fileList->removeEventListener(fl::FileListEvent::ITEM_DOUBLE_CLICK, listener(this, &FileDialog::onItemDoubleClick));
    _fileList->removeEventListener(fl::FileListEvent::RELOAD, listener(this, &FileDialog::fileListReloadHandler));
    _fileList->dispose();
    _pathPanel->dispose();
    // Runs for an embedded dialog too, though only a framed one added this listener.
    removeEventListener(platform::Event::ENTER_FRAME, listener(this, &FileDialog::drawHandler));
    Popup::dispose();
    const auto loggedIn = store::Store::get_instance()->get("isLoggedIn");
    // The type is checked before the value is read: a missing or non-boolean entry counts as
    // logged out, where get would fail on it.
    if (loggedIn.is_boolean() && loggedIn.get<bool>()) utils::PreloadFileSystem::get_instance().startPreloadInternal(false);
}

} // namespace popups::fileDialog
