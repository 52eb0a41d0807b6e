#pragma once

#include "api/APIEntity2.h"

namespace api {

// An endpoint whose authorise flag may be given as null (meaning true).
class APIEntity : public APIEntity2 {
public:
    explicit APIEntity(std::string path, std::optional<bool> authorize = std::nullopt)
        : APIEntity2(std::move(path), authorize.value_or(true)) {}
};

} // namespace api
