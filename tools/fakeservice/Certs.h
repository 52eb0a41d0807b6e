#pragma once

#include <string>

namespace fake {

// Writes a test CA and the server certificates the fronts present into `folder`:
// ca.pem (the trust anchor tests use), localhost.{crt,key}, wronghost.{crt,key} (name "wrong.example"),
// unknownca.{crt,key} (localhost, signed by another CA) and expired.{crt,key} (localhost, lapsed).
void writeCertificates(const std::string& folder);

} // namespace fake
