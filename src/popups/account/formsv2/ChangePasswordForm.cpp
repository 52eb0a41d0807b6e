/*
 * Builds the password change form as one column of captions, gaps and three inputs. create runs
 * init before it hands the form out, so a caller gets it fully laid out. init passes the items to
 * the base class first and then masks the inputs through the groups the base class reports.
 */
#include "popups/account/formsv2/ChangePasswordForm.h"

#include "constants/Typography.h"
#include "popups/account/AccountPopup.h"
#include "popups/account/formsv2/FormParts.h"

namespace popups::account::formsv2 {

using constants::Typography;
using texts::t;

std::shared_ptr<ChangePasswordForm> ChangePasswordForm::create() {
    std::shared_ptr<ChangePasswordForm> form(new ChangePasswordForm());
    form->init();
    return form;
}

void ChangePasswordForm::init() {
    const Items items{parts::label(t("Change your Password", "9922"), Typography::getFormV2Notice(), 20),
                      parts::gap(30),
                      parts::label(t("Type your current password", "9923"), Typography::getFormV2Label(), 25),
                      parts::input(PASSWORD, t("Current Password", "9924")),
                      parts::gap(20),
                      parts::label(t("Type your new password", "9925"), Typography::getFormV2Label(), 25),
                      parts::input(NEW_PASSWORD, t("New Password", "9926")),
                      parts::gap(20),
                      parts::label(t("Re-Type your new password", "9927"), Typography::getFormV2Label(), 25),
                      parts::input(NEW_PASSWORD_CONFIRM, t("Confirm Password", "9928"))};
    Form::init(items, VERTICAL);
    // No field is singled out: every group of this form is a password. An input added to the list
    // above would be masked too, unless this loop learns to skip it.
    for (const auto& [field, group] : formGroups()) parts::makePassword(*group);
}

} // namespace popups::account::formsv2
