#pragma once

#include "common/ui/Col.h"
#include "platform/Listener.h"
#include "popups/sessionPlanner/CreateSessionLeftForm.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace popups::sessionPlanner {

class SessionModel;

// The planner's left column: the session form bound to a session model. Fills the form from a model, copies it
// back, turns the ticked drills into the model's drill entries and shows their count (red from 12). Relays the
// form's text edits as "left-ui-change", its "RELOAD" and its "UNCHECKED", all held back while change events are
// off; the form's own "left-ui-change" and "drills-change" bubble through untouched.
class CreateSessionLeft : public common::ui::Col {
    PLATFORM_CLASS(CreateSessionLeft)

    static constexpr std::uint32_t COUNTER_RED = 0xFF0000;

    static std::shared_ptr<CreateSessionLeft> create(std::shared_ptr<utils::FileSystemInterface> fileSystem,
                                                     const std::shared_ptr<Popup>& sessionPlanner, int width,
                                                     int height, bool allowChangeName,
                                                     std::function<void()> readyCallback);

    void updateFromModel(const std::shared_ptr<SessionModel>& model);
    std::shared_ptr<SessionModel> saveToModelFromUI(const std::shared_ptr<SessionModel>& model);
    std::shared_ptr<SessionModel> saveToModelFromDrills(const std::shared_ptr<SessionModel>& model,
                                                        const std::optional<std::string>& uncheckedPath = {});
    std::shared_ptr<SessionModel> saveToModel(const std::shared_ptr<SessionModel>& model);
    void setDrillsSelected(const std::shared_ptr<SessionModel>& model);
    void reload(const std::shared_ptr<SessionModel>& model);
    void disableChangeEvents() { _disableChangeEvents = true; }
    void enableChangeEvents() { _disableChangeEvents = false; }

    std::shared_ptr<CreateSessionLeftForm> leftForm;
    bool _disableChangeEvents = false;

protected:
    CreateSessionLeft() = default;

private:
    void leftFormChangeHandler(platform::Event& event);
    void leftFormReloadHandler(platform::Event& event);
    void leftFormItemUncheckedHandler(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);
};

} // namespace popups::sessionPlanner
