#pragma once

#include "api/APINamespace.h"

namespace api::namespace_ {

// The endpoint group on "Account/GetCountries" (its requests never carry the access token).
class Countries : public APINamespace {
public:
    Countries() : APINamespace("Account/GetCountries", false) {}
};

} // namespace api::namespace_
