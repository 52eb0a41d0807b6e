#pragma once

#include "popups/Popup.h"
#include "popups/permisson/DocumentPermissionForm.h"

namespace popups::permisson {

// Asks the user to allow access to the documents folder when the start-up check cannot read it. No close box and
// no buttons: the start-up closes it once a retry succeeds. Each "Try again" press raises "tryAgain" from the dialog.
class DocumentPermissionDialog : public Popup {
    PLATFORM_CLASS(DocumentPermissionDialog)

    static constexpr unsigned WIDTH = 500;
    static constexpr unsigned HEIGHT = 200;

    static std::shared_ptr<DocumentPermissionDialog> create();

    const std::shared_ptr<DocumentPermissionForm>& get_form() const { return _form; }
    void dispose() override;

protected:
    DocumentPermissionDialog() = default;
    void init();

private:
    void relayTryAgain();

    std::shared_ptr<DocumentPermissionForm> _form;
};

} // namespace popups::permisson
