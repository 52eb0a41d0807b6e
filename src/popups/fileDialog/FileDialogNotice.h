#pragma once

#include "popups/alerts/StopAlert.h"

#include <memory>
#include <string>

namespace popups::fileDialog {

// A file dialog's warning box with one Close button whose id is fresh per box; Close, Enter, Escape and the close
// box close it, and it closes itself, not whatever lies on top.
class FileDialogNotice : public alerts::StopAlert {
    PLATFORM_CLASS(FileDialogNotice)

    const std::string& get_closeAction() const { return _closeAction; }

protected:
    FileDialogNotice() = default;
    // `closeTitle` is already translated (or deliberately not).
    void init(const std::string& title, const std::string& message, const std::string& closeTitle);

    std::string getCancelAction() const override { return _closeAction; }
    std::string getOKAction() const override { return _closeAction; }
    std::optional<std::vector<PopupButtonDescriptor>> getButtons() const override;
    void onPopupDialogAction(PopupEvent& event) override;

private:
    std::string _closeAction;
    std::string _closeTitle;
};

} // namespace popups::fileDialog
