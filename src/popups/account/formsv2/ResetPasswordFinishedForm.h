#pragma once

#include "common/ui/Form.h"

#include <memory>
#include <string>

namespace popups::account::formsv2 {

// The neutral notice after a reset request: it does not say whether the address is registered.
class ResetPasswordFinishedForm : public common::ui::Form {
    PLATFORM_CLASS(ResetPasswordFinishedForm)

    static std::shared_ptr<ResetPasswordFinishedForm> create();

protected:
    ResetPasswordFinishedForm() = default;
    void init();
};

} // namespace popups::account::formsv2
