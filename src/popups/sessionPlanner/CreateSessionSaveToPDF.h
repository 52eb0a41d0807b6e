#pragma once

#include "popups/sessionPlanner/SessionSidePanel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace popups {
class Popup;
}

namespace popups::sessionPlanner {

// The planner's "Save to PDF" panel: Cancel and Save to PDF, pressed by Escape and Enter while the panel holds the
// keyboard focus. The focus comes back whenever the planner's create tab is shown again.
class CreateSessionSaveToPDF : public SessionSidePanel {
    PLATFORM_CLASS(CreateSessionSaveToPDF)

    // Popup actions raised on the panel; made once per run.
    static const std::string& cancelAction();
    static const std::string& saveAction();
    static constexpr const char* CREATE_TAB = "create";

    static std::shared_ptr<CreateSessionSaveToPDF> create(const std::shared_ptr<Popup>& sessionPlanner, double width,
                                                          double height, std::uint32_t background,
                                                          std::shared_ptr<SessionModel> model);
    void setFocus();

    std::shared_ptr<common::ui::components::RoundedButton> saveButton;
    // Weak: the planner holds the panel. The panel's tab listener stays with the planner, inert once the panel
    // has left the stage.
    std::weak_ptr<Popup> _sessionPlanner;

protected:
    CreateSessionSaveToPDF() = default;
    void detach() override;
};

} // namespace popups::sessionPlanner
