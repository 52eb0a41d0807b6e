#pragma once

#include "common/ui/Form.h"

#include <memory>
#include <string>

namespace popups::account::formsv2 {

// The reset request: one e-mail entry, under the key "email", starting with the given text.
class ResetPasswordForm : public common::ui::Form {
    PLATFORM_CLASS(ResetPasswordForm)

    static constexpr const char* EMAIL = "email";

    static std::shared_ptr<ResetPasswordForm> create(const std::string& email);

protected:
    ResetPasswordForm() = default;
    void init(const std::string& email);
};

} // namespace popups::account::formsv2
