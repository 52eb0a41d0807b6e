#pragma once

#include "api/APINamespace.h"

namespace api::namespace_ {

// The endpoint group on "Account/CoachingQualifications" (its requests never carry the access token).
class CoachingQualifications : public APINamespace {
public:
    CoachingQualifications() : APINamespace("Account/CoachingQualifications", false) {}
};

} // namespace api::namespace_
