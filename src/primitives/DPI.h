#pragma once

#include <cstdint>

namespace primitives {

// A display scale as a whole number.
struct DPI {
    explicit DPI(int32_t value) : value(value) {}
    int32_t value;
};

} // namespace primitives
