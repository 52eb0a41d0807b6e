#pragma once

#include <stdexcept>
#include <string>

namespace platform::net {

// A transport failure; the text is shown to callers as the failure text of the exchange.
class NetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform::net
