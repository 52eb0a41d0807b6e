#pragma once

#include "popups/alerts/StopAlert.h"

#include <memory>
#include <string>

namespace popups::sessionPlanner::alerts {

// A warning of the session builder: title "Session Builder", an English message (shown so in every language) and
// one Close button that Return and Escape press too. Any action of the box closes it.
class SessionBuilderAlert : public popups::alerts::StopAlert {
    PLATFORM_CLASS(SessionBuilderAlert)

    static constexpr const char* NOT_SAVED = "The session could not be saved.";
    static constexpr const char* NOT_OPENED = "Session not opened";

    static std::shared_ptr<SessionBuilderAlert> create(const std::string& message);
    // Fresh for every alert.
    const std::string& get_closeAction() const { return closeAction; }

protected:
    SessionBuilderAlert() = default;
    void init(const std::string& message);

    std::string getCancelAction() const override { return closeAction; }
    std::string getOKAction() const override { return closeAction; }
    std::optional<std::vector<PopupButtonDescriptor>> getButtons() const override;
    void onPopupDialogAction(PopupEvent& event) override;

    std::string closeAction;
};

// The session has no name.
class SessionNameAlert : public SessionBuilderAlert {
    PLATFORM_CLASS(SessionNameAlert)

    static constexpr const char* MESSAGE = "Enter Session Name";
    static std::shared_ptr<SessionNameAlert> create();

protected:
    SessionNameAlert() = default;
};

// The session has a name but no drill.
class DrillFileAlert : public SessionBuilderAlert {
    PLATFORM_CLASS(DrillFileAlert)

    static constexpr const char* MESSAGE =
        "Add at least one drill to this session before you perform the save operation.";
    static std::shared_ptr<DrillFileAlert> create();

protected:
    DrillFileAlert() = default;
};

} // namespace popups::sessionPlanner::alerts
