#include "popups/account/formsv2/ResetPasswordForm.h"

#include "constants/Typography.h"
#include "popups/account/AccountPopup.h"
#include "popups/account/formsv2/FormParts.h"

namespace popups::account::formsv2 {

using constants::Typography;
using texts::t;

std::shared_ptr<ResetPasswordForm> ResetPasswordForm::create(const std::string& email) {
    std::shared_ptr<ResetPasswordForm> form(new ResetPasswordForm());
    form->init(email);
    return form;
}

void ResetPasswordForm::init(const std::string& email) {
    const Items items{parts::label(t("Enter your Email to Reset Password", "10044"), Typography::getFormV2Notice(), 20),
                      parts::gap(20), parts::label(t("Your Email", "9874"), Typography::getFormV2Label(), 25),
                      parts::input(EMAIL, t("Your Email", "9874"))};
    Form::init(items, VERTICAL);
    parts::setTextValue(*this, EMAIL, email);
}

} // namespace popups::account::formsv2
