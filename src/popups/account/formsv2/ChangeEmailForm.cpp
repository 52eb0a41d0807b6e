#include "popups/account/formsv2/ChangeEmailForm.h"

#include "api/API.h"
#include "constants/Typography.h"
#include "popups/account/AccountPopup.h"
#include "popups/account/formsv2/FormParts.h"

namespace popups::account::formsv2 {

using constants::Typography;
using texts::t;

std::shared_ptr<ChangeEmailForm> ChangeEmailForm::create() {
    std::shared_ptr<ChangeEmailForm> form(new ChangeEmailForm());
    form->init();
    return form;
}

void ChangeEmailForm::init() {
    const Items items{
        parts::label(t("Change your account Email", "9867"), Typography::getFormV2Notice(), 20), parts::gap(25),
        parts::label(t("Your current Email: ", "10088") + api::API::get_userName().value_or(""),
                     Typography::getFormV2LabelCenteredBig(), 25),
        parts::gap(25), parts::label(t("Type your new Email", "9868"), Typography::getFormV2Label(), 25),
        parts::input(EMAIL, t("New Email", "9869"))};
    Form::init(items, VERTICAL);
}

} // namespace popups::account::formsv2
