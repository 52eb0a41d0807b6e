/*
 * Builds the registration form and fills its country list from the service. create() runs init(),
 * which makes the input groups first, then lays them out with their labels and passes the stack to
 * the base form. Only then is the password field set up and the country request sent. The reply
 * arrives through a callback that holds the form weakly, so an outstanding request does not keep a
 * closed form alive.
 */
#include "popups/account/formsv2/RegisterForm.h"

#include "api/API.h"
#include "common/ui/Col.h"
#include "common/ui/Row.h"
#include "constants/Typography.h"
#include "popups/account/AccountPopup.h"
#include "popups/account/formsv2/FormParts.h"

namespace popups::account::formsv2 {
namespace {

using common::ui::FormGroup;
using common::ui::components::CheckBox;
using common::ui::components::form::DropDownListFormControl;
using texts::t;

// The name row takes 210 + 10 + 210 = 430 across: two halves and the spacer between them. In a
// name column of height 60, the label's 25 leaves 35 for the input.
constexpr double kHalf = 210, kLabelHeight = 25, kGap = 25, kCountryHeight = 35, kCheckHeight = 25;

// Appends the REQUIRED marker after translation, so the translated texts themselves stay free of
// it.
std::shared_ptr<common::ui::Label> requiredLabel(const std::string& text, double width = parts::WIDTH) {
    return common::ui::Label::create(text + RegisterForm::REQUIRED, constants::Typography::getFormV2Label(), width,
                                     kLabelHeight, 0, 1, 0, true);
}

std::shared_ptr<common::ui::Col> nameColumn(const std::shared_ptr<common::ui::Label>& label,
                                            const std::shared_ptr<FormGroup>& group) {
    const common::ui::Ordered::Items items{label, group};
    return common::ui::Col::create(&items, kHalf, 60);
}

} // namespace

std::shared_ptr<RegisterForm> RegisterForm::create(const std::shared_ptr<platform::DisplayObjectContainer>& host) {
    std::shared_ptr<RegisterForm> form(new RegisterForm());
    // Must run after the shared_ptr has taken ownership: init() ends in requestCountries(), which
    // calls shared_from_this(), and that fails while no shared_ptr owns the form.
    form->init(host);
    return form;
}

void RegisterForm::init(const std::shared_ptr<platform::DisplayObjectContainer>& host) {
    using constants::Typography;
    _firstNameForm = parts::input(FIRST_NAME, t("First Name", "9836"), kHalf);
    _lastNameForm = parts::input(LAST_NAME, t("Last Name", "9837"), kHalf);
    _emailForm = parts::input(EMAIL, t("Email", "127"));
    _passwordForm = parts::input(PASSWORD, t("Password", "128"));
    // The host is captured by value, so the factory shares ownership of it and stays valid after
    // init() returns. The cast gives the lambda the base control type as its return type.
    const auto countryClass = [host](const common::ui::components::form::ControlArgs&) {
        return std::static_pointer_cast<common::ui::components::form::FormControl>(
            DropDownListFormControl::create(parts::WIDTH, kCountryHeight, host));
    };
    _countryForm = FormGroup::create(COUNTRY, std::nullopt, t("Country", "9843"), parts::WIDTH, kCountryHeight,
                                     countryClass);
    // The newsletter line stays English in every language.
    const auto newsletterClass = [](const common::ui::components::form::ControlArgs&) {
        return std::static_pointer_cast<common::ui::components::form::FormControl>(CheckBox::create(
            std::string("Keep me updated with Vellora news & Free Practices"), parts::WIDTH, kCheckHeight, true));
    };
    const auto newsletter = FormGroup::create(MAILING_LIST, std::nullopt, std::nullopt, parts::WIDTH, kCheckHeight,
                                              newsletterClass);
    // Made without requiredLabel(), so the last name carries no marker; the other arguments match
    // that helper to keep both columns alike.
    const auto lastNameLabel = common::ui::Label::create(t("Last Name", "9837"), Typography::getFormV2Label(), kHalf,
                                                         kLabelHeight, 0, 1, 0, true);
    const Items nameItems{nameColumn(requiredLabel(t("First Name", "9836"), kHalf), _firstNameForm),
                          common::ui::Spacer::create(10, 60), nameColumn(lastNameLabel, _lastNameForm)};
    // The two notice lines grow with a long translation instead of running into each other.
    const auto notice = [](const std::string& text) {
        return common::ui::Label::create(text, constants::Typography::getFormV2Notice(), parts::WIDTH);
    };
    const Items items{notice(t("Register for your Free Account", "9889")),
                      notice(t("Save/Edit Practices and Sessions across all Devices", "9890")),
                      parts::gap(kGap),
                      common::ui::Row::create(&nameItems, parts::WIDTH, 60),
                      parts::gap(kGap),
                      requiredLabel(t("Email", "127")),
                      _emailForm,
                      parts::gap(kGap),
                      requiredLabel(t("Password", "128")),
                      _passwordForm,
                      parts::gap(kGap),
                      requiredLabel(t("Country", "9843")),
                      _countryForm,
                      parts::gap(kGap),
                      newsletter};
    Form::init(items, VERTICAL);
    parts::makePassword(*_passwordForm);
    // Comes last because the reply handler reaches into _countryForm, which has to exist by then,
    // however early the reply comes.
    requestCountries();
}

std::shared_ptr<DropDownListFormControl> RegisterForm::countryControl() const {
    // Gives null if the control is of another type. The reply handler uses the result unchecked,
    // so the factory in init() has to go on producing a DropDownListFormControl.
    return std::dynamic_pointer_cast<DropDownListFormControl>(_countryForm->control);
}

void RegisterForm::requestCountries() {
    // The reply may come after the dialog has gone: it fills the list only while the form lives.
    const std::weak_ptr<RegisterForm> weak = std::static_pointer_cast<RegisterForm>(shared_from_this());
    api::API::countries.list.get()->success([weak](const platform::Json& reply) {
        const auto form = weak.lock();
        // A reply that is not an array leaves the list as it was, while an empty array replaces it
        // with an empty one.
        if (!form || !reply.is_array()) return;
        auto rows = nlohmann::ordered_json::array();
        for (const auto& country : reply) {
            // value() throws on anything but an object, so one odd entry is skipped instead of
            // ending the whole fill.
            if (!country.is_object()) continue;
            // For example, {"code": "FR", "countrydisplay": "France"} becomes {"data": "FR",
            // "text": "France"}. A missing key gives null and the row is still added, in the order
            // of the reply.
            rows.push_back({{"data", country.value("code", platform::Json())},
                            {"text", country.value("countrydisplay", platform::Json())}});
        }
        form->countryControl()->set_dataSource(std::move(rows));
    });
}

} // namespace popups::account::formsv2
