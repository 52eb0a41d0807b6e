#pragma once

#include "common/ui/Form.h"
#include "common/ui/FormGroup.h"
#include "common/ui/Label.h"
#include "common/ui/components/fileList/FileList.h"
#include "common/ui/components/form/RoundedTextInput.h"
#include "platform/Listener.h"
#include "popups/trainingMatchNotes/AgeGroups.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace utils {
class FileSystemInterface;
}

namespace popups {
class Popup;
}

namespace popups::sessionPlanner {

// The session form, W × 588: name, objective, duration, date, time and age groups above a searchable list of the
// drills store with check boxes. Reads and writes no session; raises "left-ui-change" (duration, time, age groups),
// "drills-change" (a tick), "CHECKED" and "UNCHECKED" (held back while disableChangeEvents) and "RELOAD" (always).
// Return and Escape from the name, the objective and the list press the planner's Save and Cancel.
class CreateSessionLeftForm : public common::ui::Form {
    PLATFORM_CLASS(CreateSessionLeftForm)

    static constexpr int NAME_MAX_CHARS = 50;
    static constexpr int OBJECTIVE_MAX_CHARS = 61;
    static constexpr int DRILLS_ADVISED = 12;
    static constexpr double LIST_HEIGHT = 330;
    static constexpr double HEIGHT = 588;

    static std::shared_ptr<CreateSessionLeftForm> create(std::shared_ptr<utils::FileSystemInterface> fileSystem,
                                                         int width, const std::shared_ptr<Popup>& sessionPlanner,
                                                         bool allowChangeName, std::function<void()> readyCallback);

    void setFocus();
    void changeActiveTabHandler(const std::string& tabId);
    // The rounded inputs of the name and objective groups.
    common::ui::components::form::RoundedTextInput& nameInput() const;
    common::ui::components::form::RoundedTextInput& objectiveInput() const;

    std::shared_ptr<common::ui::FormGroupCompact> sessionName, sessionObjective, sessionDuration, sessionDate,
        sessionTime;
    std::shared_ptr<trainingMatchNotes::AgeGroups> ageGroups;
    std::shared_ptr<common::ui::components::fileList::FileList> _fileList;
    std::shared_ptr<common::ui::components::fileList::FileListSearch> _fileSearch;
    std::shared_ptr<common::ui::components::fileList::FileListCheck> check;
    std::shared_ptr<common::ui::components::form::RoundedTextInputCompact> searchInput;
    std::shared_ptr<common::ui::Label> drillsSelected;
    std::weak_ptr<Popup> _sessionPlanner;
    bool disableChangeEvents = false;

protected:
    CreateSessionLeftForm() = default;
    void build(std::shared_ptr<utils::FileSystemInterface> fileSystem, int width,
               const std::shared_ptr<Popup>& sessionPlanner, bool allowChangeName,
               std::function<void()> readyCallback);

private:
    void onChange(platform::Event& event);
    void onDrillChange(platform::Event& event);
    void onChecked(platform::Event& event);
    void onUnchecked(platform::Event& event);
    void onReload(platform::Event& event);
    void onSearchTextInputChange(platform::Event& event);
    void onSearchCancel(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);

    std::int32_t tabListener_ = -1;
    bool released_ = false;
};

} // namespace popups::sessionPlanner
