#include "api/APIFileUpload.h"

#include "api/MimeTypes.h"
#include "platform/Scheduler.h"

#include <fstream>
#include <sstream>

namespace api {

APIFileUpload::APIFileUpload(std::string fieldName, const std::filesystem::path& file, std::string bytes)
    : APIFileUploadBase(std::move(fieldName), file.filename().string(), getMimeType(file), std::move(bytes)) {}

std::string APIFileUpload::getMimeType(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    return std::string(mime::typeOfExtension(extension));
}

void APIFileUpload::readFile(std::string fieldName, std::filesystem::path file, Ready ready, Failed failed) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    if (!in || in.bad()) {
        platform::postToMainThread([failed = std::move(failed), error = "Could not read " + file.string()] { failed(error); });
        return;
    }
    auto part = std::make_shared<APIFileUpload>(std::move(fieldName), file, bytes.str());
    platform::postToMainThread([ready = std::move(ready), part] { ready(part); });
}

} // namespace api
