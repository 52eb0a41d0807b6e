/*
 * Gathers the paths of the account requests as constant members built along with the group, so
 * that callers pick an operation by member instead of spelling out its path.
 */
#pragma once

#include "api/APIEntity2.h"
#include "api/APINamespace.h"

namespace api::namespace_ {

// The endpoint group on "Account".
class Account : public APINamespace {
public:
    Account() : APINamespace("Account", true) {}

    // Reached signed out: they never carry a token.
    const APIEntity2 forgetPassword{"Account/ForgetPassword", false};
    const APIEntity2 emailExists{"Account/EmailExists"};
    // The trailing underscore is needed because register is a reserved word in C++.
    const APIEntity2 register_{"Account/Register", false};
    const APIEntity2 changePassword{"Account/ChangePassword"};
    const APIEntity2 changeEmail{"Account/ChangeEmail"};
    const APIEntity2 deleteAccount{"Account/Delete"};
    // The plain APIEntity members pass std::nullopt explicitly where the APIEntity2 ones pass
    // false or nothing.
    const APIEntity userInfo{"Account/GetUserInfo", std::nullopt};
    const APIEntity2 update{"Account/UpdateProfile"};
    const APIEntity uploadPhoto{"Account/UploadProfilePhoto", std::nullopt};
    const APIEntity getPhoto{"Account/GetUserProfileImage", std::nullopt};
    const APIEntity getMyPhoto{"Account/GetMyProfileImage", std::nullopt};
    const APIEntity uploadLogo{"Account/UploadLogoImage", std::nullopt};
    const APIEntity getLogo{"Account/GetLogoImage", std::nullopt};
};

} // namespace api::namespace_
