/*
 * Wraps the permission form in a popup without close box or footer and passes its "Try again" on
 * as an event of its own, so that callers listen to the dialog alone.
 */
#include "popups/permisson/DocumentPermissionDialog.h"

namespace popups::permisson {

std::shared_ptr<DocumentPermissionDialog> DocumentPermissionDialog::create() {
    std::shared_ptr<DocumentPermissionDialog> dialog(new DocumentPermissionDialog());
    dialog->init();
    return dialog;
}

void DocumentPermissionDialog::init() {
    Options options;
    options.closable = false;
    options.showFooter = false;
    options.title = "Permisson";
    Popup::init(WIDTH, HEIGHT, std::move(options));
    _form = DocumentPermissionForm::create();
    get_contentBox()->set_content(_form);
    _form->addEventListener(DocumentPermissionForm::TRY_AGAIN,
                            platform::listener(this, &DocumentPermissionDialog::relayTryAgain));
}

// Raises a new event of the same type from the dialog; it carries nothing but the type.
void DocumentPermissionDialog::relayTryAgain() {
    platform::Event event(DocumentPermissionForm::TRY_AGAIN);
    dispatchEvent(event);
}

// Relies on _form, which init sets before create hands the dialog out.
void DocumentPermissionDialog::dispose() {
    _form->removeEventListener(DocumentPermissionForm::TRY_AGAIN,
                               platform::listener(this, &DocumentPermissionDialog::relayTryAgain));
    Popup::dispose();
}

} // namespace popups::permisson
