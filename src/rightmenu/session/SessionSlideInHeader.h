#pragma once

#include "common/ui/components/Component.h"
#include "common/ui/components/RectangleShape.h"
#include "common/ui/layout/LayoutGroup.h"
#include "platform/TextField.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "rightmenu/components/AssetSprite.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rightmenu::session {

// What the export button hands to the session planner it opens: the session and the way to hide the wait view.
struct SessionPlannerArgs {
    std::shared_ptr<popups::sessionPlanner::SessionModel> session;
    std::function<void()> hideWaitView;
};

// The bar over the open session's drills: the session's name and an export button that opens the session
// planner on it (through managers::ScreenFactory). A null title hides the bar and keeps the name.
class SessionSlideInHeader : public ::common::ui::components::Component {
    PLATFORM_CLASS(SessionSlideInHeader)

    static constexpr double DEFAULT_HEIGHT = 30;
    static constexpr std::uint32_t BG_COLOR = 0x303030;
    static constexpr double PADDING = 10;

    static std::shared_ptr<SessionSlideInHeader> create(double width, double height = DEFAULT_HEIGHT);

    void setSessionModel(std::shared_ptr<popups::sessionPlanner::SessionModel> session);
    const std::optional<std::string>& get_sessionTitle() const { return _sessionName; }
    const std::optional<std::string>& set_sessionTitle(const std::optional<std::string>& value);
    void resize(Size width, Size height) override;
    const std::shared_ptr<components::AssetSprite>& exportButton() const { return _btnShareGray; }

protected:
    SessionSlideInHeader(double width, double height) : Component(width, height) {}
    void init();

private:
    void onExportClick();

    std::shared_ptr<::common::ui::components::RectangleShape> _sessionBg;
    std::shared_ptr<platform::TextField> _sessionNameText;
    std::shared_ptr<components::AssetSprite> _btnShareGray;
    std::shared_ptr<::common::ui::layout::LayoutGroup> _contentGroup;
    std::optional<std::string> _sessionName;
    std::shared_ptr<popups::sessionPlanner::SessionModel> _sessionModel;
};

} // namespace rightmenu::session
