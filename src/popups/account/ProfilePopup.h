#pragma once

#include "platform/Json.h"
#include "popups/Popup.h"

#include <memory>

namespace popups::account {

namespace formsv2 {
class ProfileForm;
}

// "My Profile": the signed-in coach's account record, from the settings store or fresh from the service, shown in
// the profile form once the form has loaded its lists and pictures. The wait mask covers the window until then.
// Replies that come after the popup has gone do no display work. The popup's one focus manager gives the input
// focus back to what held it before the popup opened.
class ProfilePopup : public Popup {
    PLATFORM_CLASS(ProfilePopup)

    static constexpr unsigned WIDTH = 800;
    static constexpr unsigned HEIGHT = 600;

    static std::shared_ptr<ProfilePopup> create();

    // Keeps the record, puts it into the profile cache and builds the form.
    void setUserAccount(const platform::Json& account);
    const platform::Json& userAccount() const { return _userAccount; }
    // Null until the account record is known.
    const std::shared_ptr<formsv2::ProfileForm>& form() const { return _form; }
    bool isOpen() const { return !_disposed; }
    // The wait mask this popup put up is still shown.
    bool waiting() const { return _masked; }
    void dispose() override;

protected:
    ProfilePopup() = default;
    void init();

private:
    void fetchAccount();
    void onFormLoadingFinished();
    // Hides the mask, closes this popup and tells why.
    void fail(const std::string& message);
    void hideMask();

    platform::Json _userAccount;
    std::shared_ptr<formsv2::ProfileForm> _form;
    bool _masked = false;
    bool _disposed = false;
};

} // namespace popups::account
