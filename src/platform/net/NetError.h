#pragma once

#include <stdexcept>
#include <string>

namespace platform::net {

// A transport failure; the text is shown to callers as the failure text of the exchange.
class NetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server's certificate did not verify: trying again would meet the same certificate.
class CertificateError : public NetError {
public:
    using NetError::NetError;
};

} // namespace platform::net
