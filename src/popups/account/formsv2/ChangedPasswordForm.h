#pragma once

#include "common/ui/Form.h"

#include <memory>
#include <string>

namespace popups::account::formsv2 {

// The confirmation of a changed password: a check mark and one line.
class ChangedPasswordForm : public common::ui::Form {
    PLATFORM_CLASS(ChangedPasswordForm)

    static std::shared_ptr<ChangedPasswordForm> create();

protected:
    ChangedPasswordForm() = default;
    void init();
};

} // namespace popups::account::formsv2
