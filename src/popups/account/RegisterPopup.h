#pragma once

#include "popups/account/AccountPopup.h"
#include "popups/account/formsv2/RegisterForm.h"

#include <optional>
#include <string>

namespace popups::account {

// The registration dialog: Next checks the entries, registers the account, signs it in and shows the finished
// dialog; Cancel goes back to the access options. Enter and Escape press them while the focus is in a text entry
// or on the dialog.
class RegisterPopup : public AccountPopup {
    PLATFORM_CLASS(RegisterPopup)

    static constexpr unsigned REGISTER_HEIGHT = 550;
    static constexpr const char* ALERT_TITLE = "Register";
    static constexpr const char* LOCAL_IPV4 = "127.0.0.1";
    static constexpr const char* RESPONSE = "xxx";

    static std::shared_ptr<RegisterPopup> create(const std::optional<std::string>& email = std::nullopt);

    const std::shared_ptr<formsv2::RegisterForm>& form() const { return _registerForm; }

protected:
    RegisterPopup() = default;
    void init(const std::optional<std::string>& email);
    void onPopupDialogAction(PopupEvent& event) override;

private:
    void bindKeys();
    void next();

    std::shared_ptr<formsv2::RegisterForm> _registerForm;
};

} // namespace popups::account
