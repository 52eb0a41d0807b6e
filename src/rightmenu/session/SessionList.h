#pragma once

#include "common/ui/components/BaseList.h"
#include "popups/sessionPlanner/SessionModel.h"

#include <memory>

namespace rightmenu::session {

// The open session's drills, one 50-px row per record of the data source ("path", "label"). A picked row raises
// a bubbling SessionListEvent ITEM_SELECTED with its record.
class SessionList : public ::common::ui::components::BaseList {
    PLATFORM_CLASS(SessionList)

    static constexpr double LIST_ITEM_HEIGHT = 50;

    static std::shared_ptr<SessionList> create(double width, double height);

    // Rebuilds the rows from the data source; the session is not read.
    void loadSession(const std::shared_ptr<popups::sessionPlanner::SessionModel>& session);
    void commitData() override;
    void onItemSelected(platform::Event& event) override;

protected:
    SessionList(double width, double height) : BaseList(width, height) {}
};

} // namespace rightmenu::session
