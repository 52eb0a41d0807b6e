/*
 * Builds a popup holding a simple tree list of folders and tells its owner which folder is chosen.
 * Creation runs the base popup's setup first, then places the list in the content box that setup
 * provides, and last ties both footer buttons to the list's focus and a key. The chosen path isn't
 * stored here: it is read from the list's selection at each request, so it needs a popup whose
 * setup has finished.
 */
#include "common/ui/components/fileList/FileMovePopup.h"

#include "common/ui/components/RoundedButton.h"
#include "common/ui/components/fileList/FileList.h"
#include "common/ui/components/fileList/FileListItemBase.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "platform/Error.h"

namespace common::ui::components::fileList {

std::shared_ptr<FileMovePopup> FileMovePopup::create(std::shared_ptr<utils::FileSystemInterface> fileSystem) {
    std::shared_ptr<FileMovePopup> popup(new FileMovePopup());
    popup->init(std::move(fileSystem));
    return popup;
}

void FileMovePopup::init(std::shared_ptr<utils::FileSystemInterface> fileSystem) {
    using language::LanguageManager;
    Options options;
    options.title = LanguageManager::t("Move To", "10084");
    options.footers = std::vector<popups::PopupButtonDescriptor>{
        {.title = LanguageManager::t("Cancel", "73"), .action = CANCEL, .semantic = "outline"},
        {.title = LanguageManager::t("Move Here", "9945"), .action = MOVE}};
    // The options are moved away here, so the title and footers must be complete before this call.
    Popup::init(WIDTH, HEIGHT, std::move(options));

    using constants::Typography;
    FileListStyle style;
    style.fileNameTextFormat = Typography::getFileDialogMovingFileName();
    style.dateTimeTextFormat = Typography::getFileDialogMovingDateTime();
    style.selectedFileNameTextFormat = Typography::getFileDialogMovingFileNameSelected();
    style.selectedDateTimeTextFormat = Typography::getFileDialogMovingDateTimeSelected();
    style.itemSelectionBackground = 0xCCCCCC;
    style.backgroundColor = 0xFFFFFF;
    style.borders = false;
    auto source = FileListDataSource::create(std::move(fileSystem), "", false, std::string("Library"));
    _fileList = FileList::create(550, 513, source, FileListViewType::LIST, style, ListType::SIMPLE);
    // Without a content box the list has nowhere to go, so the throw ends creation and the caller
    // gets no popup.
    if (!get_contentBox()) throw platform::Error("Context box not created");
    get_contentBox()->set_verticalAlignment("top");
    get_contentBox()->set_content(_fileList);
    createSoftFocusManager();
    for (const auto& [action, key] : {std::pair{MOVE, 13}, std::pair{CANCEL, 27}}) {
        // A footer without a button for the action is skipped, leaving that key unbound.
        if (const auto button = getFooterButtonFromAction(action)) {
            button->addFocusReceiver(_fileList);
            button->setActionKey(key);
        }
    }
    _fileList->init(nullptr);
}

std::string FileMovePopup::get_moveToItemPath() const {
    // A selected row wins over the folder on show. With nothing selected, a grid showing "a/b"
    // yields "a/b", while a tree list yields "", the root.
    auto& select = _fileList->select();
    if (select.selectedItemSprite) return select.selectedItemSprite->itemData->filePath;
    if (select.get_viewType() == FileListViewType::GRID) return select.gridFolder.value_or("");
    return "";
}

void FileMovePopup::dispose() {
    Popup::dispose();
    _fileList->dispose();
}

} // namespace common::ui::components::fileList
