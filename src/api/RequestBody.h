#pragma once

#include "api/APIFileUploadBase.h"
#include "platform/Json.h"

#include <string>
#include <string_view>

namespace api {

// "---------------------------" and the MD5 (lower-case hex) of the run time in seconds, to the millisecond.
std::string makeBoundary(std::int64_t msSinceStart);

// A part name or file name as it goes between the double quotes of a Content-Disposition line: `"`, CR and LF
// escaped as %22, %0D and %0A, every other byte as it is.
std::string escapePartName(std::string_view name);

// The file parts in order, then each member of `data` as a field holding its compact JSON text, then the closing
// line when anything was written. Every line ends in CR LF.
std::string multipartBody(const FileParts& files, const platform::Json& data, const std::string& boundary);

} // namespace api
