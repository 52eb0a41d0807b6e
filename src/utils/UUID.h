#pragma once

#include <string>

namespace utils {

class UUID {
public:
    // A version-4 style identifier, 36 upper-case characters: the clock's low 32 bits of milliseconds, then random
    // digits with the version and variant digits in place.
    static std::string uuid();
};

} // namespace utils
