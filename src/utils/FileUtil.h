#pragma once

#include <string>
#include <string_view>

namespace utils {

// Names and folders of files on the local disk; paths use "/".
class FileUtil {
public:
    // p itself when nothing is there, else the first free "base (n).ext" beside it, n from 1.
    static std::string getUniqueFilename(const std::string& p);
    // Leading spaces, and trailing dots and spaces, dropped.
    static std::string getValidName(std::string_view name);
    // A document's name: the file name without its folders and extension, blanks around it removed.
    static std::string documentName(const std::string& path);
    // Creates the missing folders above the file, top down; a failure propagates naming the folder.
    static void createPathToFile(const std::string& p);
};

} // namespace utils
