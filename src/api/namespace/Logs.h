#pragma once

#include "api/APIEntity2.h"
#include "api/APINamespace.h"

namespace api::namespace_ {

// The endpoint group on "Logs".
class Logs : public APINamespace {
public:
    Logs() : APINamespace("Logs", true) {}

    const APIEntity2 submitCrash{"Logs/SubmitCrash"};
};

} // namespace api::namespace_
