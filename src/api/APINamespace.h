#pragma once

#include "api/APIEntity.h"
#include "api/APIEntityList.h"

#include <string>

namespace api {

// The base of the endpoint groups: `one` and `list` on the group's own path.
class APINamespace {
public:
    explicit APINamespace(const std::string& path, bool authorize = true) : one(path, authorize), list(path, authorize) {}

    const APIEntity one;
    const APIEntityList list;
};

} // namespace api
