#pragma once

#include "documents/SerFile.h"

namespace utils {

// The cache file layout of cloud trees: each item also carries its cloud id and cloud time, and the flag byte its
// "new" (2) and "expanded" (4) marks.
class SerFileExtended : public SerFile {
public:
    using SerFile::SerFile;

protected:
    void deserializeProperties(Input& input, FileSystemItemData& item) override;
    void deserializeFlags(std::uint8_t flags, FileSystemItemData& item) override;
    void serializeProperties(std::string& output, const FileSystemItemData& item) override;
    std::uint8_t serializeFlags(const FileSystemItemData& item) override;
};

} // namespace utils
