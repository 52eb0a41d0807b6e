#pragma once

#include "common/ui/Col.h"
#include "common/ui/Label.h"
#include "common/ui/components/fileList/FileList.h"
#include "popups/Popup.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace popups::fileDialog {

class FileDialogOperations;
class FileDialogPathPanel;
class FileDialogViewOptions;

// The frame of the application's own file windows: view options and operations on top, the path bar, the file list
// of one store and the items count under it, and the subclass's footer. Framed, it keeps the cloud spinner in step
// with cloud work each frame; embedded in another popup it has no frame. Enter presses "open" and Escape "cancel"
// while the list has the keyboard focus; a double click on a file becomes the action "doubleClick". The subclass
// makes the data source, calls both inits and handles "popup_action".
class FileDialog : public Popup {
    PLATFORM_CLASS(FileDialog)

    using ReadyCallback = std::function<void()>;

    static constexpr unsigned DEFAULT_WIDTH = 900;
    static constexpr unsigned DEFAULT_HEIGHT = 640;
    static constexpr const char* DOUBLE_CLICK = "doubleClick";
    static constexpr const char* NEW_FOLDER = "new_folder";
    static constexpr const char* OPEN_FILE_LOCATION = "open_file_location";
    static constexpr const char* OPEN = "open";
    static constexpr const char* CANCEL = "cancel";
    static constexpr int FOOTER_WIDE_BUTTON = 175;
    // Above the list: top bar 40, spacer 5, path bar 40; below it the 25-px count.
    static constexpr int TOP_BAR_HEIGHT = 40;
    static constexpr int TOP_SPACER_HEIGHT = 5;
    static constexpr int PATH_PANEL_HEIGHT = 40;
    static constexpr int ITEMS_COUNT_HEIGHT = 25;
    static constexpr int LIST_ALLOWANCE = TOP_BAR_HEIGHT + TOP_SPACER_HEIGHT + PATH_PANEL_HEIGHT + ITEMS_COUNT_HEIGHT;

    // The standard footer: New Folder and Open File Location at the left, Cancel and the confirming button.
    static std::vector<PopupButtonDescriptor> createButtonsInternal(const PopupButtonDescriptor& confirm);
    static std::string labelText();
    static std::string hintText();
    static std::string formatItemsString(int count);
    // Letter case aside: the store lists "Passing.DRL" too.
    static bool isValidDrillFile(const std::optional<std::string>& path);
    static void showInformation(const std::string& message);

    void updateItemsCount();
    void dispose() override;

    int get_fileDialogContentWidth() const { return _fileDialogContentWidth; }
    int get_fileDialogContentHeight() const { return _fileDialogContentHeight; }
    const std::shared_ptr<common::ui::components::fileList::FileListDataSource>& fileListSource() const { return _fileListSource; }
    const std::shared_ptr<common::ui::components::fileList::FileList>& fileList() const { return _fileList; }
    const std::shared_ptr<common::ui::Label>& itemsCount() const { return _itemsCount; }
    const std::shared_ptr<FileDialogViewOptions>& viewOptions() const { return _dialogViewOptions; }
    const std::shared_ptr<FileDialogOperations>& operations() const { return _dialogOperations; }
    const std::shared_ptr<FileDialogPathPanel>& pathPanel() const { return _pathPanel; }

protected:
    FileDialog() = default;
    // The constructor's body: builds the frame and the parts; the content follows in init(ready).
    void init(std::shared_ptr<common::ui::components::fileList::FileListDataSource> source, const std::string& title,
              unsigned width = DEFAULT_WIDTH, unsigned height = DEFAULT_HEIGHT,
              std::vector<PopupButtonDescriptor> buttons = {}, int reservedHeight = 0, bool embedded = false);
    // The last step of every subclass: puts createContent() into the content box and starts the list.
    void init(ReadyCallback readyCallback);

    virtual bool getShowExportSaveImage() const { return true; }
    virtual std::shared_ptr<platform::DisplayObject> createContent();
    virtual void saveToPDFHandler(platform::Event& event);
    virtual void saveImageHandler(platform::Event& event);

    std::vector<std::shared_ptr<platform::DisplayObject>> createStandartComponents();
    void fileListReloadHandler(platform::Event& event);
    void onItemDoubleClick(platform::Event& event);
    void drawHandler();
    // Closes this dialog, not whatever lies on top.
    void closeSelf();

    std::shared_ptr<common::ui::components::fileList::FileListDataSource> _fileListSource;
    int _fileDialogContentWidth = 0;
    int _fileDialogContentHeight = 0;
    std::shared_ptr<common::ui::components::fileList::FileList> _fileList;
    std::shared_ptr<common::ui::Label> _itemsCount;
    std::shared_ptr<FileDialogViewOptions> _dialogViewOptions;
    std::shared_ptr<FileDialogOperations> _dialogOperations;
    std::shared_ptr<FileDialogPathPanel> _pathPanel;

private:
    void exportTo(const char* screenId);
    void bindListKey(const std::string& action, int keyCode);

    bool _embedded = false;
    bool _disposed = false;
};

} // namespace popups::fileDialog
