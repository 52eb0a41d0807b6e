#pragma once

#include "common/ui/Form.h"
#include "common/ui/components/RoundedButton.h"

#include <memory>

namespace popups::account::formsv2 {

// The access options: sign in with an e-mail address, register a free account, or go on as a guest. Each button
// closes the dialog showing the form; the first two then open the sign-in or the registration. The guest choice
// writes nothing.
class RegisterLoginTypeForm : public common::ui::Form {
    PLATFORM_CLASS(RegisterLoginTypeForm)

    static constexpr double BUTTON_WIDTH = 380;
    static constexpr double BUTTON_HEIGHT = 40;

    static std::shared_ptr<RegisterLoginTypeForm> create();

    const std::shared_ptr<common::ui::components::RoundedButton>& loginButton() const { return _loginButton; }
    const std::shared_ptr<common::ui::components::RoundedButton>& registerButton() const { return _registerButton; }
    const std::shared_ptr<common::ui::components::RoundedButton>& guestButton() const { return _guestButton; }
    void dispose() override;

protected:
    RegisterLoginTypeForm() = default;
    void init();

private:
    void onLoginButton();
    void onRegisterButton();
    void onGuestButton();

    std::shared_ptr<common::ui::components::RoundedButton> _loginButton;
    std::shared_ptr<common::ui::components::RoundedButton> _registerButton;
    std::shared_ptr<common::ui::components::RoundedButton> _guestButton;
};

} // namespace popups::account::formsv2
