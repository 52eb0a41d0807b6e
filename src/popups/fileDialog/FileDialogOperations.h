#pragma once

#include "common/ui/ImageLabelButton.h"
#include "common/ui/LabelButton.h"
#include "common/ui/Row.h"
#include "common/ui/components/fileList/FileList.h"
#include "common/ui/components/fileList/FileMovePopup.h"

#include <memory>
#include <optional>
#include <string>

namespace popups::fileDialog {

class FileDialog;
class FileDialogDeleteAlert;
class FileDialogExportDrop;
class FileDialogViewOptions;

// The right end of a file dialog's top bar: Export (once added), Move, Rename, Delete and Select/Done. Each
// operation is checked against the list's state first (pending cloud listings, a search, cloud-only items, the
// count) and refused with a notice; Move goes through the "Move To" chooser and Delete through a confirmation.
// Raises "saveToPDF" or "saveImage" on itself for an export the dialog carries out.
class FileDialogOperations : public common::ui::Row {
    PLATFORM_CLASS(FileDialogOperations)

    using Path = std::optional<std::string>;

    static constexpr const char* SAVE_IMAGE = "saveImage";
    static constexpr const char* SAVE_TO_PDF = "saveToPDF";
    static constexpr const char* EXPORT_ICON = "filelist:filedialog_export.svg";
    static constexpr const char* MOVE_ICON = "filelist:filedialog_move_icon.svg";
    static constexpr const char* RENAME_ICON = "filelist:filedialog_rename_icon.svg";
    static constexpr const char* DELETE_ICON = "filelist:filedialog_delete_icon.svg";
    static constexpr double BUTTON_WIDTH = 90;
    static constexpr double SELECT_WIDTH = 40;
    static constexpr double RULE_WIDTH = 10;
    static constexpr double HEIGHT = 40;
    static constexpr std::uint32_t HOVER_COLOR = 0xDDDDDD;

    // Makes the list's operations part: the list needs its check part and no operations part yet.
    static std::shared_ptr<FileDialogOperations> create(const std::shared_ptr<FileDialogViewOptions>& viewOptions,
                                                        const std::shared_ptr<common::ui::components::fileList::FileList>& fileList,
                                                        const std::shared_ptr<common::ui::components::fileList::FileListCheck>& check);

    static std::string formatItemsString(int count);
    static void showInformation(const std::string& text);

    void addExport(const std::shared_ptr<FileDialog>& dialog, bool showSaveImage);
    void createFolder();
    // Null: refused, a notice was shown. Otherwise whether an item stands at the path, letter case aside.
    std::optional<bool> saveAvailable(const Path& path);
    // The path of the item standing at `path`, letter case aside (the exact path first), or null.
    Path existingItemPath(const std::string& path);
    bool operationsAvailable(const std::string& operation);
    void showNotCheckedInformation();
    void startMoving();
    void dispose();

    const std::shared_ptr<common::ui::ImageLabelButton>& exportButton() const { return _exportButton; }
    const std::shared_ptr<FileDialogExportDrop>& exportDrop() const { return _exportDrop; }
    const std::shared_ptr<common::ui::ImageLabelButton>& moveButton() const { return _moveButton; }
    const std::shared_ptr<common::ui::ImageLabelButton>& renameButton() const { return _renameButton; }
    const std::shared_ptr<common::ui::ImageLabelButton>& deleteButton() const { return _deleteButton; }
    const std::shared_ptr<common::ui::LabelButton>& selectButton() const { return _selectButton; }
    // The confirmation or chooser this row has open, or null.
    std::shared_ptr<FileDialogDeleteAlert> openDeleteAlert() const { return _deleteAlert.lock(); }
    std::shared_ptr<common::ui::components::fileList::FileMovePopup> openMovePopup() const { return _movePopup.lock(); }

protected:
    FileDialogOperations() = default;
    void init(const std::shared_ptr<FileDialogViewOptions>& viewOptions,
              const std::shared_ptr<common::ui::components::fileList::FileList>& fileList,
              const std::shared_ptr<common::ui::components::fileList::FileListCheck>& check);

private:
    void fitCaptions();

    bool searchActive() const;
    void moveHandler();
    void renameHandler();
    void deleteHandler();
    void selectHandler();
    void checkActivateHandler();
    void checkDeactivateHandler();
    void exportMenuCommandHandler(platform::Event& event);
    void deleteAlertPopupDialogActionHandler(platform::Event& event);
    void fileMovePopupActionHandler(platform::Event& event);
    void fileMovePopupRemovedFromStageHandler();
    void unlistenMovePopup(common::ui::components::fileList::FileMovePopup& popup);

    std::shared_ptr<common::ui::ImageLabelButton> _exportButton;
    std::shared_ptr<FileDialogExportDrop> _exportDrop;
    std::shared_ptr<common::ui::ImageLabelButton> _moveButton;
    std::shared_ptr<common::ui::ImageLabelButton> _renameButton;
    std::shared_ptr<common::ui::ImageLabelButton> _deleteButton;
    std::shared_ptr<common::ui::LabelButton> _selectButton;
    double _captionSize = 12;
    std::shared_ptr<FileDialogViewOptions> _dialogViewOptions;
    std::shared_ptr<common::ui::components::fileList::FileList> _fileList;
    std::shared_ptr<common::ui::components::fileList::FileListCheck> _check;
    std::shared_ptr<common::ui::components::fileList::FileListOperations> _operation;
    std::weak_ptr<FileDialogDeleteAlert> _deleteAlert;
    std::weak_ptr<common::ui::components::fileList::FileMovePopup> _movePopup;
    // The chooser's own store, kept while the chooser may use it.
    std::shared_ptr<utils::FileSystemInterface> _moveFileSystem;
    bool _disposed = false;
};

} // namespace popups::fileDialog
