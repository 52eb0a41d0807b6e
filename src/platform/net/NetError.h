#pragma once

#include <stdexcept>
#include <string>

namespace platform::net {

// A transport failure; the text is shown to callers as the failure text of the exchange.
class NetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The handshake was refused for what the server is, not for how the network behaved: trying again would meet the
// same server, so callers make no further attempt.
class FinalTlsError : public NetError {
public:
    using NetError::NetError;
};

// The server's certificate did not verify.
class CertificateError : public FinalTlsError {
public:
    using FinalTlsError::FinalTlsError;
};

// The server offers no protocol version this client accepts.
class ProtocolVersionError : public FinalTlsError {
public:
    using FinalTlsError::FinalTlsError;
};

} // namespace platform::net
