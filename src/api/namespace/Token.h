#pragma once

#include "api/APINamespace.h"

namespace api::namespace_ {

// The endpoint group on "../Token" (its requests never carry the access token).
class Token : public APINamespace {
public:
    Token() : APINamespace("../Token", false) {}
};

} // namespace api::namespace_
