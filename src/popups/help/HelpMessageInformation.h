#pragma once

#include "common/ui/Col.h"
#include "common/ui/components/RoundedButton.h"

#include <memory>

namespace popups::help {

// The outcome of a support message in place of the form: a green tick or a dark-red cross, the message and OK,
// which raises "ok".
class HelpMessageInformation : public common::ui::Col {
    PLATFORM_CLASS(HelpMessageInformation)

    static constexpr const char* OK = "ok";

    static std::shared_ptr<HelpMessageInformation> create(bool success);

    void okClickHandler();
    void dispose();

    std::shared_ptr<common::ui::components::RoundedButton> _okButton;

protected:
    HelpMessageInformation() = default;
    void init(bool success);
};

} // namespace popups::help
