#pragma once

#include "common/ui/Box.h"
#include "common/ui/DropContainer.h"
#include "common/ui/Label.h"
#include "common/ui/components/CheckBox.h"
#include "platform/Listener.h"

#include <functional>
#include <memory>

namespace popups::sessionPlanner {

class DrillVOModel;
struct SelectedNotes;
class SessionModel;

// The small panel in which the coach picks which notes of one drill the pages print: any of the four in layout
// "1", at most two in the others. The choice is written when the panel is closed, never while ticking.
class DrillVODrop : public common::ui::DropContainer {
    PLATFORM_CLASS(DrillVODrop)

    static constexpr int MAX_SELECTED = 2;
    static constexpr double CLOSE_SIZE = 29;

    static std::shared_ptr<DrillVODrop> create(std::shared_ptr<SessionModel> sessionModel, int drillIndex,
                                               int layoutNum, std::function<void()> onExitClick);

    void updateFromModel();
    int countSelected() const;
    int checkSelected();
    // Writes the ticks to the drill the panel was opened for, where it now stands in the session; nothing past
    // the limit, and nothing once the drill has left the session.
    std::shared_ptr<SessionModel> saveToModel();
    // Saves, then leaves parentContainer.
    void dispose();
    void onRemovedFromStage(platform::Event& event);

    std::weak_ptr<platform::DisplayObjectContainer> parentContainer;
    std::shared_ptr<SessionModel> sessionModel;
    int drillIndex = 0;
    int layoutNum = 1;
    std::function<void()> onExitClick;
    std::shared_ptr<common::ui::components::CheckBox> objective, description, coaching, progression;
    std::shared_ptr<common::ui::Label> title;
    std::shared_ptr<common::ui::Box> closeBox;

protected:
    DrillVODrop() = default;
    void init(std::shared_ptr<SessionModel> model, int index, int layout, std::function<void()> exit);

private:
    // The drill's record under the session's layout type, or null once the drill is gone.
    SelectedNotes* record() const;
    void onBoxChange(platform::Event& event);

    std::weak_ptr<DrillVOModel> drill_;
};

} // namespace popups::sessionPlanner
