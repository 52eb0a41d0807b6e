#pragma once

#include "popups/account/AccountPopup.h"
#include "popups/account/formsv2/LoginForm.h"

#include <functional>
#include <memory>
#include <string>

namespace popups::account {

// The sign-in dialog: the e-mail and password form; Next signs in and closes the dialog, Cancel closes it. Enter
// and Escape press them while the focus is in either field. Also home of the sign-in operation, which needs no
// dialog: the registration runs it too.
class LoginPopup : public AccountPopup {
    PLATFORM_CLASS(LoginPopup)

    static constexpr const char* UID_FILE = "uid";
    static constexpr const char* ALERT_TITLE = "Login";

    using Completion = std::function<void(bool)>;

    static std::shared_ptr<LoginPopup> create(const std::string& email = {});

    // Checks the entries, gets the tokens and the account, wipes the previous coach's synchronisation data when
    // another account signs in on this machine, and stores the signed-in state. Returns at once; the completion
    // hears the outcome (not at all when the service refuses the account reply). While one sign-in runs another
    // sends nothing and completes with false.
    static void login(const std::string& email, const std::string& password, Completion completion = nullptr);
    static bool loginRunning();

    const std::shared_ptr<formsv2::LoginForm>& form() const { return _loginForm; }

protected:
    LoginPopup() = default;
    void init(const std::string& email);
    void onPopupDialogAction(PopupEvent& event) override;

private:
    std::shared_ptr<formsv2::LoginForm> _loginForm;
};

} // namespace popups::account
