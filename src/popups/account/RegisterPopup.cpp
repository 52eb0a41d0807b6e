#include "popups/account/RegisterPopup.h"

#include "api/API.h"
#include "constants/KeyboardCodes.h"
#include "popups/account/LoginPopup.h"
#include "popups/account/RegisterFinishedPopup.h"
#include "popups/account/RegisterLoginTypePopup.h"
#include "popups/account/formsv2/FormParts.h"
#include "documents/Validation.h"

namespace popups::account {
namespace {

using formsv2::RegisterForm;
using platform::Json;
using texts::t;

// The entries as they are sent: texts trimmed, the password as typed.
struct Entries {
    std::string email, password, firstName, lastName;
    Json country, mailingList;
};

Entries readEntries(const RegisterForm& form) {
    const auto data = form.get_data();
    const auto value = [&](const char* key) { return data.contains(key) ? data[key] : Json(); };
    return {texts::trimmed(texts::text(value(RegisterForm::EMAIL))), texts::text(value(RegisterForm::PASSWORD)),
            texts::trimmed(texts::text(value(RegisterForm::FIRST_NAME))),
            texts::trimmed(texts::text(value(RegisterForm::LAST_NAME))), value(RegisterForm::COUNTRY),
            value(RegisterForm::MAILING_LIST)};
}

std::optional<std::string> firstFailure(const Entries& e) {
    if (e.email.empty()) return "Please provide your Email.";
    if (!utils::Validation::validateEmail(e.email)) return "Provided Email is not valid.";
    if (e.password.empty()) return "Please provide your Password.";
    if (e.firstName.empty()) return "Please provide your First Name.";
    if (e.country.is_null()) return "Please provide your Country.";
    return std::nullopt;
}

Json body(const Entries& e) {
    return Json{{"countrycode", e.country},      {"FirstName", e.firstName},
                {"LocalIpv4", RegisterPopup::LOCAL_IPV4}, {"LastName", e.lastName},
                {"UserName", e.email},           {"Email", e.email},
                {"OptinToNewsletter", e.mailingList}, {"Password", e.password},
                {"Response", RegisterPopup::RESPONSE}};
}

void alert(const std::string& message) { texts::alert(t(RegisterPopup::ALERT_TITLE), message); }

} // namespace

std::shared_ptr<RegisterPopup> RegisterPopup::create(const std::optional<std::string>& email) {
    std::shared_ptr<RegisterPopup> popup(new RegisterPopup());
    popup->init(email);
    return popup;
}

void RegisterPopup::init(const std::optional<std::string>& email) {
    _registerForm = RegisterForm::create(std::static_pointer_cast<platform::DisplayObjectContainer>(shared_from_this()));
    if (email) formsv2::parts::setTextValue(*_registerForm, RegisterForm::EMAIL, *email);
    AccountPopup::init(REGISTER_HEIGHT, t("Register for Lifetime Access to Vellora", "9888"),
                       {cancelButton(), nextButton()}, _registerForm);
    bindKeys();
}

void RegisterPopup::bindKeys() {
    createSoftFocusManager();
    const auto self = std::static_pointer_cast<Popup>(shared_from_this());
    const std::pair<const char*, int> keys[] = {{CANCEL_ACTION, constants::KeyboardCodes::KEYBOARD_ESCAPE},
                                                {NEXT_ACTION, constants::KeyboardCodes::KEYBOARD_RETURN}};
    for (const auto& [action, key] : keys) {
        const auto button = getFooterButtonFromAction(action);
        if (!button) continue;
        for (const auto& group : {_registerForm->firstNameForm(), _registerForm->lastNameForm(),
                                  _registerForm->emailForm(), _registerForm->passwordForm()}) {
            const auto field = formsv2::parts::textInput(*group)->textField();
            button->addFocusReceiver(field, field);
        }
        button->addFocusReceiver(self);
        button->setActionKey(key);
    }
    if (auto* manager = get_focusManager()) {
        manager->addFocusReceiver(self, nullptr, 999);
        common::keyboard::XFocusManager::setCurrentInputFocus(self);
    }
}

void RegisterPopup::onPopupDialogAction(PopupEvent& event) {
    if (event.action == CANCEL_ACTION) return replaceWith(RegisterLoginTypePopup::create());
    if (event.action == NEXT_ACTION) next();
}

void RegisterPopup::next() {
    const auto entries = readEntries(*_registerForm);
    if (const auto failure = firstFailure(entries)) return alert(t(*failure));
    send<RegisterPopup>(
        [request = body(entries)] { return api::API::account.register_.post(std::nullopt, request); },
        [](RegisterPopup& popup, const Json& reply) {
            if (texts::successIsFalse(reply)) return alert(api::API::getErrorMessages2(reply));
            popup.replaceWith(RegisterFinishedPopup::create());
        },
        [](RegisterPopup&, const Json& result) { alert(texts::requestErrorText(result)); },
        // The account exists once the service said so: it signs in even when the dialog was closed meanwhile.
        [email = entries.email, password = entries.password](const Json& reply) {
            if (!texts::successIsFalse(reply)) LoginPopup::login(email, password);
        });
}

} // namespace popups::account
