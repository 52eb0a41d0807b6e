#pragma once

#include "api/APIFileUploadBase.h"
#include "platform/Json.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace api {

// "---------------------------" and 32 lower-case hex digits drawn from a CTR-DRBG seeded once per process.
std::string makeBoundary();
// A boundary whose line ("--" and the boundary) occurs in no part: drawn again while one holds it.
std::string makeBoundary(const FileParts& files, const platform::Json& data);

// Where the boundary's 16 random bytes come from; null goes back to the generator. For tests that need a
// known sequence.
using RandomBytes = std::function<void(unsigned char* out, std::size_t size)>;
void setBoundaryRandomSource(RandomBytes source);

// A part name or file name as it goes between the double quotes of a Content-Disposition line: `"`, CR and LF
// escaped as %22, %0D and %0A, every other byte as it is.
std::string escapePartName(std::string_view name);

// The file parts in order, then each member of `data` as a field holding its compact JSON text, then the closing
// line when anything was written. Every line ends in CR LF.
std::string multipartBody(const FileParts& files, const platform::Json& data, const std::string& boundary);

} // namespace api
