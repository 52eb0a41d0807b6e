#include "popups/account/formsv2/RegisterLoginTypeForm.h"

#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "constants/Typography.h"
#include "platform/MouseEvent.h"
#include "popups/account/AccountPopup.h"
#include "popups/account/LoginPopup.h"
#include "popups/account/RegisterPopup.h"
#include "popups/account/formsv2/FormParts.h"

namespace popups::account::formsv2 {
namespace {

using common::ui::components::RoundedButton;
using texts::t;

constexpr double kSide = 25;

std::shared_ptr<RoundedButton> optionButton(const std::string& caption) {
    const auto format = constants::Typography::getFormV2Button();
    return RoundedButton::create(caption, RegisterLoginTypeForm::BUTTON_WIDTH, RegisterLoginTypeForm::BUTTON_HEIGHT,
                                 RoundedButton::BLACK_OUTLINE, format, format);
}

std::shared_ptr<common::ui::Row> centred(const std::shared_ptr<RoundedButton>& button) {
    const common::ui::Ordered::Items items{common::ui::Spacer::create(kSide, RegisterLoginTypeForm::BUTTON_HEIGHT),
                                           button,
                                           common::ui::Spacer::create(kSide, RegisterLoginTypeForm::BUTTON_HEIGHT)};
    return common::ui::Row::create(&items, parts::WIDTH, RegisterLoginTypeForm::BUTTON_HEIGHT);
}

} // namespace

std::shared_ptr<RegisterLoginTypeForm> RegisterLoginTypeForm::create() {
    std::shared_ptr<RegisterLoginTypeForm> form(new RegisterLoginTypeForm());
    form->init();
    return form;
}

void RegisterLoginTypeForm::init() {
    _loginButton = optionButton(t("Login with Email Address", "9893"));
    _registerButton = optionButton(t("Register for Free Account", "9894"));
    _guestButton = optionButton(t("Continue as Guest (Limited)", "9895"));
    const Items items{parts::label(t("Vellora Access Options", "9892"), constants::Typography::getFormV2HeadingBig(), 40),
                      parts::gap(40),
                      centred(_loginButton),
                      parts::gap(10),
                      centred(_registerButton),
                      parts::gap(10),
                      centred(_guestButton)};
    Form::init(items, VERTICAL);
    _loginButton->addEventListener(platform::MouseEvent::CLICK,
                                   platform::listener(this, &RegisterLoginTypeForm::onLoginButton));
    _registerButton->addEventListener(platform::MouseEvent::CLICK,
                                      platform::listener(this, &RegisterLoginTypeForm::onRegisterButton));
    _guestButton->addEventListener(platform::MouseEvent::CLICK,
                                   platform::listener(this, &RegisterLoginTypeForm::onGuestButton));
}

void RegisterLoginTypeForm::onLoginButton() {
    const auto keep = shared_from_this();
    parts::replaceHost(*this, LoginPopup::create(""));
}

void RegisterLoginTypeForm::onRegisterButton() {
    const auto keep = shared_from_this();
    parts::replaceHost(*this, RegisterPopup::create());
}

void RegisterLoginTypeForm::onGuestButton() {
    const auto keep = shared_from_this();
    parts::replaceHost(*this, nullptr);
}

void RegisterLoginTypeForm::dispose() {
    _loginButton->removeEventListener(platform::MouseEvent::CLICK,
                                      platform::listener(this, &RegisterLoginTypeForm::onLoginButton));
    _registerButton->removeEventListener(platform::MouseEvent::CLICK,
                                         platform::listener(this, &RegisterLoginTypeForm::onRegisterButton));
    _guestButton->removeEventListener(platform::MouseEvent::CLICK,
                                      platform::listener(this, &RegisterLoginTypeForm::onGuestButton));
    Form::dispose();
}

} // namespace popups::account::formsv2
