#pragma once

#include <string>

namespace utils {

// The kind of an item record. VIRTUAL carries which ready-made folder kind an entry belongs to (1 to 3 are shown
// with their own pictures; any other value is still a ready-made item).
class FileSystemItemDataType {
public:
    enum Index { ROOT_INDEX = 0, LOCAL_INDEX, CLOUD_INDEX, LOCAL_CLOUD_INDEX, CREATE_FOLDER_INDEX, VIRTUAL_INDEX };

    static const FileSystemItemDataType ROOT;
    static const FileSystemItemDataType LOCAL;
    static const FileSystemItemDataType CLOUD;
    static const FileSystemItemDataType LOCAL_CLOUD;
    static const FileSystemItemDataType CREATE_FOLDER;
    static constexpr FileSystemItemDataType VIRTUAL(int kind) { return {VIRTUAL_INDEX, kind}; }

    constexpr Index index() const { return index_; }
    // The VIRTUAL kind; 0 for every other kind.
    constexpr int argument() const { return argument_; }
    constexpr bool isVirtual() const { return index_ == VIRTUAL_INDEX; }
    constexpr bool operator==(const FileSystemItemDataType&) const = default;
    // "LOCAL", "VIRTUAL(2)".
    std::string toString() const;

private:
    constexpr FileSystemItemDataType(Index index, int argument) : index_(index), argument_(argument) {}

    Index index_;
    int argument_;
};

inline constexpr FileSystemItemDataType FileSystemItemDataType::ROOT{ROOT_INDEX, 0};
inline constexpr FileSystemItemDataType FileSystemItemDataType::LOCAL{LOCAL_INDEX, 0};
inline constexpr FileSystemItemDataType FileSystemItemDataType::CLOUD{CLOUD_INDEX, 0};
inline constexpr FileSystemItemDataType FileSystemItemDataType::LOCAL_CLOUD{LOCAL_CLOUD_INDEX, 0};
inline constexpr FileSystemItemDataType FileSystemItemDataType::CREATE_FOLDER{CREATE_FOLDER_INDEX, 0};

} // namespace utils
