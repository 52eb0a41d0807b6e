/*
 * Adds two four-byte integers and two flag bits to the base record; reading and writing both call
 * the base first, then take cloudId before cloudTimestamp.
 */
#include "documents/SerFileExtended.h"

namespace utils {

void SerFileExtended::deserializeProperties(Input& input, FileSystemItemData& item) {
    SerFile::deserializeProperties(input, item);
    item.cloudId = input.int32();
    item.cloudTimestamp = input.int32();
}

void SerFileExtended::deserializeFlags(std::uint8_t flags, FileSystemItemData& item) {
    SerFile::deserializeFlags(flags, item);
    item.isNew = (flags & 2) != 0;
    item.expanded = (flags & 4) != 0;
}

void SerFileExtended::serializeProperties(std::string& output, const FileSystemItemData& item) {
    SerFile::serializeProperties(output, item);
    writeInt32(output, item.cloudId);
    writeInt32(output, item.cloudTimestamp);
}

// The bits are or-ed onto the base's: an item both new and expanded adds 6.
std::uint8_t SerFileExtended::serializeFlags(const FileSystemItemData& item) {
    return SerFile::serializeFlags(item) | (item.isNew ? 2 : 0) | (item.expanded ? 4 : 0);
}

} // namespace utils
