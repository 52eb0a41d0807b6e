/*
 * Tells where the validation mail went and offers a way back to the change dialog. init creates
 * the link before the item list that contains it and registers the click after the layout; dispose
 * takes the same listener off again. A click goes through parts::replaceHost, which closes the
 * popup around this form and opens a new ChangeEmailPopup.
 */
#include "popups/account/formsv2/ChangedEmailForm.h"

#include "constants/Typography.h"
#include "platform/MouseEvent.h"
#include "popups/account/AccountPopup.h"
#include "popups/account/ChangeEmailPopup.h"
#include "popups/account/formsv2/FormParts.h"

namespace popups::account::formsv2 {

using constants::Typography;
using texts::t;

std::shared_ptr<ChangedEmailForm> ChangedEmailForm::create(const std::string& email) {
    std::shared_ptr<ChangedEmailForm> form(new ChangedEmailForm());
    form->init(email);
    return form;
}

void ChangedEmailForm::init(const std::string& email) {
    _changeEmailLabelButton = common::ui::LabelButton::create(t("Change E-Mail", "9870"),
                                                              Typography::getFormV2TextLink(), parts::WIDTH, 25);
    const Items items{parts::label(t("Change your account Email", "9867"), Typography::getFormV2Notice(), 20),
                      parts::gap(90),
                      parts::label(t("We sent an Email to:", "10089") + " " + email,
                                   Typography::getFormV2HintCentered(), 25),
                      parts::gap(10),
                      parts::label(t("Please click the link to validate the new e-mail address.", "9871"),
                                   Typography::getFormV2HintCenteredItalic(), 25),
                      parts::gap(90),
                      _changeEmailLabelButton};
    Form::init(items, VERTICAL);
    _changeEmailLabelButton->addEventListener(platform::MouseEvent::CLICK,
                                              platform::listener(this, &ChangedEmailForm::onChangeEmailLabelButton));
}

void ChangedEmailForm::onChangeEmailLabelButton() {
    // Closing the host popup may drop the last other reference to this form, so this one keeps it
    // alive until replaceHost has returned.
    const auto keep = shared_from_this();
    parts::replaceHost(*this, ChangeEmailPopup::create());
}

void ChangedEmailForm::dispose() {
    // The link is used without a check, which relies on init having run; create sees to that.
    _changeEmailLabelButton->removeEventListener(
        platform::MouseEvent::CLICK, platform::listener(this, &ChangedEmailForm::onChangeEmailLabelButton));
    Form::dispose();
}

} // namespace popups::account::formsv2
