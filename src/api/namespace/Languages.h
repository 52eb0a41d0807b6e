#pragma once

#include "api/APINamespace.h"

namespace api::namespace_ {

// The endpoint group on "languages" (its requests never carry the access token).
class Languages : public APINamespace {
public:
    Languages() : APINamespace("languages", false) {}
};

} // namespace api::namespace_
