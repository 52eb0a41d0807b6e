/*
 * Builds the confirmation as a column of a check mark, a gap and one line of text. create runs
 * init before it returns the form, and nothing here listens to events, so there is nothing to
 * undo.
 */
#include "popups/account/formsv2/ChangedPasswordForm.h"

#include "constants/Typography.h"
#include "popups/account/AccountPopup.h"
#include "popups/account/formsv2/FormParts.h"

namespace popups::account::formsv2 {

using constants::Typography;
using texts::t;

std::shared_ptr<ChangedPasswordForm> ChangedPasswordForm::create() {
    std::shared_ptr<ChangedPasswordForm> form(new ChangedPasswordForm());
    form->init();
    return form;
}

void ChangedPasswordForm::init() {
    const Items items{parts::checkMark(90, 92), parts::gap(20),
                      parts::label(t("Password Changed", "9930"), Typography::getFormV2Notice(), 20)};
    Form::init(items, VERTICAL);
}

} // namespace popups::account::formsv2
