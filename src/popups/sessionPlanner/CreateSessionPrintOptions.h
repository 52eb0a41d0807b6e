#pragma once

#include "popups/sessionPlanner/SessionSidePanel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace popups::sessionPlanner {

// The planner's "Print Options" panel: Cancel and Print. It binds no keys and takes no focus.
class CreateSessionPrintOptions : public SessionSidePanel {
    PLATFORM_CLASS(CreateSessionPrintOptions)

    // Popup actions raised on the panel; made once per run.
    static const std::string& cancelAction();
    static const std::string& printAction();

    static std::shared_ptr<CreateSessionPrintOptions> create(double width, double height, std::uint32_t background,
                                                             std::shared_ptr<SessionModel> model);

    std::shared_ptr<common::ui::components::RoundedButton> printButton;

protected:
    CreateSessionPrintOptions() = default;
};

} // namespace popups::sessionPlanner
