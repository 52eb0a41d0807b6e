#include "popups/account/formsv2/ResetPasswordFinishedForm.h"

#include "constants/Typography.h"
#include "popups/account/AccountPopup.h"
#include "popups/account/formsv2/FormParts.h"

namespace popups::account::formsv2 {

using constants::Typography;
using texts::t;

std::shared_ptr<ResetPasswordFinishedForm> ResetPasswordFinishedForm::create() {
    std::shared_ptr<ResetPasswordFinishedForm> form(new ResetPasswordFinishedForm());
    form->init();
    return form;
}

void ResetPasswordFinishedForm::init() {
    const Items items{parts::label(t("If your Email is registered with us, an email", "10053"),
                                   Typography::getFormV2Notice(), 20),
                      parts::gap(10),
                      parts::label(t("has been sent to reset your password", "10051"), Typography::getFormV2Notice(),
                                   20)};
    Form::init(items, VERTICAL);
}

} // namespace popups::account::formsv2
