/*
 * Runs the Open dialog from the remembered folder to the open callback. init() reads the folder
 * from the settings store and starts the base dialog on it; later, buttons and double clicks
 * arrive as actions at one handler. openSelected() checks the selection, writes the folder back
 * for the next dialog and only then calls the callback.
 */
#include "popups/fileDialog/OpenDialog.h"

#include "language/LanguageManager.h"
#include "platform/Listener.h"
#include "popups/fileDialog/FileDialogOperations.h"
#include "store/Store.h"
#include "utils/Trace.h"

namespace popups::fileDialog {

namespace fl = common::ui::components::fileList;
using language::LanguageManager;

std::shared_ptr<OpenDialog> OpenDialog::create(std::shared_ptr<utils::FileSystemInterface> store,
                                               OpenCallback openCallback, ReadyCallback readyCallback) {
    std::shared_ptr<OpenDialog> dialog(new OpenDialog());
    dialog->init(std::move(store), std::move(openCallback), std::move(readyCallback));
    return dialog;
}

std::vector<PopupButtonDescriptor> OpenDialog::createButtons() {
    return createButtonsInternal({.title = LanguageManager::t("Open", "176"), .action = OPEN, .semantic = {}, .width = {}, .left = false});
}

void OpenDialog::init(std::shared_ptr<utils::FileSystemInterface> store, OpenCallback openCallback,
                      ReadyCallback readyCallback) {
    // The parameter `store` does not hide the namespace here, since a name before :: is looked up
    // only among namespaces and types.
    const auto stored = store::Store::get_instance()->get(LAST_FILE_PATH_KEY);
    const std::string folder = stored.is_string() ? stored.get<std::string>() : std::string();
    auto source = fl::FileListDataSource::create(std::move(store), folder);
    FileDialog::init(std::move(source), LanguageManager::t("Open", "24"), DEFAULT_WIDTH, DEFAULT_HEIGHT,
                     createButtons());
    _openCallback = std::move(openCallback);
    addEventListener(PopupEvent::ACTION, platform::listener(this, &OpenDialog::onPopupDialogAction));
    // The second base init comes last, when the callback and the action listener are in place for
    // whatever it sets off.
    FileDialog::init(std::move(readyCallback));
}

void OpenDialog::onPopupDialogAction(PopupEvent& event) {
    utils::trace(utils::here("OpenDialog", "onPopupDialogAction"), "onPopupActionAction(): " + event.action);
    if (event.action == DOUBLE_CLICK || event.action == OPEN) openSelected();
    else if (event.action == NEW_FOLDER) _dialogOperations->createFolder();
    else if (event.action == OPEN_FILE_LOCATION) _fileList->openFileManager();
}

void OpenDialog::openSelected() {
    const auto path = _fileList->get_selectedItemPath();
    // No selection ends quietly; a path without item data gets a message.
    if (!path) return;
    utils::trace(utils::here("OpenDialog", "onPopupDialogAction"), "onPopupActionAction(): open: " + *path);
    const auto item = _fileListSource->getItemDataByItemPath(*path, false);
    if (!item) return showInformation(LanguageManager::t("No file to open has been selected."));
    // Tested before the cloud type, so a folder is entered whatever its type.
    if (item->folder) return _fileList->select().openFolder(item);
    if (item->type == utils::FileSystemItemDataType::CLOUD)
        return showInformation(LanguageManager::t("You can not open files that have not yet been synchronized."));
    const std::string folder = fl::FileListOperations::getItemParent(*path);
    utils::trace(utils::here("OpenDialog", "onPopupDialogAction"), "store path", folder);
    // Stored before the callback answers, so the folder is remembered even when the file is turned
    // down.
    store::Store::get_instance()->put(LAST_FILE_PATH_KEY, folder);
    // Keep the dialog alive through a callback that closes it.
    const auto self = sharedAs<OpenDialog>();
    // Without a callback, or when it answers false, the dialog stays open.
    if (_openCallback && _openCallback(_fileListSource->fileSystem, *path)) closeSelf();
}

void OpenDialog::dispose() {
    removeEventListener(PopupEvent::ACTION, platform::listener(this, &OpenDialog::onPopupDialogAction));
    FileDialog::dispose();
}

} // namespace popups::fileDialog
