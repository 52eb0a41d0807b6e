#pragma once

#include "common/ui/Row.h"
#include "common/ui/components/form/RoundedTextInput.h"
#include "popups/PopupEvent.h"
#include "popups/fileDialog/FileDialog.h"
#include "documentstore/FileSystemInterface.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace popups::fileDialog {

// The Save-as window for drills: starts in the folder last used by either dialog, without the ready-made folders;
// a drill name typed under the list (a selected file fills it in) and Save or a double click on a file build the
// path, remember its folder, ask before overwriting and hand store and path to the save callback. The dialog closes
// when the callback answers true; false leaves it to the callback.
class SaveDialog : public FileDialog {
    PLATFORM_CLASS(SaveDialog)

    using SaveCallback = std::function<bool(const std::shared_ptr<utils::FileSystemInterface>&, const std::string&)>;

    static constexpr const char* LAST_FILE_PATH_KEY = "last_file_path";
    static constexpr const char* SAVE = "save";
    static constexpr int RESERVED_HEIGHT = 60;
    static constexpr double LABEL_WIDTH = 100;
    static constexpr double NAME_HEIGHT = 40;
    static constexpr double WARNING_HEIGHT = 24;
    static constexpr int MAX_NAME_CHARS = 116;
    static constexpr double NAME_ROW_RAISE = 4;
    static constexpr double WARNING_ROW_RAISE = 8;

    static std::shared_ptr<SaveDialog> create(std::shared_ptr<utils::FileSystemInterface> store,
                                              SaveCallback saveCallback, ReadyCallback readyCallback = nullptr);
    static std::vector<PopupButtonDescriptor> createButtons();
    // "These characters are not supported" and the deny list, spaced.
    static std::string unsupportedCharactersText();
    // Why a typed name cannot be saved, or null when it can be tried.
    static std::optional<std::string> refusalOf(const std::string& name);

    const std::shared_ptr<common::ui::components::form::RoundedTextInput>& fileNameTextInput() const { return _fileNameTextInput; }

protected:
    SaveDialog() = default;
    void init(std::shared_ptr<utils::FileSystemInterface> store, SaveCallback saveCallback, ReadyCallback readyCallback);
    std::shared_ptr<platform::DisplayObject> createContent() override;
    void onPopupDialogAction(PopupEvent& event);
    void dispose() override;

private:
    void save();
    void askOverwrite(const std::string& path);
    void hand(const std::string& path);
    void fileListItemClickHandler();
    void onFileNameTextInputChange();

    SaveCallback _saveCallback;
    std::shared_ptr<common::ui::components::form::RoundedTextInput> _fileNameTextInput;
};

} // namespace popups::fileDialog
