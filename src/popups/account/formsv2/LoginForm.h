#pragma once

#include "common/ui/Form.h"
#include "common/ui/LabelButton.h"
#include "common/ui/components/form/RoundedTextInput.h"

#include <memory>
#include <string>

namespace popups::account::formsv2 {

// The sign-in dialog's content: the e-mail and the masked password inputs, a hint, and the links to the password
// reset and to the registration, which each replace the sign-in dialog and hand on the e-mail text as typed.
class LoginForm : public common::ui::Form {
    PLATFORM_CLASS(LoginForm)

    static constexpr double WIDTH = 430;
    static constexpr const char* EMAIL = "email";
    static constexpr const char* PASSWORD = "password";

    static std::shared_ptr<LoginForm> create(const std::string& email = {});

    std::string get_email() const;
    std::string get_password() const;
    const std::shared_ptr<common::ui::FormGroup>& get_emailForm() const { return _emailForm; }
    const std::shared_ptr<common::ui::FormGroup>& get_passwordForm() const { return _passwordForm; }
    std::shared_ptr<common::ui::components::form::RoundedTextInput> emailInput() const;
    std::shared_ptr<common::ui::components::form::RoundedTextInput> passwordInput() const;
    const std::shared_ptr<common::ui::LabelButton>& forgotPasswordLink() const { return _forgotPasswordLabelButton; }
    const std::shared_ptr<common::ui::LabelButton>& registerLink() const { return _registerLabelButton; }
    void dispose() override;

protected:
    LoginForm() = default;
    void init(const std::string& email);

private:
    void onForgotPasswordLabelButton();
    void onRegisterLabelButton();

    std::shared_ptr<common::ui::FormGroup> _emailForm;
    std::shared_ptr<common::ui::FormGroup> _passwordForm;
    std::shared_ptr<common::ui::LabelButton> _forgotPasswordLabelButton;
    std::shared_ptr<common::ui::LabelButton> _registerLabelButton;
};

} // namespace popups::account::formsv2
