#pragma once

#include "common/ui/Col.h"
#include "common/ui/Label.h"
#include "common/ui/components/RoundedButton.h"
#include "platform/Listener.h"

#include <cstdint>
#include <memory>
#include <string>

namespace popups::sessionPlanner {

class SessionModel;

// The planner's left-hand panel of one session task: a white heading over two buttons, each raising its
// popup action on the panel for the planner. Listeners are dropped when the panel leaves the stage, after which
// it raises nothing.
class SessionSidePanel : public common::ui::Col {
    PLATFORM_CLASS(SessionSidePanel)

    static constexpr std::uint32_t DEFAULT_BACKGROUND = 0x717171;

    double panelWidth = 0;
    double panelHeight = 0;
    std::shared_ptr<common::ui::Label> heading;
    std::shared_ptr<common::ui::components::RoundedButton> cancelButton;
    std::shared_ptr<SessionModel> sessionModel;

protected:
    SessionSidePanel() = default;
    struct Look {
        std::string heading;
        std::string cancelStyle;
        std::string actionLabel;
        bool allPaddings = false;
    };
    // Lays out the panel and wires Cancel to cancelAction and the other button to its action.
    std::shared_ptr<common::ui::components::RoundedButton> build(double width, double height, std::uint32_t background,
                                                                 std::shared_ptr<SessionModel> model, const Look& look,
                                                                 const std::string& cancelAction,
                                                                 const std::string& otherAction);
    virtual void detach();
    bool detached() const { return detached_; }

private:
    void raise(const std::string& action);
    void onRemovedFromStage(platform::Event& event);

    std::shared_ptr<common::ui::components::RoundedButton> otherButton_;
    platform::ListenerId cancelListener_, otherListener_;
    bool detached_ = false;
};

} // namespace popups::sessionPlanner
