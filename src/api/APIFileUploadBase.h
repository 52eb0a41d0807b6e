#pragma once

#include <memory>
#include <string>
#include <vector>

namespace api {

// One file part of a multipart body.
class APIFileUploadBase {
public:
    APIFileUploadBase(std::string name, std::string fileName, std::string contentType, std::string content)
        : name(std::move(name)), fileName(std::move(fileName)), contentType(std::move(contentType)),
          content(std::move(content)) {}
    virtual ~APIFileUploadBase() = default;

    // Empties the bytes; a part sent afterwards carries none.
    void dispose() { content.clear(); }

    std::string name;
    std::string fileName;
    std::string contentType;
    std::string content;
};

using FileParts = std::vector<std::shared_ptr<APIFileUploadBase>>;

} // namespace api
