#pragma once

#include "api/APIEntity.h"

namespace api {

// An endpoint used for whole lists.
class APIEntityList : public APIEntity {
public:
    explicit APIEntityList(std::string path, bool authorize = true) : APIEntity(std::move(path), authorize) {}
};

} // namespace api
