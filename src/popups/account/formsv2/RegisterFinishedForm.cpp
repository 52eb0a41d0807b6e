/*
 * Builds a fixed, vertical confirmation page: create() makes the form and runs init(), which
 * stacks the check mark, the texts and the gaps between them.
 */
#include "popups/account/formsv2/RegisterFinishedForm.h"

#include "constants/Typography.h"
#include "popups/account/AccountPopup.h"
#include "popups/account/formsv2/FormParts.h"

namespace popups::account::formsv2 {

using constants::Typography;
using texts::t;

std::shared_ptr<RegisterFinishedForm> RegisterFinishedForm::create() {
    // The constructor is protected, so std::make_shared could not reach it; the form is built with
    // new inside its own class.
    std::shared_ptr<RegisterFinishedForm> form(new RegisterFinishedForm());
    form->init();
    return form;
}

void RegisterFinishedForm::init() {
    const Items items{parts::checkMark(92, 92),
                      parts::gap(30),
                      parts::label(t("Free Account Active!", "9918"), Typography::getFormV2Heading(), 20),
                      parts::gap(40),
                      parts::label(t("You can now use Vellora on:", "9919"), Typography::getFormV2LabelCentered(), 20),
                      parts::label(t("PC, Mac, iPad, Android Tablet, Web", "10062"),
                                   Typography::getFormV2LabelCentered(), 20),
                      parts::gap(20)};
    // The base class must be named, since the init() declared in this class hides it.
    Form::init(items, VERTICAL);
}

} // namespace popups::account::formsv2
