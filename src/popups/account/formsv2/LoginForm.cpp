/*
 * Builds the sign-in form and gives its owner access to the typed texts and the inputs. init
 * creates inputs and links as members, because getters, handlers and dispose need them later, then
 * lays them out, masks the password, registers the clicks and fills in the e-mail. Each link
 * handler passes the typed e-mail to a new popup that takes the place of the current one.
 */
#include "popups/account/formsv2/LoginForm.h"

#include "common/ui/Row.h"
#include "constants/Typography.h"
#include "platform/MouseEvent.h"
#include "popups/account/AccountPopup.h"
#include "popups/account/RegisterPopup.h"
#include "popups/account/ResetPasswordPopup.h"
#include "popups/account/formsv2/FormParts.h"

namespace popups::account::formsv2 {
using texts::t;
using parts::replaceHost;

std::shared_ptr<LoginForm> LoginForm::create(const std::string& email) {
    std::shared_ptr<LoginForm> form(new LoginForm());
    form->init(email);
    return form;
}

void LoginForm::init(const std::string& email) {
    using constants::Typography;
    _emailForm = parts::input(EMAIL, t("Your Email", "9874"));
    _passwordForm = parts::input(PASSWORD, t("Your Password", "9876"));
    _forgotPasswordLabelButton = common::ui::LabelButton::create(t("Forgot Password", "9878"),
                                                                 Typography::getFormV2TextLink(), WIDTH, 25);
    // This link gets no width of its own; the row around it spans the form instead.
    _registerLabelButton = common::ui::LabelButton::create(t("Register for New Account", "9879"),
                                                           Typography::getFormV2TextLink(), std::nullopt, 25);
    const Items linkItems{_registerLabelButton};
    const auto linkRow = common::ui::Row::create(&linkItems, WIDTH, 25, 0, 1, 0, "spaceBetween");
    const Items items{
        parts::label(t("Login with your Registered Email", "9873"), Typography::getFormV2Notice(), 20),
        parts::gap(30),
        parts::label(t("Your Email", "9874"), Typography::getFormV2Label(), 25),
        _emailForm,
        parts::gap(20),
        parts::label(t("Your Password", "9876"), Typography::getFormV2Label(), 25),
        _passwordForm,
        parts::gap(10),
        parts::label(t("Login details emailed immediately after purchase - if not check junk folder", "9877"),
                     Typography::getFormV2LabelCenteredNotBoldItalic(), 20),
        parts::gap(15),
        _forgotPasswordLabelButton,
        parts::gap(30),
        linkRow};
    Form::init(items, VERTICAL);
    // Only this group is masked, as the e-mail has to stay readable while it is typed.
    parts::makePassword(*_passwordForm);
    _forgotPasswordLabelButton->addEventListener(platform::MouseEvent::CLICK,
                                                 platform::listener(this, &LoginForm::onForgotPasswordLabelButton));
    _registerLabelButton->addEventListener(platform::MouseEvent::CLICK,
                                           platform::listener(this, &LoginForm::onRegisterLabelButton));
    // Comes after Form::init because the text is written through the form's data, under the key of
    // an input that must already belong to the form. Without an argument to create, the text is
    // empty.
    parts::setTextValue(*this, EMAIL, email);
}

std::string LoginForm::get_email() const { return parts::textValue(*this, EMAIL); }

std::string LoginForm::get_password() const { return parts::textValue(*this, PASSWORD); }

std::shared_ptr<common::ui::components::form::RoundedTextInput> LoginForm::emailInput() const {
    // Null if the group's control is not a rounded text input; the groups made in init come from
    // parts::input.
    return parts::textInput(*_emailForm);
}

std::shared_ptr<common::ui::components::form::RoundedTextInput> LoginForm::passwordInput() const {
    return parts::textInput(*_passwordForm);
}

void LoginForm::onForgotPasswordLabelButton() {
    // Keeps the form alive while its own popup is being closed, since the call below still works
    // on this object.
    const auto keep = shared_from_this();
    // Read before the popup closes, while the input still holds what was typed.
    const auto email = get_email();
    replaceHost(*this, ResetPasswordPopup::create(email));
}

void LoginForm::onRegisterLabelButton() {
    const auto keep = shared_from_this();
    // The argument is evaluated before replaceHost starts, so here too the text is read in time.
    replaceHost(*this, RegisterPopup::create(get_email()));
}

void LoginForm::dispose() {
    // Event and method must be the same as in init for the listeners to be found.
    _forgotPasswordLabelButton->removeEventListener(platform::MouseEvent::CLICK,
                                                    platform::listener(this, &LoginForm::onForgotPasswordLabelButton));
    _registerLabelButton->removeEventListener(platform::MouseEvent::CLICK,
                                              platform::listener(this, &LoginForm::onRegisterLabelButton));
    Form::dispose();
}

} // namespace popups::account::formsv2
