#pragma once

#include "common/ui/Form.h"
#include "common/ui/LabelButton.h"

#include <memory>
#include <string>

namespace popups::account::formsv2 {

// After an e-mail change: where the validation mail went, and a link that replaces the dialog by a new change
// dialog (the coach stays signed in).
class ChangedEmailForm : public common::ui::Form {
    PLATFORM_CLASS(ChangedEmailForm)

    static std::shared_ptr<ChangedEmailForm> create(const std::string& email);

    const std::shared_ptr<common::ui::LabelButton>& changeEmailLink() const { return _changeEmailLabelButton; }
    void dispose() override;

protected:
    ChangedEmailForm() = default;
    void init(const std::string& email);

private:
    void onChangeEmailLabelButton();

    std::shared_ptr<common::ui::LabelButton> _changeEmailLabelButton;
};

} // namespace popups::account::formsv2
