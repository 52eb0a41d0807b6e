#pragma once

#include "api/APIFileUploadBase.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace api {

// A file part made from a file: its name and MIME type come from the file.
class APIFileUpload : public APIFileUploadBase {
public:
    using Ready = std::function<void(std::shared_ptr<APIFileUpload> part)>;
    using Failed = std::function<void(const std::string& error)>;

    APIFileUpload(std::string fieldName, const std::filesystem::path& file, std::string bytes);

    // The type registered for the file's extension (in lower case); "application/octet-stream" when none.
    static std::string getMimeType(const std::filesystem::path& file);
    // Reads the whole file; `ready` or `failed` runs later, on the main thread. The files read this way are small
    // (attachments, logs).
    static void readFile(std::string fieldName, std::filesystem::path file, Ready ready, Failed failed);
};

} // namespace api
