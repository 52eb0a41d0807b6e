#pragma once

#include "popups/fileDialog/FileDialogNotice.h"

namespace popups::fileDialog {

// "Please select a file.": an export without a selection. Only "Close" is translated.
class PleaseSelectFileAlert : public FileDialogNotice {
    PLATFORM_CLASS(PleaseSelectFileAlert)

    static std::shared_ptr<PleaseSelectFileAlert> create(const std::string& title);

protected:
    PleaseSelectFileAlert() = default;
};

} // namespace popups::fileDialog
