/*
 * Stacks a notice, a gap and a "Try again" link in a vertical form and turns a click on the link
 * into a TRY_AGAIN event. The form checks no access itself: whoever listens does the retry.
 */
#include "popups/permisson/DocumentPermissionForm.h"

#include "common/ui/Spacer.h"
#include "constants/Typography.h"
#include "platform/MouseEvent.h"

namespace popups::permisson {
namespace {

constexpr double kNoticeHeight = 20, kGapHeight = 30, kLinkHeight = 25;

} // namespace

std::shared_ptr<DocumentPermissionForm> DocumentPermissionForm::create() {
    std::shared_ptr<DocumentPermissionForm> form(new DocumentPermissionForm());
    form->init();
    return form;
}

void DocumentPermissionForm::init() {
    using constants::Typography;
    // Made before the item list because the member is needed again, here for the listener and in
    // dispose to remove it.
    _tryAgainButton = common::ui::LabelButton::create("Try again", Typography::getFormV2TextLink(), WIDTH, kLinkHeight);
    const Items items{common::ui::Label::create("Please, allow access to Documents directory",
                                                Typography::getFormV2Notice(), WIDTH, kNoticeHeight),
                      common::ui::Spacer::create(WIDTH, kGapHeight), _tryAgainButton};
    Form::init(items, VERTICAL);
    _tryAgainButton->addEventListener(platform::MouseEvent::CLICK,
                                      platform::listener(this, &DocumentPermissionForm::clickHandler));
}

// The mouse event stops here; listeners receive a plain event with the type TRY_AGAIN.
void DocumentPermissionForm::clickHandler() {
    platform::Event event(TRY_AGAIN);
    dispatchEvent(event);
}

// Expects init to have created the button, and lets go of it before the base form is disposed.
void DocumentPermissionForm::dispose() {
    _tryAgainButton->removeEventListener(platform::MouseEvent::CLICK,
                                         platform::listener(this, &DocumentPermissionForm::clickHandler));
    Form::dispose();
}

} // namespace popups::permisson
