#pragma once

#include "common/ui/Form.h"

#include <memory>
#include <string>

namespace popups::account::formsv2 {

// The e-mail change: the signed-in address and an entry for the new one, under "email".
class ChangeEmailForm : public common::ui::Form {
    PLATFORM_CLASS(ChangeEmailForm)

    static constexpr const char* EMAIL = "email";

    static std::shared_ptr<ChangeEmailForm> create();

protected:
    ChangeEmailForm() = default;
    void init();
};

} // namespace popups::account::formsv2
