#pragma once

#include "common/ui/Form.h"
#include "common/ui/components/CheckBox.h"
#include "common/ui/components/form/DropDownListFormControl.h"
#include "platform/DisplayObjectContainer.h"

#include <memory>

namespace popups::account::formsv2 {

// The registration entries: first and last name, e-mail, masked password, the country list (fetched from the
// service when the form is made, in the service's order, the first country chosen) and the newsletter box,
// ticked at the start. Checks nothing: the registration dialog reads and checks the data.
class RegisterForm : public common::ui::Form {
    PLATFORM_CLASS(RegisterForm)

    // Marks the labels of required entries.
    static constexpr const char* REQUIRED = "&nbsp;<font color=\"#ff0000\">*</font>";
    static constexpr const char* FIRST_NAME = "firstname";
    static constexpr const char* LAST_NAME = "lastname";
    static constexpr const char* EMAIL = "email";
    static constexpr const char* PASSWORD = "password";
    static constexpr const char* COUNTRY = "country";
    static constexpr const char* MAILING_LIST = "mailingList";

    // The host places the country list's pop-up.
    static std::shared_ptr<RegisterForm> create(const std::shared_ptr<platform::DisplayObjectContainer>& host);

    const std::shared_ptr<common::ui::FormGroup>& firstNameForm() const { return _firstNameForm; }
    const std::shared_ptr<common::ui::FormGroup>& lastNameForm() const { return _lastNameForm; }
    const std::shared_ptr<common::ui::FormGroup>& emailForm() const { return _emailForm; }
    const std::shared_ptr<common::ui::FormGroup>& passwordForm() const { return _passwordForm; }
    const std::shared_ptr<common::ui::FormGroup>& countryForm() const { return _countryForm; }
    std::shared_ptr<common::ui::components::form::DropDownListFormControl> countryControl() const;

protected:
    RegisterForm() = default;
    void init(const std::shared_ptr<platform::DisplayObjectContainer>& host);

private:
    void requestCountries();

    std::shared_ptr<common::ui::FormGroup> _firstNameForm;
    std::shared_ptr<common::ui::FormGroup> _lastNameForm;
    std::shared_ptr<common::ui::FormGroup> _emailForm;
    std::shared_ptr<common::ui::FormGroup> _passwordForm;
    std::shared_ptr<common::ui::FormGroup> _countryForm;
};

} // namespace popups::account::formsv2
