#pragma once

#include "popups/fileDialog/FileDialogNotice.h"

namespace popups::fileDialog {

// "Only Drills can be exported.": an export asked for something that is not a drill. Every text stays English.
class OnlyDrillsCanBeExportedAlert : public FileDialogNotice {
    PLATFORM_CLASS(OnlyDrillsCanBeExportedAlert)

    static std::shared_ptr<OnlyDrillsCanBeExportedAlert> create(const std::string& title);

protected:
    OnlyDrillsCanBeExportedAlert() = default;
};

} // namespace popups::fileDialog
