#pragma once

#include "common/ui/Box.h"
#include "platform/Listener.h"
#include "popups/sessionPlanner/RightPopup.h"

#include <memory>

namespace popups::sessionPlanner {

class SessionModel;

// The planner's preview column: the page previews with their four layout tabs on a grey box. Hands the session to
// the previews, takes the chosen layout back and relays the previews' "change" (a layout set) as its own.
class CreateSessionRight : public common::ui::Box {
    PLATFORM_CLASS(CreateSessionRight)

    static constexpr std::uint32_t BACKGROUND = 0x717171;

    static std::shared_ptr<CreateSessionRight> create(int width, int height);

    void enableChangeEvents();
    void disableChangeEvents();
    void updateFromModel(const std::shared_ptr<SessionModel>& model);
    std::shared_ptr<SessionModel> saveToModel(const std::shared_ptr<SessionModel>& model);

    std::shared_ptr<RightPopup> rightPopup;

protected:
    CreateSessionRight() = default;

private:
    void onChange(platform::Event& event);
    bool listening_ = false;
};

} // namespace popups::sessionPlanner
