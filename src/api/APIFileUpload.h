#pragma once

#include "api/APIFileUploadBase.h"

#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
    // (attachments, logs). With a limit only a regular file (links followed) of at most `limit` bytes is read:
    // anything else fails without blocking, and at most one byte more than the limit is ever read.
    static void readFile(std::string fieldName, std::filesystem::path file, Ready ready, Failed failed,
                         std::optional<std::uintmax_t> limit = std::nullopt);
};

} // namespace api
