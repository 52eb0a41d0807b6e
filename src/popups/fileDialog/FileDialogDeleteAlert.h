#pragma once

#include "popups/alerts/StopAlert.h"

#include <memory>
#include <string>

namespace popups::fileDialog {

// Asks before a file dialog deletes: "Are you sure you want to delete <name>?" with No and Yes, ids fresh per box.
// It closes itself on either answer before the caller's "popup_action" listener hears it; the close box answers
// nothing.
class FileDialogDeleteAlert : public alerts::StopAlert {
    PLATFORM_CLASS(FileDialogDeleteAlert)

    // `name` is shown literally: 'Rondo.drl' or "3 items".
    static std::shared_ptr<FileDialogDeleteAlert> create(const std::string& name);

    const std::string& get_yesAction() const { return _yesAction; }
    const std::string& get_noAction() const { return _noAction; }

protected:
    FileDialogDeleteAlert() = default;
    void init(const std::string& name);

    std::string getCancelAction() const override { return _noAction; }
    std::string getOKAction() const override { return _yesAction; }
    std::optional<std::vector<PopupButtonDescriptor>> getButtons() const override;
    void onPopupDialogAction(PopupEvent& event) override;

private:
    std::string _noAction;
    std::string _yesAction;
};

} // namespace popups::fileDialog
