#pragma once

#include "popups/Popup.h"

#include <memory>
#include <string>

namespace utils {
class FileSystemInterface;
}

namespace common::ui::components::fileList {

class FileList;

// "Move To": the store's local folders as a tree under "Library"; the owner reads the chosen folder on "move".
// The folders-only store is the owner's and must live as long as the chooser.
class FileMovePopup : public popups::Popup {
    PLATFORM_CLASS(FileMovePopup)

    static constexpr const char* CANCEL = "cancel";
    static constexpr const char* MOVE = "move";
    static constexpr unsigned WIDTH = 550;
    static constexpr unsigned HEIGHT = 590;

    static std::shared_ptr<FileMovePopup> create(std::shared_ptr<utils::FileSystemInterface> fileSystem);
    // The chosen folder's path; "" is the library root.
    std::string get_moveToItemPath() const;
    const std::shared_ptr<FileList>& fileList() const { return _fileList; }
    void dispose() override;

protected:
    FileMovePopup() = default;
    void init(std::shared_ptr<utils::FileSystemInterface> fileSystem);

private:
    std::shared_ptr<FileList> _fileList;
};

} // namespace common::ui::components::fileList
