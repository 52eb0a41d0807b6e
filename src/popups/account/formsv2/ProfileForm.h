#pragma once

#include "common/ui/Form.h"
#include "common/ui/Image.h"
#include "common/ui/Label.h"
#include "common/ui/LabelButton.h"
#include "common/ui/components/RoundedButton.h"
#include "common/ui/components/form/DropDownListFormControl.h"
#include "platform/BitmapData.h"
#include "platform/FileDialog.h"
#include "platform/Json.h"
#include "popups/PopupEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace popups {
class DeleteAccountAlert;
class Popup;
}

namespace popups::account {
class ProfilePopup;
}

namespace popups::account::formsv2 {

// The content of "My Profile": names, coaching role, organisation, qualification and country on the left; the
// photo and the logo with their upload buttons on the right; the account links and Save below. On reaching the
// stage it loads the two lists, the photo and the logo (from the profile cache when it may, else from the service)
// and raises "loading_finished" exactly once. Replies that come after the form has gone still write the profile
// cache but show nothing.
class ProfileForm : public common::ui::Form {
    PLATFORM_CLASS(ProfileForm)

    static constexpr const char* FIRST_NAME = "firstname";
    static constexpr const char* LAST_NAME = "lastname";
    static constexpr const char* COACHING_ROLE = "coachingrole";
    static constexpr const char* ORGANIZATION = "organizationname";
    static constexpr const char* LEVEL = "level";
    static constexpr const char* COUNTRY = "country";

    static constexpr const char* KEY_COUNTRIES = "profile.cache.countries";
    static constexpr const char* KEY_QUALIFICATIONS = "profile.cache.qualifications";
    static constexpr const char* KEY_PHOTO = "profile.cache.photo";
    static constexpr const char* KEY_LOGO = "profile.cache.logo";
    static constexpr const char* KEY_ACCOUNT = "profile.cache.userAccount";
    static constexpr const char* KEY_NAME = "profileButton.name";
    static constexpr const char* KEY_LOGGED_IN = "isLoggedIn";

    static constexpr int MAX_FIRST_NAME_UNITS = 26;
    // Larger files are refused before they are read.
    static constexpr std::uint64_t MAX_PICTURE_FILE_BYTES = 40ull * 1024 * 1024;

    enum class Picture { Photo, Logo };

    static std::shared_ptr<ProfileForm> create(const std::shared_ptr<ProfilePopup>& parent);

    void initialize() override;
    void dispose() override;
    // Checks the names and sends the profile.
    void save();

    const std::shared_ptr<common::ui::Image>& photo() const { return _photo; }
    const std::shared_ptr<common::ui::Image>& logo() const { return _logo; }
    std::shared_ptr<common::ui::components::form::DropDownListFormControl> countryControl() const;
    std::shared_ptr<common::ui::components::form::DropDownListFormControl> qualificationControl() const;
    const std::shared_ptr<common::ui::components::RoundedButton>& uploadButton(Picture which) const {
        return which == Picture::Photo ? _uploadPhotoButton : _uploadLogoButton;
    }
    const std::shared_ptr<common::ui::components::RoundedButton>& saveButton() const { return _saveButton; }
    const std::shared_ptr<common::ui::LabelButton>& logoutLink() const { return _logoutLabelButton; }
    const std::shared_ptr<common::ui::LabelButton>& changeEmailLink() const { return _changeEmailLabelButton; }
    const std::shared_ptr<common::ui::LabelButton>& changePasswordLink() const { return _changePasswordLabelButton; }
    const std::shared_ptr<common::ui::LabelButton>& deleteAccountLink() const { return _deleteAccountLabelButton; }
    int loadingProgress() const { return _loadingProgress; }
    int maxLoadingRequests() const { return _maxLoadingRequests; }
    // A file choice, a crop or an upload is under way: the upload buttons open nothing.
    bool pictureBusy() const { return _uploadFileReference || _croppingPopup || _uploading; }
    const std::shared_ptr<Popup>& croppingPopup() const { return _croppingPopup; }

protected:
    ProfileForm() = default;
    void init(const std::shared_ptr<ProfilePopup>& parent);

private:
    Items buildLayout();
    // The seven click listeners, in the order they are added and removed.
    std::vector<std::pair<std::shared_ptr<platform::DisplayObject>, void (ProfileForm::*)()>> clickHandlers() const;
    void registerFocusReceivers();

    // Loading.
    bool usable(const std::string& key) const;
    void requestCountries();
    void requestQualifications();
    void requestPicture(Picture which);
    void showPicture(Picture which, const std::shared_ptr<platform::BitmapData>& bitmap);
    void countLoaded();

    // Saving.
    void onSaveButtonClicked();
    void onSaved(const std::string& first, const std::string& last);

    // Photo and logo.
    void onUploadPhotoButton();
    void onUploadLogoButton();
    void startUpload(Picture which);
    void onUploadSelected(platform::Event& event);
    void onUploadCancelled(platform::Event& event);
    void onUploadFailed(platform::Event& event);
    void releaseFileReference();
    void takeFile(Picture which, platform::FileDialog& file);
    void onCroppingEvent(platform::Event& event);
    void onCroppingPopupRemoved(platform::Event& event);
    void releaseCroppingPopup();
    void upload(Picture which);
    void dialogFailed();
    void showUploaded(Picture which, const std::shared_ptr<const platform::BitmapData>& result);
    // Runs also when the form has gone.
    static void storeUploaded(Picture which, const std::vector<std::uint8_t>& png);
    void onUploadRefused(Picture which);

    // Sign-out, links and deletion.
    void onLogoutLabelButtonClicked();
    void onChangeEmailLabelButtonClicked();
    void onChangePasswordLabelButtonClicked();
    void onDeleteAccountLabelButtonClicked();
    void onDeleteAccountAlertDialogAction(PopupEvent& event);
    void deleteAccount();
    void closeParent();

    std::weak_ptr<ProfilePopup> _parent;
    std::shared_ptr<common::ui::Image> _photo;
    std::shared_ptr<common::ui::Image> _logo;
    std::shared_ptr<common::ui::FormGroup> _country;
    std::shared_ptr<common::ui::FormGroup> _firstName;
    std::shared_ptr<common::ui::FormGroup> _lastName;
    std::shared_ptr<common::ui::FormGroup> _coachingRole;
    std::shared_ptr<common::ui::FormGroup> _organization;
    std::shared_ptr<common::ui::FormGroup> _coachingQualification;
    std::shared_ptr<common::ui::components::RoundedButton> _uploadPhotoButton;
    std::shared_ptr<common::ui::components::RoundedButton> _uploadLogoButton;
    std::shared_ptr<common::ui::Label> _uploadLogoButtonHint;
    std::shared_ptr<common::ui::LabelButton> _logoutLabelButton;
    std::shared_ptr<common::ui::LabelButton> _changeEmailLabelButton;
    std::shared_ptr<common::ui::LabelButton> _changePasswordLabelButton;
    std::shared_ptr<common::ui::LabelButton> _deleteAccountLabelButton;
    std::shared_ptr<common::ui::components::RoundedButton> _saveButton;
    int _loadingProgress = 0;
    int _maxLoadingRequests = 0;
    std::shared_ptr<platform::FileDialog> _uploadFileReference;
    Picture _uploadPicture = Picture::Photo;
    std::shared_ptr<Popup> _croppingPopup;
    Picture _croppingPicture = Picture::Photo;
    bool _uploading = false;
    std::shared_ptr<DeleteAccountAlert> _deleteAccountAlert;
    bool _disposed = false;
};

} // namespace popups::account::formsv2
