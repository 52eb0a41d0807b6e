#include "popups/account/ProfilePopup.h"

#include "api/API.h"
#include "common/ui/Shell.h"
#include "managers/PopupManager.h"
#include "popups/account/AccountPopup.h"
#include "popups/account/formsv2/ProfileForm.h"
#include "popups/account/formsv2/ProfileFormEvent.h"
#include "store/Store.h"

namespace popups::account {
namespace {

using formsv2::ProfileForm;
using formsv2::ProfileFormEvent;
using platform::Json;
using texts::t;

store::Store& theStore() { return *store::Store::get_instance(); }

std::string title() { return t("My Profile", "587"); }

} // namespace

std::shared_ptr<ProfilePopup> ProfilePopup::create() {
    std::shared_ptr<ProfilePopup> popup(new ProfilePopup());
    popup->init();
    return popup;
}

void ProfilePopup::init() {
    Options options;
    options.title = title();
    options.showFooter = false;
    // The "Saved" notice shows here.
    options.hasNotification = true;
    Popup::init(WIDTH, HEIGHT, std::move(options));
    // The notice row's spinner belongs to cloud work, which this dialog does not show.
    if (const auto& spinner = get_cloudSpinner()) spinner->setVisible(false);
    // One focus manager for the popup's whole life: it remembers the focus from before the popup opened.
    createFocusManager();
    common::ui::Shell::asyncMask();
    _masked = true;
    if (!theStore().get(ProfileForm::KEY_ACCOUNT).is_null() && !api::API::get_reloggedIn())
        return setUserAccount(theStore().get(ProfileForm::KEY_ACCOUNT));
    fetchAccount();
}

void ProfilePopup::fetchAccount() {
    const std::weak_ptr<ProfilePopup> weak = std::static_pointer_cast<ProfilePopup>(shared_from_this());
    const auto alive = [weak]() -> std::shared_ptr<ProfilePopup> {
        const auto popup = weak.lock();
        return popup && popup->isOpen() ? popup : nullptr;
    };
    api::API::account.userInfo.get()
        ->success([alive](const Json& reply) {
            api::API::set_reloggedIn(false);
            const auto popup = alive();
            if (!popup) return;
            if (texts::successIsFalse(reply)) return popup->fail(api::API::getErrorMessages2(reply));
            popup->setUserAccount(reply);
        })
        ->error([alive](const Json& result) {
            const auto popup = alive();
            if (!popup) return;
            if (result.is_object() && result.value("Unauthoirsed", false) == true) return popup->hideMask();
            const auto cached = theStore().get(ProfileForm::KEY_ACCOUNT);
            if (!cached.is_null() && api::API::get_offline()) return popup->setUserAccount(cached);
            popup->fail(result.is_null() ? t("An unknown error occurred.") : api::API::getErrorMessages(result));
        });
}

void ProfilePopup::setUserAccount(const Json& account) {
    _userAccount = account;
    theStore().put(ProfileForm::KEY_ACCOUNT, account);
    _form = ProfileForm::create(std::static_pointer_cast<ProfilePopup>(shared_from_this()));
    _form->addEventListener(ProfileFormEvent::LOADING_FINISHED,
                            platform::listener(this, &ProfilePopup::onFormLoadingFinished));
    get_contentBox()->set_content(_form);
}

void ProfilePopup::onFormLoadingFinished() {
    _form->removeEventListener(ProfileFormEvent::LOADING_FINISHED,
                               platform::listener(this, &ProfilePopup::onFormLoadingFinished));
    auto data = _form->get_data();
    const auto info = _userAccount.is_object() ? _userAccount.value("UserInfo", Json()) : Json();
    // A record without UserInfo leaves the fields empty.
    if (info.is_object()) {
        const auto member = [&](const char* key) { return info.value(key, Json()); };
        const auto level = member("coachingQualificationId");
        data[ProfileForm::FIRST_NAME] = member("firstName");
        data[ProfileForm::LAST_NAME] = member("lastName");
        data[ProfileForm::COACHING_ROLE] = member("coachingRole");
        data[ProfileForm::ORGANIZATION] = member("organisationName");
        data[ProfileForm::LEVEL] = level.is_number() ? Json(level.dump()) : level;
        data[ProfileForm::COUNTRY] = member("countrycode");
        _form->set_data(data);
    }
    hideMask();
}

void ProfilePopup::fail(const std::string& message) {
    hideMask();
    managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
    texts::alert(title(), message);
}

void ProfilePopup::hideMask() {
    if (!_masked) return;
    _masked = false;
    common::ui::Shell::noAsyncMask();
}

void ProfilePopup::dispose() {
    _disposed = true;
    if (_form)
        _form->removeEventListener(ProfileFormEvent::LOADING_FINISHED,
                                   platform::listener(this, &ProfilePopup::onFormLoadingFinished));
    // Closed before its content arrived (a sign-out from elsewhere): the window stays usable.
    hideMask();
    Popup::dispose();
}

} // namespace popups::account
