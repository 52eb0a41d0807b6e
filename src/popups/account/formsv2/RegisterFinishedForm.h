#pragma once

#include "common/ui/Form.h"

#include <memory>
#include <string>

namespace popups::account::formsv2 {

// The finished registration: a check mark, the account is active, and where the program runs.
class RegisterFinishedForm : public common::ui::Form {
    PLATFORM_CLASS(RegisterFinishedForm)

    static std::shared_ptr<RegisterFinishedForm> create();

protected:
    RegisterFinishedForm() = default;
    void init();
};

} // namespace popups::account::formsv2
