/*
 * Builds item records with the remaining fields left at their defaults, and turns a time in
 * seconds into the short date shown for it.
 */
#include "documents/FileSystemItemData.h"

#include "platform/CivilDateTime.h"

#include <cstdio>
#include <ctime>

namespace utils {

FileSystemItemDataPtr FileSystemItemData::create(FileSystemItemDataType type, std::string fileName,
                                                 std::string filePath, bool folder) {
    auto item = std::make_shared<FileSystemItemData>();
    item->type = type;
    item->fileName = std::move(fileName);
    item->filePath = std::move(filePath);
    item->folder = folder;
    return item;
}

std::string FileSystemItemData::formatDate(std::int64_t seconds) {
    // The English table: the locale's %b would follow the user's language.
    const auto& months = platform::CivilDateTime::MONTHS_SHORT;
    // For 5 March 2024 local time, tm_mday 5, tm_mon 2 and tm_year 124 give " 5 Mar 2024"; a time
    // localtime_r cannot convert gives an empty string.
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&time, &local)) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%2d %s %04d", local.tm_mday, months[static_cast<std::size_t>(local.tm_mon)], local.tm_year + 1900);
    return text;
}

} // namespace utils
