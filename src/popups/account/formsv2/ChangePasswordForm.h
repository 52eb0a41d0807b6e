#pragma once

#include "common/ui/Form.h"

#include <memory>
#include <string>

namespace popups::account::formsv2 {

// The password change: the current password and the new one twice, all masked, under "password", "newpassword" and "newpasswordconfirm".
class ChangePasswordForm : public common::ui::Form {
    PLATFORM_CLASS(ChangePasswordForm)

    static constexpr const char* PASSWORD = "password";
    static constexpr const char* NEW_PASSWORD = "newpassword";
    static constexpr const char* NEW_PASSWORD_CONFIRM = "newpasswordconfirm";

    static std::shared_ptr<ChangePasswordForm> create();

protected:
    ChangePasswordForm() = default;
    void init();
};

} // namespace popups::account::formsv2
