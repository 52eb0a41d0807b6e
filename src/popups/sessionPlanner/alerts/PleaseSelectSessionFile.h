#pragma once

#include "popups/alerts/StopAlert.h"

#include <string>

namespace popups::sessionPlanner::alerts {

// Tells that no session file is selected; one Close button (Return and Escape too) closes it.
class PleaseSelectSessionFile : public popups::alerts::StopAlert {
    PLATFORM_CLASS(PleaseSelectSessionFile)

    static std::shared_ptr<PleaseSelectSessionFile> create(const std::string& title);
    // Fresh for every alert.
    const std::string& get_closeAction() const { return closeAction; }

protected:
    PleaseSelectSessionFile() = default;
    void init(const std::string& title);

    std::string getCancelAction() const override { return closeAction; }
    std::string getOKAction() const override { return closeAction; }
    std::optional<std::vector<PopupButtonDescriptor>> getButtons() const override;
    void onPopupDialogAction(PopupEvent& event) override;

private:
    std::string closeAction;
};

} // namespace popups::sessionPlanner::alerts
