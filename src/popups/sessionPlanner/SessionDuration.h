#pragma once

#include "common/ui/Row.h"
#include "common/ui/components/DropDownList.h"
#include "common/ui/components/form/ControlArgs.h"
#include "common/ui/components/form/FormControl.h"
#include "platform/Listener.h"

#include <memory>
#include <string>

namespace popups::sessionPlanner {

// The twelve duration rows ("N/A", then half an hour to three hours in quarters) in one 80 × 32 drop-down, shown in
// the current language.
class SessionDuration : public common::ui::Row {
    PLATFORM_CLASS(SessionDuration)

    static constexpr double WIDTH = 80, HEIGHT = 32;

    static std::shared_ptr<SessionDuration> create();

    std::shared_ptr<common::ui::components::DropDownList> durationInputMin;

protected:
    SessionDuration() = default;
    void build();
};

// The duration as a form control. Its value is the chosen row's stored (English) text, so a session reads the
// same in every language; setting takes the stored text or the current language's. Setting raises nothing; a
// pick in the list raises "change" until the control is disposed.
class SessionDurationControl : public common::ui::components::form::FormControl {
    PLATFORM_CLASS(SessionDurationControl)

    static std::shared_ptr<SessionDurationControl> create();
    static std::shared_ptr<FormControl> fromArgs(const common::ui::components::form::ControlArgs&) { return create(); }

    Value get_value() const override;
    Value set_value(const Value& value) override;
    void dispose() override;

    std::shared_ptr<SessionDuration> sessionDuration;

protected:
    SessionDurationControl() = default;

private:
    void changeHandler(platform::Event& event);
    bool disposed_ = false;
};

} // namespace popups::sessionPlanner
