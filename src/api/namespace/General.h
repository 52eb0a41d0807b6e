#pragma once

#include "api/APIEntity2.h"
#include "api/APINamespace.h"

namespace api::namespace_ {

// The endpoint group on "General".
class General : public APINamespace {
public:
    General() : APINamespace("General", true) {}

    const APIEntity2 getServerTime{"General/GetServerTime"};
};

} // namespace api::namespace_
