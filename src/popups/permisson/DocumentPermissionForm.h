#pragma once

#include "common/ui/Form.h"
#include "common/ui/LabelButton.h"

namespace popups::permisson {

// The permission dialog's content: a notice asking for access to the documents folder and a "Try again" link,
// whose press raises "tryAgain" from the form. Fixed English: it shows before any catalogue is loaded.
class DocumentPermissionForm : public common::ui::Form {
    PLATFORM_CLASS(DocumentPermissionForm)

    static constexpr const char* TRY_AGAIN = "tryAgain";
    static constexpr double WIDTH = 430;

    static std::shared_ptr<DocumentPermissionForm> create();

    const std::shared_ptr<common::ui::LabelButton>& get_tryAgainButton() const { return _tryAgainButton; }
    void dispose() override;

protected:
    DocumentPermissionForm() = default;
    void init();

private:
    void clickHandler();

    std::shared_ptr<common::ui::LabelButton> _tryAgainButton;
};

} // namespace popups::permisson
