#pragma once

#include "popups/PopupEvent.h"
#include "popups/fileDialog/FileDialog.h"
#include "documentstore/FileSystemInterface.h"

#include <functional>
#include <memory>
#include <string>

namespace popups::fileDialog {

// The Open window for drills: starts in the folder last used by either dialog, with the ready-made folders; Open,
// Enter or a double click on a file enters a folder, refuses a file that is only in the cloud, or remembers the
// file's folder and hands store and path to the open callback, closing when it answers true.
class OpenDialog : public FileDialog {
    PLATFORM_CLASS(OpenDialog)

    // True: the opener took the file and the dialog closes.
    using OpenCallback = std::function<bool(const std::shared_ptr<utils::FileSystemInterface>&, const std::string&)>;

    static constexpr const char* LAST_FILE_PATH_KEY = "last_file_path";

    static std::shared_ptr<OpenDialog> create(std::shared_ptr<utils::FileSystemInterface> store,
                                              OpenCallback openCallback, ReadyCallback readyCallback = nullptr);
    static std::vector<PopupButtonDescriptor> createButtons();

protected:
    OpenDialog() = default;
    void init(std::shared_ptr<utils::FileSystemInterface> store, OpenCallback openCallback,
              ReadyCallback readyCallback);
    void onPopupDialogAction(PopupEvent& event);
    void dispose() override;

private:
    void openSelected();

    OpenCallback _openCallback;
};

} // namespace popups::fileDialog
